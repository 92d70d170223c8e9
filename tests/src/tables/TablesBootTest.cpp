/*
 * Checks the table files that ship with the game, then the boot that loads them. The first group
 * loads the tables directly and tests their content: row counts, unit suffixes, and a record and
 * texts for every build type. The second group adds a Launch component and steps the engine, where
 * the first step fills the maps and the second sets isInit. A last fixture swaps the resource
 * folder for one with broken tables and expects the boot to complete all the same.
 */
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Launch.h"
#include "engine/object/GameObject.h"
#include "game/EnumBuildType.h"
#include "support/GameFixture.h"
#include "tables/RefBuild.h"
#include "tables/RefDataMgr.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"
#include "tables/TableText.h"

namespace island {
namespace {

// Keeps log order, which the boot test relies on to check the sequence of loads.
std::vector<std::string> InfoLines() {
    std::vector<std::string> out;
    for (const auto& r : engine::Log::Recent()) {
        if (r.level == engine::LogLevel::Info)
            out.push_back(r.text);
    }
    return out;
}

// Rows of a shipped table file: its non-blank lines from the third on.
std::size_t RowsInFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(ISLAND_RESOURCE_DIR) / "refdata" / (name + ".txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::size_t rows = 0, line = 0;
    // Empty pieces are dropped before counting, so an empty line does not advance the line number.
    // The lines "t", "Id", "1", "", "2" give four pieces, of which the third and fourth count: 2
    // rows. A file that cannot be opened gives 0.
    for (std::string_view piece : TableText::SplitDropEmpty(text, '\n')) {
        if (++line >= 3 && !TableText::IsBlank(piece))
            ++rows;
    }
    return rows;
}

// ---- the shipped tables ----

class ShippedTablesTest : public testing_support::GameTest {
  protected:
    // The tables are loaded without Launch, so the log holds no messages from the rest of the boot
    // when the complaints are counted.
    void SetUp() override {
        GameTest::SetUp();
        RefDataMgr::Instance().InitBasic();
    }
};

// A row that is rejected or repeats a key would leave the map smaller than the file, so equal
// counts mean that each row became a record.
TEST_F(ShippedTablesTest, LoadWithoutAnyComplaintAndKeepEveryRow) {
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(RefUnits::cacheMap.Count(), RowsInFile("units"));
    EXPECT_EQ(RefLanguage::cacheMap.Count(), RowsInFile("language"));
    EXPECT_EQ(RefBuild::cacheMap.Count(), RowsInFile("build"));
}

// Walks the map in its own order, so a gap, a repeat or a swapped row breaks the match with the
// running number. Keys 0 to 3 have fixed one-letter suffixes; from 4 on, a suffix is two
// lower-case letters.
TEST_F(ShippedTablesTest, UnitsAreConsecutiveFromZeroWithTheUsualSuffixes) {
    ASSERT_GE(RefUnits::cacheMap.Count(), 10u);
    int expected = 0;
    std::set<std::string> parts;
    for (const auto& [key, unit] : RefUnits::cacheMap) {
        EXPECT_EQ(key, expected++);
        EXPECT_TRUE(parts.insert(unit.Part).second) << "suffix used twice: " << unit.Part;
        if (key >= 4) {
            EXPECT_EQ(unit.Part.size(), 2u) << key;
            // The cast is needed because std::islower is undefined for a negative char.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(unit.Part[0])) &&
                        std::islower(static_cast<unsigned char>(unit.Part[1])))
                << key;
        }
    }
    EXPECT_EQ(RefUnits::GetRef(0)->Part, "K");
    EXPECT_EQ(RefUnits::GetRef(1)->Part, "M");
    EXPECT_EQ(RefUnits::GetRef(2)->Part, "B");
    EXPECT_EQ(RefUnits::GetRef(3)->Part, "T");
}

// Driven by the enum rather than the table, so a new build type without a row fails here. ASSERT
// stops the test before a null record is read.
TEST_F(ShippedTablesTest, EveryBuildTypeHasItsDescriptionAndIcon) {
    for (const auto& [type, name] : EnumHelper<EnumBuildType>::Iterator()) {
        const RefBuild* ref = RefBuild::GetRef(type);
        ASSERT_NE(ref, nullptr) << name;
        EXPECT_FALSE(ref->Content.empty()) << name;
        EXPECT_FALSE(ref->Icon.empty()) << name;
    }
}

TEST_F(ShippedTablesTest, TheKeysTheGameLooksUpHaveChineseTexts) {
    std::vector<std::string> keys = {"d", "h", "m", "s"};  // the time units
    for (const auto& [type, name] : EnumHelper<EnumBuildType>::Iterator())
        keys.emplace_back(name);  // the build panel's title
    for (const std::string& key : keys) {
        const RefLanguage* ref = RefLanguage::cacheMap.Find(key);
        ASSERT_NE(ref, nullptr) << key;
        EXPECT_FALSE(ref->CN.empty()) << key;
    }
    // Covers the whole table, not just the keys above. In UTF-8 every byte of a non-ASCII
    // character is 0x80 or more, and the cast makes the comparison work where char is signed. An
    // empty text fails too, since any_of is false on an empty range.
    for (const auto& [key, ref] : RefLanguage::cacheMap) {
        // Chinese text is never plain ASCII.
        EXPECT_TRUE(std::any_of(ref.CN.begin(), ref.CN.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            << key << ": " << ref.CN;
    }
}

// ---- the boot ----

// The real boot component on an engine whose resources the test may replace.
class TablesBootTest : public testing_support::GameTest {
  protected:
    // Picks the folder from the flag at the time of the call, so the flag must be set before the
    // engine asks for its resources.
    std::filesystem::path ResourceRoot() const override {
        return custom ? root.Path() : std::filesystem::path(ISLAND_RESOURCE_DIR);
    }
    void WriteTable(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root.Path() / "refdata");
        std::ofstream(root.Path() / "refdata" / (name + ".txt"), std::ios::binary) << text;
    }
    Launch* StartLaunch() { return engine::GameObject::Create("Launch")->AddComponent<Launch>(); }

    bool custom = false;
    testing_support::TempDir root;
};

// Adding the component loads nothing yet; the maps fill on the first step, while isInit is still
// false, and the flag turns true on the second.
TEST_F(TablesBootTest, TheFirstBootStepLoadsTheTablesAndTheSecondStartsTheGame) {
    Launch* launch = StartLaunch();
    EXPECT_TRUE(RefUnits::cacheMap.Empty());
    Step(1);
    EXPECT_FALSE(launch->isInit);
    EXPECT_EQ(RefUnits::cacheMap.Count(), RowsInFile("units"));
    EXPECT_EQ(RefLanguage::cacheMap.Count(), RowsInFile("language"));
    EXPECT_EQ(RefBuild::cacheMap.Count(), RowsInFile("build"));
    Step(1);
    EXPECT_TRUE(launch->isInit);

    std::vector<std::string> order;
    for (const std::string& line : InfoLines()) {
        // Cuts the row count off, so "LoadTable:<units> end !!! cnt:12" becomes "LoadTable:<units>
        // end" and the test does not depend on table sizes. Where the marker is absent, find
        // returns npos and substr keeps the whole line.
        if (line.starts_with("LoadTable:<") || line.starts_with("RefDataMgr") ||
            line == "init over")
            order.push_back(line.substr(0, line.find(" !!! cnt:")));
    }
    EXPECT_EQ(order, (std::vector<std::string>{
                         "LoadTable:<units> start ...", "LoadTable:<units> end",
                         "LoadTable:<language> start ...", "LoadTable:<language> end",
                         "LoadTable:<build> start ...", "LoadTable:<build> end",
                         "RefDataMgr Init Start!!!", "RefDataMgr Init End!!!", "init over"}));
    // This boot has no scene: only the managers that need one may complain.
    for (const auto& r : engine::Log::Recent()) {
        // Errors are accepted by prefix only, so one from the table loader still fails the test.
        if (r.level == engine::LogLevel::Error) {
            EXPECT_TRUE(r.text.starts_with("SceneMgr:") || r.text.starts_with("CameraMgr:") ||
                        r.text.starts_with("WaveMgr:") || r.text.starts_with("WorkerMgr:"))
                << r.text;
        }
    }
}

// Boots from the temporary folder, which holds only the tables that the test writes.
class BrokenTablesBootTest : public TablesBootTest {
  protected:
    // The constructor runs before SetUp in GoogleTest, so the flag is already in place when the
    // fixture is set up.
    BrokenTablesBootTest() { custom = true; }
};

// Of the language rows, the second Level and the one-cell row are dropped, which leaves Level and
// Wood. All four build rows survive with defaults in place of what could not be read.
TEST_F(BrokenTablesBootTest, BadRowsCostThemselvesOnlyAndTheBootCompletes) {
    // units is missing; language has Windows line ends, a duplicate key and a
    // one-cell row; build has an unknown kind, a key that is no number and a
    // row with too few cells.
    WriteTable("language",
               "texts\r\nKey\tCN\r\nLevel\t等级\r\nLevel\t再次\r\nlonely\r\n\r\nWood\t木头\r\n");
    WriteTable("build",
               "build\nId\tBuildType\tContent\tIcon\n1\tSand\tland\ticon_sand\n2\tCastle\tx\ty\n"
               "two\tTree\ttree\ticon_tree\n4\tBridge\n");
    Launch* launch = StartLaunch();
    // One step for the tables and one for the start of the game.
    Step(2);
    EXPECT_TRUE(launch->isInit);

    EXPECT_TRUE(RefUnits::cacheMap.Empty());
    ASSERT_EQ(RefLanguage::cacheMap.Count(), 2u);
    // The first row with a key wins; the text of the duplicate is discarded.
    EXPECT_EQ(RefLanguage::cacheMap.Find("Level")->CN, "等级");
    EXPECT_EQ(RefLanguage::cacheMap.Find("Wood")->CN, "木头");
    ASSERT_EQ(RefBuild::cacheMap.Count(), 4u);
    EXPECT_EQ(RefBuild::GetRef(2)->BuildType, EnumBuildType::Sand);
    // The key "two" is no number and reads as 0, so the record is found under 0 with its other
    // cells intact.
    EXPECT_EQ(RefBuild::GetRef(0)->BuildType, EnumBuildType::Tree);
    // Row 4 ends after its kind, and the absent cell reads as an empty text.
    EXPECT_EQ(RefBuild::GetRef(4)->Content, "");

    for (const char* fragment : {
             "Failed Load_RefData from refdata/units",
             "name:language, key:Level, line:4",
             "这是一个空行,表:language , 行:5",
             "字段名BuildType:填写错误 EnumBuildType枚举不存在Castle这个值, 将返回一个默认值",
         }) {
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, fragment)) << fragment;
    }
}

}  // namespace
}  // namespace island
