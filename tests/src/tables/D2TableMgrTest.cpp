/*
 * Pins down the tab-separated text format of the game's tables, the table names derived from
 * record classes and the accepted number forms. The format tests pass literal text to D2TableMgr
 * and compare both the dumped rows and the exact errors logged, so a change to a message also
 * fails them. LoadTable applies the same rules to a text resource. The number tests call TableText
 * directly and need no fixture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/TextAsset.h"
#include "src/tables/TablesFixture.h"
#include "tables/D2TableMgr.h"
#include "tables/TableText.h"

namespace island {
namespace {

using testing_tables::Dump;
using testing_tables::TableDump;

class D2TableMgrTest : public testing_tables::TablesTest {};

// One input text with the rows it must give and the errors it must log, in order. An empty error
// list means that the input is accepted silently.
struct FormatCase {
    const char* name;
    std::string text;
    TableDump rows;
    std::vector<std::string> errors;
};

// Every rule of the text format, read with the game's layout (free text on
// line 1, column names on line 2, rows from line 3) from a table named "t".
TEST_F(D2TableMgrTest, TheTextFormatRules) {
    const std::vector<FormatCase> cases = {
        {"line feeds",
         "free text\nId\tName\n1\tSand\n2\tTree\n",
         {{"1", {{"Id", "1"}, {"Name", "Sand"}}}, {"2", {{"Id", "2"}, {"Name", "Tree"}}}},
         {}},
        {"carriage returns are trimmed from names and values",
         "free text\r\nId\tName\r\n1\tSand\r\n2\tTree\r\n",
         {{"1", {{"Id", "1"}, {"Name", "Sand"}}}, {"2", {{"Id", "2"}, {"Name", "Tree"}}}},
         {}},
        {"a blank line is skipped but counted",
         "free\nId\tName\n1\tA\n \t \r\nx\n",
         {{"1", {{"Id", "1"}, {"Name", "A"}}}},
         {"这是一个空行,表:t , 行:5"}},
        {"two line feeds in a row are not counted",
         "free\n\n\nId\tName\n\n1\tA\n\n\nx\n\n",
         {{"1", {{"Id", "1"}, {"Name", "A"}}}},
         {"这是一个空行,表:t , 行:4"}},
        {"a short row gets empty cells, a long one loses its extra cells",
         "free\nId\tA\tB\n1\tx\n2\tx\ty\tz\tw\n",
         {{"1", {{"Id", "1"}, {"A", "x"}, {"B", ""}}},
          {"2", {{"Id", "2"}, {"A", "x"}, {"B", "y"}}}},
         {}},
        {"two cells are a row, one cell in a wider table is an empty line",
         "free\nId\tA\tB\n1\t\n2\n3\r\n",
         {{"1", {{"Id", "1"}, {"A", ""}, {"B", ""}}}},
         {"这是一个空行,表:t , 行:4", "这是一个空行,表:t , 行:5"}},
        {"one cell is a whole row of a one-column table",
         "free\nId\n7\n8\n",
         {{"7", {{"Id", "7"}}}, {"8", {{"Id", "8"}}}},
         {}},
        {"a duplicate first cell keeps the first row",
         "free\nId\tName\n1\tfirst\n1\tsecond\n2\tother\n",
         {{"1", {{"Id", "1"}, {"Name", "first"}}}, {"2", {{"Id", "2"}, {"Name", "other"}}}},
         {"ParseTable error: a row with the same key is already in the table, name:t, key:1, "
          "line:4"}},
        {"the row key is the first cell as written, the cells are trimmed",
         "free\nId\tName\n 1 \t\xE3\x80\x80中文\xC2\xA0\n1\tB\n",
         {{" 1 ", {{"Id", "1"}, {"Name", "中文"}}}, {"1", {{"Id", "1"}, {"Name", "B"}}}},
         {}},
        {"a repeated column name: the later column's cell wins, in the first one's place",
         "free\nId\tName\tName\tX\n1\ta\tb\tc\n",
         {{"1", {{"Id", "1"}, {"Name", "b"}, {"X", "c"}}}},
         {}},
        {"column names are trimmed",
         "free\n Id \t\tName\r\n1\t2\t3\n",
         {{"1", {{"Id", "1"}, {"", "2"}, {"Name", "3"}}}},
         {}},
        {"a blank field line leaves no columns when the rows start",
         "free\n \t \n1\tA\n2\tB\n",
         {},
         {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        {"a table of one line has neither columns nor rows", "free text only", {}, {}},
        {"empty text", "", {}, {}},
        {"invalid UTF-8 stays as it is",
         "free\nId\tName\n\xFF\xFE\t\xC2\n",
         {{"\xFF\xFE", {{"Id", "\xFF\xFE"}, {"Name", "\xC2"}}}},
         {}},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that Errors() gives the messages of this case alone.
        engine::Log::ClearMemory();
        const ParsedTable table = D2TableMgr::LoadTableByText("t", c.text, 2, 3);
        EXPECT_EQ(Dump(table), c.rows);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(D2TableMgrTest, FieldAndContentLinesCanBeAnywhere) {
    // Column names on line 1, rows from line 2; and rows from line 4, so line
    // 3 is free text too.
    EXPECT_EQ(Dump(D2TableMgr::LoadTableByText("t", "Id\tName\n1\tA\n", 1, 2)),
              (TableDump{{"1", {{"Id", "1"}, {"Name", "A"}}}}));
    EXPECT_EQ(Dump(D2TableMgr::LoadTableByText("t", "free\nId\tName\nnotes\n1\tA\n", 2, 4)),
              (TableDump{{"1", {{"Id", "1"}, {"Name", "A"}}}}));
    EXPECT_TRUE(Errors().empty());
    // Rows that start before the column names: the table stops there.
    EXPECT_TRUE(D2TableMgr::LoadTableByText("u", "1\tA\nId\tName\n", 2, 1).Empty());
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 2), name: u"}));
}

TEST_F(D2TableMgrTest, ATextResourceIsReadUnderItsOwnNameAndNoResourceIsAnEmptyTable) {
    // The row is one cell short on purpose: the error it causes carries the table name, which
    // shows that the name "build" came from the resource.
    const engine::TextAsset asset{"build", "free\nId\tName\n1\n"};
    EXPECT_TRUE(D2TableMgr::LoadTable(&asset, 2, 3).Empty());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"这是一个空行,表:build , 行:3"}));

    engine::Log::ClearMemory();
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).Empty());
    // The whole log is checked here, not just the errors: a null resource is accepted without a
    // message of any level.
    EXPECT_EQ(engine::Log::Recent().size(), 0u);
}

TEST_F(D2TableMgrTest, TableNamesComeFromRecordClassNames) {
    // The leading "Ref" is dropped and the rest lower-cased, so a class named just Ref leaves an
    // empty name. The classes are local to this test, and neither the function nor the namespace
    // shows up in the result.
    class RefBuildStage : public RefBase {};
    class Ref : public RefBase {};
    EXPECT_EQ(D2TableMgr::TableNameOf<RefBuildStage>(), "buildstage");
    EXPECT_EQ(D2TableMgr::TableNameOf<Ref>(), "");
}

TEST(TableTextTest, NumberForms) {
    struct IntCase {
        const char* text;
        std::optional<int> value;
    };
    // Spaces around the number and one leading sign are accepted, but the rest must be digits to
    // the end: "1.5" is refused and not cut to 1, and "+-1" has one sign too many. 2147483648 is
    // one above the largest 32-bit int and gives no value instead of wrapping round.
    const IntCase ints[] = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"0", 0},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
        {"2147483648", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : ints)
        EXPECT_EQ(TableText::ParseInteger<int>(c.text), c.value) << '"' << c.text << '"';

    struct DecimalCase {
        const char* text;
        std::optional<double> value;
    };
    // Exponents are allowed here, but the words inf and nan, hexadecimal floats and a decimal
    // comma are not. 1e400 is beyond the largest double, about 1.8e308, and gives no value instead
    // of infinity.
    const DecimalCase decimals[] = {
        {"2", 2.0},
        {"-0.5", -0.5},
        {".5", 0.5},
        {"1e3", 1000.0},
        {"+2.25", 2.25},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"0x1p3", std::nullopt},
    };
    for (const auto& c : decimals)
        EXPECT_EQ(TableText::ParseDecimal<double>(c.text), c.value) << '"' << c.text << '"';
    // The range is that of the requested type: 1e39 would fit a double but is above the largest
    // float, about 3.4e38.
    EXPECT_EQ(TableText::ParseDecimal<float>("1e39"), std::nullopt);
}

}  // namespace
}  // namespace island
