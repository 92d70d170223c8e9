#include <gtest/gtest.h>

#include <string>

#include "support/GameFixture.h"
#include "tables/D2TableMgr.h"
#include "tables/RefDataMgr.h"
#include "tables/RefUnits.h"
#include "ui/util/ToolMgr.h"

namespace island {
namespace {

// The money text with the units table the game ships (K, M, B, T, aa, ...).
class MoneyTextTest : public testing_support::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        RefDataMgr::Instance().InitBasic();
    }
};

TEST_F(MoneyTextTest, ShortFormsWithTheShippedUnits) {
    ASSERT_GE(RefUnits::cacheMap.Count(), 10u);
    const std::string k = RefUnits::GetRef(0)->Part;
    const std::string m = RefUnits::GetRef(1)->Part;
    ASSERT_EQ(k, "K");
    ASSERT_EQ(m, "M");
    struct Case {
        double coin;
        std::string text;
    };
    const Case cases[] = {
        {0, "0"},           {5, "5"},
        {999, "999"},       {999.4, "999"},
        {999.6, "1000"},  // no scaling below 1000, rounded to a whole number
        {1000, "1.0K"},     {1049, "1.0K"},
        {1050, "1.1K"},                           // a shown midpoint rounds up
        {1234567, "1.2M"},  {999950, "1000.0K"},  // the scale is chosen before rounding
        {999949, "999.9K"}, {1e9, "1.0B"},
        {2.5e12, "2.5T"},   {1e15, "1.0aa"},
        {-5000, "-5000"},  // negative amounts are never scaled
        {-0.4, "0"},        {-0.0, "0"},
        {12345, "12.3K"},   {999999, "1000.0K"},  // the whole counts below a million
        {1000000, "1.0M"},  {1049.5, "1.0K"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolMgr::GetCoinString(c.coin), c.text) << c.coin;
    EXPECT_EQ(ToolMgr::GetCoinString("x", 1500, "!"), "x1.5K!");
}

TEST_F(MoneyTextTest, AmountsBeyondTheTableShowTheirScaledValueWithoutAUnit) {
    RefUnits::cacheMap = {};
    const ParsedTable table = D2TableMgr::LoadTableByText(
        "units", "units\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3);
    D2TableMgr::LoadByTable(RefUnits::cacheMap, table);
    ASSERT_EQ(RefUnits::cacheMap.Count(), 4u);
    EXPECT_EQ(ToolMgr::GetCoinString(1e9), "1.0B");
    EXPECT_EQ(ToolMgr::GetCoinString(999e9), "999.0B");
    EXPECT_EQ(ToolMgr::GetCoinString(1e12), "1.0");
    EXPECT_EQ(ToolMgr::GetCoinString(3.4e15), "3.4");
}

}  // namespace
}  // namespace island
