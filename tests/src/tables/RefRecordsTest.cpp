/*
 * Checks the record classes on tables given as text, with no files involved. Load parses a text
 * and stores its records in the static map of a class, and the tests then look them up by key or
 * by kind and compare the errors logged on the way. The later tests cover the current language,
 * the message sent when it is set, and texts with numbered placeholders.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/Send.h"
#include "engine/runtime/SystemLanguage.h"
#include "src/tables/TablesFixture.h"
#include "tables/D2TableMgr.h"
#include "tables/RefBuild.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {
namespace {

class RefRecordsTest : public testing_tables::TablesTest {
  protected:
    template <class TKey, class TValue>
    static void Load(OrderedMap<TKey, TValue>& map, const char* name, std::string_view text) {
        D2TableMgr::LoadByTable(map, D2TableMgr::LoadTableByText(name, text, 2, 3));
    }
};

// Row 2 spells its kind in lower case and still reads as Tree, without an error. Rows 2 and 3
// share that kind, which makes the lookup by type ambiguous on purpose.
TEST_F(RefRecordsTest, BuildRecordsReadTheirColumnsAndAreFoundByKeyOrByType) {
    Load(RefBuild::cacheMap, "build",
         "free\nId\tBuildType\tContent\tIcon\n"
         "1\tSand\tland\ticon_sand\n"
         "2\ttree\tfirst tree\ticon_tree\n"
         "3\tTree\tsecond tree\ticon_tree2\n"
         "4\tCastle\tunknown kind\ticon_castle\n");
    ASSERT_EQ(RefBuild::cacheMap.Count(), 4u);
    const RefBuild* two = RefBuild::GetRef(2);
    ASSERT_NE(two, nullptr);
    // The field is named UnitsID although the column it is read from is Id.
    EXPECT_EQ(two->UnitsID, 2);
    EXPECT_EQ(two->BuildType, EnumBuildType::Tree);
    EXPECT_EQ(two->Content, "first tree");
    EXPECT_EQ(two->Icon, "icon_tree");
    // A bad kind keeps the default kind, and the record is stored all the same.
    EXPECT_EQ(RefBuild::GetRef(4)->BuildType, EnumBuildType::Sand);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "字段名BuildType:填写错误 EnumBuildType枚举不存在Castle这个值, "
                            "将返回一个默认值"}));

    // By type: the first record in table order.
    EXPECT_EQ(RefBuild::GetRef(EnumBuildType::Tree), two);
    // Records 1 and 4 both hold Sand, the latter only by default, and the earlier one is returned.
    EXPECT_EQ(RefBuild::GetRef(EnumBuildType::Sand)->UnitsID, 1);

    // Drops the Castle error, so that the list below holds just the two failed lookups.
    engine::Log::ClearMemory();
    EXPECT_EQ(RefBuild::GetRef(9), nullptr);
    EXPECT_EQ(RefBuild::GetRef(EnumBuildType::Bridge), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"error RefBuild key:9", "not exit: Bridge"}));
}

// Key 0 is an ordinary key, not a sign of a missing record. The error list is checked before the
// lookup of key 2, because that lookup logs.
TEST_F(RefRecordsTest, UnitRecordsAreFoundByKey) {
    Load(RefUnits::cacheMap, "units", "free\nUnitsID\tPart\n0\tK\n1\tM\n");
    ASSERT_NE(RefUnits::GetRef(1), nullptr);
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    EXPECT_EQ(RefUnits::GetRef(0)->UnitsID, 0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(RefUnits::GetRef(2), nullptr);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"error RefUnits key:2"}));
}

// Cells are split at tabs, so a key may contain spaces. The Chinese text is reached through the
// record, while GetValue gives back its key whether or not a row exists, and still does after the
// language is set to Chinese.
TEST_F(RefRecordsTest, LanguageRecordsAreKeyedByTextAndEveryKeyShowsAsItself) {
    Load(RefLanguage::cacheMap, "language", "free\nKey\tCN\nLevel\t等级\nWelcome back\t欢迎回来\n");
    ASSERT_NE(RefLanguage::cacheMap.Find("Welcome back"), nullptr);
    EXPECT_EQ(RefLanguage::cacheMap.Find("Welcome back")->CN, "欢迎回来");
    EXPECT_EQ(RefLanguage::cacheMap.Find("Level")->Key, "Level");

    EXPECT_EQ(RefLanguage::GetValue("Level"), "Level");
    EXPECT_EQ(RefLanguage::GetValue("not in the table"), "not in the table");
    RefLanguage::SetCurLang(engine::SystemLanguage::Chinese);
    EXPECT_EQ(RefLanguage::GetValue("Level"), "Level");
}

int langChanges = 0;
// Counts into a variable at namespace scope, which the test must set to zero before it registers.
struct LangListener {
    void OnLangChange(Payload payload) {
        EXPECT_TRUE(payload.empty());
        ++langChanges;
    }
};

// The language is already English at the first call, yet the message goes out. Two calls with
// Japanese then bring the count from 1 to 3, so a repeated value is not filtered.
TEST_F(RefRecordsTest, SettingTheLanguageSendsLangChangeEveryTime) {
    EXPECT_EQ(RefLanguage::CurLang(), engine::SystemLanguage::English);
    LangListener listener;
    langChanges = 0;
    Send::RegisterMsg(SendType::LangChange,
                      BroadcastCallBack::Bind<&LangListener::OnLangChange>(&listener));
    RefLanguage::SetCurLang(engine::SystemLanguage::English);
    EXPECT_EQ(langChanges, 1);
    RefLanguage::SetCurLang(engine::SystemLanguage::Japanese);
    RefLanguage::SetCurLang(engine::SystemLanguage::Japanese);
    EXPECT_EQ(langChanges, 3);
    EXPECT_EQ(RefLanguage::CurLang(), engine::SystemLanguage::Japanese);
    // The listener lives on the stack, so its binding has to go before the function returns; a
    // later message would otherwise call through a dangling pointer.
    Send::UnregisterMsg(SendType::LangChange,
                        BroadcastCallBack::Bind<&LangListener::OnLangChange>(&listener));
}

TEST_F(RefRecordsTest, TheLanguageIsEnglishAgainInTheNextRun) {
    RefLanguage::SetCurLang(engine::SystemLanguage::Korean);
    StaticState::ResetAll();
    EXPECT_EQ(RefLanguage::CurLang(), engine::SystemLanguage::English);
}

// Placeholders are picked by index, not by order, and D2 pads 7 to 07. An index beyond the
// arguments, such as {1} with one argument, throws, and so does a brace that is not closed.
TEST_F(RefRecordsTest, AKeyWithPlaceholdersIsACompositePattern) {
    EXPECT_EQ(RefLanguage::GetValueParam("Lv.{0}", {3}), "Lv.3");
    EXPECT_EQ(RefLanguage::GetValueParam("{1} {0:D2}", {7, "day"}), "day 07");
    EXPECT_EQ(RefLanguage::GetValueParam("no placeholder", {}), "no placeholder");
    EXPECT_THROW(RefLanguage::GetValueParam("{1}", {1}), fmt::format_error);
    EXPECT_THROW(RefLanguage::GetValueParam("{0", {1}), fmt::format_error);
}

}  // namespace
}  // namespace island
