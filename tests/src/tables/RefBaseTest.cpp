/*
 * Tests how table rows become typed records, from the getters of RefBase up to
 * D2TableMgr::LoadByTable. The row being read is static state: LoadByLine puts it in place, the
 * getters look cells up in it and ClearData forgets it, so the getters find cells only in between.
 * Bad input has two outcomes: a plain getter falls back to a default, with or without an error,
 * while a malformed list element throws TableRecordError. LoadByTable turns such a failure into a
 * logged error and goes on with the next row.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/EnumBuildType.h"
#include "src/tables/TablesFixture.h"
#include "tables/BaseRefDataMgr.h"
#include "tables/D2TableMgr.h"
#include "tables/RefBase.h"

namespace island {
namespace {

// A record whose reading is up to the test: it keeps the row like every
// record, then runs `read`.
class RefProbe : public RefBase {
  public:
    int Id = 0;
    std::string Name;
    // Static because LoadByTable makes the records itself and a test has no other way to reach
    // them during the load. It often captures locals of a test, so it must be reset before those
    // are gone.
    static inline std::function<void(RefProbe&)> read;

    // Names the column whose cell becomes the record's key in the map.
    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        // The base call has to come first, since it puts the row in place; without it the getters
        // below would find no columns.
        RefBase::LoadByLine(_value, _line);
        Id = GetInt("Id");
        Name = GetString("Name");
        // Runs last, so the hook can rely on Id and Name being set. The check is needed because
        // calling an empty std::function throws.
        if (read)
            read(*this);
    }
};

// A record with a text key. Unlike an integer key, which falls back to 0, a missing key column
// here means that the row cannot be stored.
class RefWord : public RefBase {
  public:
    std::string Word;
    std::string GetFirstKeyName() const override { return "Word"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Word = GetString("Word");
    }
};

// A record keyed by an enumeration, for rows whose key names no member.
class RefKind : public RefBase {
  public:
    EnumBuildType Kind = EnumBuildType::Sand;
    std::string GetFirstKeyName() const override { return "Kind"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Kind = GetEnum<EnumBuildType>("Kind");
    }
};

class RefBaseTest : public testing_tables::TablesTest {
  protected:
    void TearDown() override {
        // The hook outlives the test that set it, so it is dropped here before another test loads
        // a RefProbe.
        RefProbe::read = nullptr;
        TablesTest::TearDown();
    }

    // Puts `row` (column, text pairs) under load as row number 7, runs `read`
    // on a fresh probe and forgets the row again.
    template <class F>
    static auto WithRow(std::vector<std::pair<std::string, std::string>> cells, F read) {
        // Values are stored column by column, so a column left out of `cells` is missing from the
        // row, which is a different case from one with empty text.
        TableRow row;
        for (auto& [column, text] : cells)
            row.Set(column, text);
        RefProbe probe;
        // Calls the base version by name to go round RefProbe's own LoadByLine, which would read
        // Id and Name and log errors for rows that lack them.
        probe.RefBase::LoadByLine(row, 7);
        // The result is held until the row has been forgotten. If `read` throws, ClearData below
        // is not reached and the caller has to see to it.
        auto value = read(probe);
        RefBase::ClearData();
        return value;
    }
};

std::string E(const std::string& column, const std::string& cell) {
    // The message names the table, row 7 as set by WithRow, the column and the cell text, and says
    // the cell is filled in wrongly. For a missing column the cell text is empty, so the message
    // ends after the colon and space.
    return "表\"RefProbe\"：第7行第" + column + "列数据填写错误: " + cell;
}

struct GetterCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> row;  // the row under load
    std::function<std::string(const RefProbe&)> get;       // the getter, its value as text
    std::string value;
    std::vector<std::string> errors;
};

TEST_F(RefBaseTest, TypedGettersAndTheirMessages) {
    using Row = std::vector<std::pair<std::string, std::string>>;
    // Each of these getters reads column X and returns its value as text, so that one case type
    // can hold them all.
    auto Int = [](const RefProbe& p) { return std::to_string(p.GetInt("X")); };
    auto Float = [](const RefProbe& p) { return std::to_string(p.GetFloat("X")); };
    auto Double = [](const RefProbe& p) { return std::to_string(p.GetDouble("X")); };
    auto Bool = [](const RefProbe& p) { return std::string(p.GetBool("X") ? "true" : "false"); };
    auto String = [](const RefProbe& p) { return p.GetString("X"); };
    auto Enum = [](const RefProbe& p) {
        return EnumHelper<EnumBuildType>::ToString(p.GetEnum<EnumBuildType>("X"));
    };
    // Has no column X at all, for the cases of a missing column.
    const Row none = {{"Y", "5"}};
    // The enumeration message with nothing where the bad value would stand. It appears when the
    // column is missing: that is logged first, and then the empty text is reported as no member.
    // An empty cell that does exist gives Sand silently.
    const std::string unknownEmpty =
        "字段名X:填写错误 EnumBuildType枚举不存在这个值, 将返回一个默认值";

    // Numbers that are empty, malformed or out of range become 0 without a message; just a missing
    // column is logged. Bool is stricter and logs text such as "yes" or "1". Enumeration names
    // match in any letter case, but a number is not taken for a member.
    const std::vector<GetterCase> cases = {
        {"int", {{"X", "42"}}, Int, "42", {}},
        {"int negative", {{"X", "-7"}}, Int, "-7", {}},
        {"int empty", {{"X", ""}}, Int, "0", {}},
        {"int not a number", {{"X", "abc"}}, Int, "0", {}},
        {"int with a fraction", {{"X", "1.5"}}, Int, "0", {}},
        {"int out of range", {{"X", "99999999999"}}, Int, "0", {}},
        {"int column missing", none, Int, "0", {E("X", "")}},
        {"float", {{"X", "2.5"}}, Float, std::to_string(2.5f), {}},
        {"float empty", {{"X", ""}}, Float, std::to_string(0.f), {}},
        {"float not a number", {{"X", "x1"}}, Float, std::to_string(0.f), {}},
        {"float column missing", none, Float, std::to_string(0.f), {E("X", "")}},
        {"double", {{"X", "-0.125"}}, Double, std::to_string(-0.125), {}},
        {"double empty", {{"X", ""}}, Double, std::to_string(0.0), {}},
        {"double huge", {{"X", "1e999"}}, Double, std::to_string(0.0), {}},
        {"double column missing", none, Double, std::to_string(0.0), {E("X", "")}},
        {"bool TRUE", {{"X", "TRUE"}}, Bool, "true", {}},
        {"bool False", {{"X", "False"}}, Bool, "false", {}},
        {"bool empty", {{"X", ""}}, Bool, "false", {}},
        {"bool yes", {{"X", "yes"}}, Bool, "false", {E("X", "yes")}},
        {"bool 1", {{"X", "1"}}, Bool, "false", {E("X", "1")}},
        {"bool column missing", none, Bool, "false", {E("X", "")}},
        {"string", {{"X", "中文 text"}}, String, "中文 text", {}},
        {"string empty", {{"X", ""}}, String, "", {}},
        {"string column missing", none, String, "", {E("X", "")}},
        {"enum by name", {{"X", "Bonfire"}}, Enum, "Bonfire", {}},
        {"enum in other letter case", {{"X", "bRIDGE"}}, Enum, "Bridge", {}},
        {"enum empty", {{"X", ""}}, Enum, "Sand", {}},
        {"enum unknown",
         {{"X", "Castle"}},
         Enum,
         "Sand",
         {"字段名X:填写错误 EnumBuildType枚举不存在Castle这个值, 将返回一个默认值"}},
        {"enum by number is not a name",
         {{"X", "3"}},
         Enum,
         "Sand",
         {"字段名X:填写错误 EnumBuildType枚举不存在3这个值, 将返回一个默认值"}},
        {"enum column missing", none, Enum, "Sand", {E("X", ""), unknownEmpty}},
    };
    for (const GetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Log::ClearMemory();
        EXPECT_EQ(WithRow(c.row, c.get), c.value);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(RefBaseTest, GettersFindNothingOutsideALoad) {
    RefProbe probe;
    EXPECT_EQ(RefBase::lineValue, nullptr);
    EXPECT_EQ(probe.GetInt("Id"), 0);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表\"RefProbe\"：第0行第Id列数据填写错误: "}));
}

TEST_F(RefBaseTest, ListCells) {
    using V = std::vector<int>;
    auto List = [](const RefProbe& p) { return p.GetList<int>("L"); };
    // The separator is a semicolon and spaces around an element do not matter.
    EXPECT_EQ(WithRow({{"L", "1;2; 3 ;-4"}}, List), (V{1, 2, 3, -4}));
    // Empty elements count and take the default of their type. The trailing semicolon adds one
    // more, so this cell has four elements and not two.
    EXPECT_EQ(WithRow({{"L", "1;;3;"}}, List), (V{1, 0, 3, 0}));
    // A wholly empty cell is an empty list, not a list with one default element, and is not an
    // error. The missing column further down gives the same list but is logged.
    EXPECT_EQ(WithRow({{"L", ""}}, List), V{});
    EXPECT_TRUE(Errors().empty());

    EXPECT_EQ(WithRow({{"M", "1"}}, List), V{});
    EXPECT_EQ(Errors(), (std::vector<std::string>{E("L", "")}));

    engine::Log::ClearMemory();
    EXPECT_EQ(WithRow({{"L", "tree;BRIDGE"}},
                      [](const RefProbe& p) { return p.GetList<EnumBuildType>("L"); }),
              (std::vector<EnumBuildType>{EnumBuildType::Tree, EnumBuildType::Bridge}));
    // Trimming stops at the ends of an element, so "b c" keeps its inner space, and the trailing
    // semicolon gives an empty string.
    EXPECT_EQ(WithRow({{"L", " a ; b c ;"}},
                      [](const RefProbe& p) { return p.GetList<std::string>("L"); }),
              (std::vector<std::string>{"a", "b c", ""}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RefBaseTest, AListElementOfTheWrongFormFailsTheRecordAndOneOfAnUnknownTypeIsEmpty) {
    // GetInt would turn such a cell into 0, but a list element of the wrong form throws, so the
    // whole record is given up.
    EXPECT_THROW(WithRow({{"L", "1;x"}}, [](const RefProbe& p) { return p.GetList<int>("L"); }),
                 TableRecordError);
    EXPECT_THROW(WithRow({{"L", "Sand;Castle"}},
                         [](const RefProbe& p) { return p.GetList<EnumBuildType>("L"); }),
                 TableRecordError);
    // The exceptions left WithRow before its own ClearData, so the row is forgotten here by hand.
    RefBase::ClearData();
    EXPECT_TRUE(Errors().empty());

    // unsigned is not one of the element types: each element is logged and empty.
    EXPECT_EQ(WithRow({{"L", "1;2"}}, [](const RefProbe& p) { return p.GetList<unsigned>("L"); }),
              (std::vector<unsigned>{0, 0}));
    // The message quotes the whole cell and not the element, so two elements log the same text
    // twice.
    EXPECT_EQ(Errors(), (std::vector<std::string>{E("L", "1;2"), E("L", "1;2")}));
}

TEST_F(RefBaseTest, ListsFromAnyText) {
    // This form takes the text and separator as arguments and needs no row under load.
    EXPECT_EQ(RefBase::GetList<int>("4,5, 6", ','), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(RefBase::GetList<std::string>("a|b", '|'), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(Errors().empty());

    // Empty text is logged here, although an empty cell read through a row is accepted silently;
    // the result is an empty list in both cases.
    EXPECT_TRUE(RefBase::GetList<int>("", ',').empty());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"原字符串：为空"}));

    engine::Log::ClearMemory();
    EXPECT_EQ(RefBase::GetList<unsigned>("1,2", ','), (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"字符串转换失败,原字符串为1,2",
                                                  "字符串转换失败,原字符串为1,2"}));
    EXPECT_THROW(RefBase::GetList<bool>("true,maybe", ','), TableRecordError);
}

TEST_F(RefBaseTest, ParseValueOfEachElementType) {
    // Exactly "" is the type's default; anything else is trimmed first.
    EXPECT_EQ(RefBase::ParseValue<std::string>(""), "");
    EXPECT_EQ(RefBase::ParseValue<int>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<bool>(""), false);
    EXPECT_EQ(RefBase::ParseValue<float>(""), 0.f);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>(""), 0);
    EXPECT_EQ(RefBase::ParseValue<EnumBuildType>(""), EnumBuildType::Sand);

    EXPECT_EQ(RefBase::ParseValue<std::string>("  two words \t"), "two words");
    EXPECT_EQ(RefBase::ParseValue<int>(" 7 "), 7);
    // Blank text is not the same as empty text. Three spaces trim to nothing, which int and float
    // read as 0, while bool and the enumeration throw for it further down.
    EXPECT_EQ(RefBase::ParseValue<int>("   "), 0);
    EXPECT_EQ(RefBase::ParseValue<float>("0"), 0.f);
    EXPECT_EQ(RefBase::ParseValue<float>(" "), 0.f);
    EXPECT_EQ(RefBase::ParseValue<float>("2.5"), 2.5f);
    EXPECT_EQ(RefBase::ParseValue<bool>(" TRUE "), true);
    EXPECT_EQ(RefBase::ParseValue<std::int64_t>("9000000000"), 9000000000LL);
    EXPECT_EQ(RefBase::ParseValue<EnumBuildType>(" building"), EnumBuildType::Building);
    // No value means that the element type is not supported, whatever the text; wrong text for a
    // supported type throws instead. GetList relies on this difference: it logs the first and lets
    // the second end the record.
    EXPECT_EQ(RefBase::ParseValue<unsigned>("1"), std::nullopt);
    EXPECT_EQ(RefBase::ParseValue<double>("1"), std::nullopt);

    EXPECT_THROW(RefBase::ParseValue<int>("x"), TableRecordError);
    // Above the largest int, 2147483647, so it throws, whereas the 64-bit case above takes
    // 9000000000.
    EXPECT_THROW(RefBase::ParseValue<int>("3000000000"), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<float>("1.5.2"), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<bool>("yes"), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<bool>("  "), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<std::int64_t>("1e3"), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<EnumBuildType>("Castle"), TableRecordError);
    EXPECT_THROW(RefBase::ParseValue<EnumBuildType>(" "), TableRecordError);

    // A manager derived from BaseRefDataMgr offers the same parsing, and the inner space in "1 2"
    // is refused there too.
    class Mgr : public BaseRefDataMgr<Mgr> {};
    EXPECT_EQ(Mgr::ParseValue<int>(" 12"), 12);
    EXPECT_THROW(Mgr::ParseValue<int>("1 2"), TableRecordError);
}

// ---- records from a parsed table ----

class LoadByTableTest : public RefBaseTest {
  protected:
    // Parses the text with the game's layout and then makes the records; the key and record types
    // of the map decide how each row is read.
    template <class TKey, class TValue>
    static void Load(OrderedMap<TKey, TValue>& map, std::string_view text) {
        D2TableMgr::LoadByTable(map, D2TableMgr::LoadTableByText("t", text, 2, 3));
    }
};

TEST_F(LoadByTableTest, RowsBecomeRecordsNumberedFromThreeInTableOrder) {
    OrderedMap<int, RefProbe> map;
    std::vector<const TableRow*> rowsSeen;
    // Runs once for each record, so the length of rowsSeen gives the number of records read.
    RefProbe::read = [&](RefProbe&) { rowsSeen.push_back(RefBase::lineValue); };
    Load(map, "free\nId\tName\n\n5\tfive\n \n2\ttwo\n9\tnine\n");

    ASSERT_EQ(map.Count(), 3u);
    std::vector<std::pair<int, int>> keysAndLines;
    for (const auto& [key, record] : map)
        keysAndLines.emplace_back(key, record.line);
    // The blank line is not counted here: the number is the row's place plus 2.
    EXPECT_EQ(keysAndLines, (std::vector<std::pair<int, int>>{{5, 3}, {2, 4}, {9, 5}}));
    EXPECT_EQ(map.Find(2)->Name, "two");
    EXPECT_EQ(rowsSeen.size(), 3u);
    EXPECT_EQ(RefBase::lineValue, nullptr);
    // The table name in the log comes from the class, RefProbe giving "probe", and cnt is the
    // number of records.
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"LoadTable:<probe> end !!! cnt:3"}));
}

TEST_F(LoadByTableTest, IntegerKeysThatAreNoNumberAreZeroAndALaterRecordReplacesAnEarlierOne) {
    OrderedMap<int, RefProbe> map;
    // The parsed table keys rows by their untrimmed text, so "4" and " 4" both survive it. They
    // meet only here, where both parse to the integer 4, while "abc" becomes 0.
    Load(map, "free\nId\tName\n4\tfour\nabc\tletters\n 4\tagain\n");
    ASSERT_EQ(map.Count(), 2u);
    EXPECT_EQ(map.begin()->first, 4);
    EXPECT_EQ(map.begin()->second.Name, "again");  // replaced in its place
    // The third row, so 3 + 2: the later record brings its own line number along.
    EXPECT_EQ(map.begin()->second.line, 5);
    EXPECT_EQ(map.Find(0)->Name, "letters");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LoadByTableTest, AMissingIntegerKeyColumnIsKeyZeroButTheRecordsOwnReadIsLogged) {
    OrderedMap<int, RefProbe> map;
    Load(map, "free\nNumber\tName\n4\tfour\n");
    ASSERT_EQ(map.Count(), 1u);
    EXPECT_EQ(map.begin()->first, 0);
    // The key falls back to 0 without a message; this single error comes from GetInt("Id") in
    // RefProbe::LoadByLine.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表\"RefProbe\"：第3行第Id列数据填写错误: "}));
}

TEST_F(LoadByTableTest, ARowThatCannotBeARecordIsLoggedAndSkipped) {
    // The load is a function because the cases fill maps of three different types; what they share
    // is the count and the errors.
    struct Case {
        const char* name;
        std::function<std::size_t()> load;  // gives the number of records stored
        std::size_t count;
        std::vector<std::string> errors;
    };
    OrderedMap<std::string, RefWord> words;
    OrderedMap<EnumBuildType, RefKind> kinds;
    OrderedMap<int, RefProbe> probes;
    const std::vector<Case> cases = {
        {"string key column missing",
         [&] {
             // The key is parsed before the record reads its row, so GetString adds no message of
             // its own about the missing column.
             Load(words, "free\nText\nhello\n");
             return words.Count();
         },
         0,
         {"the key column \"Word\" is missing",
          "word表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"}},
        {"unknown enumeration key",
         [&] {
             Load(kinds, "free\nKind\tX\ntree\t1\nCastle\t2\nbridge\t3\n");
             // Gives 0 unless both good rows are there, so the expected 2 also proves that the row
             // after the bad one was still loaded.
             return kinds.Find(EnumBuildType::Tree) && kinds.Find(EnumBuildType::Bridge)
                        ? kinds.Count()
                        : 0;
         },
         2,
         {"\"Castle\" is not a member of EnumBuildType",
          "kind表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"}},
        {"empty enumeration key",
         [&] {
             // As a key, empty text is refused, although GetEnum on an empty cell falls back to
             // the default.
             Load(kinds, "free\nKind\tX\n\t1\n");
             return kinds.Count();
         },
         0,
         {"\"\" is not a member of EnumBuildType",
          "kind表第3行解析错误 字段填写错误或是枚举不存在或是存在空行"}},
        {"a failure in the record's own reading",
         [&] {
             // The element "two" throws inside the second record, which is row 4. The third row is
             // short, so its List cell is empty text and gives an empty list, and two records
             // remain.
             RefProbe::read = [](RefProbe& p) { p.GetList<int>("List"); };
             Load(probes, "free\nId\tName\tList\n1\ta\t1;2\n2\tb\t1;two\n3\tc\n");
             RefProbe::read = nullptr;
             return probes.Count();
         },
         2,
         {"ParseValue: \"two\" is not a valid int",
          "probe表第4行解析错误 字段填写错误或是枚举不存在或是存在空行"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases share the `kinds` map, so the maps are emptied to let each count stand for its
        // own load.
        words.Clear();
        kinds.Clear();
        probes.Clear();
        engine::Log::ClearMemory();
        EXPECT_EQ(c.load(), c.count);
        EXPECT_EQ(Errors(), c.errors);
        // The row must be forgotten after a failed record as well, or later getters would still
        // read from it.
        EXPECT_EQ(RefBase::lineValue, nullptr);
    }
}

}  // namespace
}  // namespace island
