/*
 * Checks how the table manager loads text tables from a resource folder that each test fills
 * first. A test writes its files, starts a blocking load or a routine load, then looks at the
 * record maps, the pending count and the exact log lines. The maps and the count are static, so
 * the tests reach them through the class names. A routine takes its first step inside
 * StartRoutine, and later steps need Step.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoDelegator.h"
#include "engine/object/GameObject.h"
#include "support/GameFixture.h"
#include "tables/RefBuild.h"
#include "tables/RefDataMgr.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {
namespace {

// The table loads on an engine whose resources are a folder the test writes.
class RefDataMgrTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override { return root.Path(); }

    // The stream is a temporary, so it is closed and flushed at the end of the statement and a
    // load on the next line sees the whole file. Binary mode keeps each \n as one byte on every
    // platform.
    void WriteTable(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root.Path() / "refdata");
        std::ofstream(root.Path() / "refdata" / (name + ".txt"), std::ios::binary) << text;
    }
    // Keeps log order, so comparing the whole vector also catches extra, missing or swapped lines
    // of that level.
    static std::vector<std::string> Lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& r : engine::Log::Recent()) {
            if (r.level == level)
                out.push_back(r.text);
        }
        return out;
    }

    testing_support::TempDir root;
};

// The text has one free line, one line of column names and two rows, hence a count of 2 from four
// lines.
TEST_F(RefDataMgrTest, LoadGenericStoresTheRecordsBeforeItReturns) {
    WriteTable("units", "free\nUnitsID\tPart\n0\tK\n1\tM\n");
    RefDataMgr::LoadGeneric<int, RefUnits>(RefUnits::cacheMap);
    EXPECT_EQ(RefUnits::cacheMap.Count(), 2u);
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"LoadTable:<units> start ...",
                                        "LoadTable:<units> end !!! cnt:2"}));
}

// No units file is written. Its end line still appears, with cnt:0, and the two later tables load
// one record each.
TEST_F(RefDataMgrTest, AMissingTableIsLoggedLeavesItsMapEmptyAndTheNextTablesStillLoad) {
    WriteTable("language", "free\nKey\tCN\nLevel\t等级\n");
    WriteTable("build", "free\nId\tBuildType\tContent\tIcon\n1\tSand\tland\ticon\n");
    RefDataMgr::Instance().InitBasic();
    EXPECT_TRUE(RefUnits::cacheMap.Empty());
    EXPECT_EQ(RefLanguage::cacheMap.Count(), 1u);
    EXPECT_EQ(RefBuild::cacheMap.Count(), 1u);
    EXPECT_EQ(RefDataMgr::pendings, 0);
    EXPECT_EQ(Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"Failed Load_RefData from refdata/units"}));
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{
                  "LoadTable:<units> start ...", "LoadTable:<units> end !!! cnt:0",
                  "LoadTable:<language> start ...", "LoadTable:<language> end !!! cnt:1",
                  "LoadTable:<build> start ...", "LoadTable:<build> end !!! cnt:1"}));
}

// The path refdata/units.txt exists here but is a directory, so a bare existence check would not
// be enough to give this error.
TEST_F(RefDataMgrTest, AFolderWhereATableShouldBeCountsAsMissing) {
    std::filesystem::create_directories(root.Path() / "refdata" / "units.txt");
    RefDataMgr::LoadGeneric<int, RefUnits>(RefUnits::cacheMap);
    EXPECT_TRUE(RefUnits::cacheMap.Empty());
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Error, "Failed Load_RefData from refdata/units"));
}

TEST_F(RefDataMgrTest, TheRoutineLoadFinishesOnItsFirstStepWhenNothingElseIsPending) {
    WriteTable("build", "free\nId\tBuildType\tContent\tIcon\n1\tSand\tland\ticon\n");
    const engine::RoutineHandle load =
        CoDelegator::StartRoutine(RefDataMgr::Co_LoadGeneric<int, RefBuild>(RefBuild::cacheMap));
    EXPECT_TRUE(load.Done());
    EXPECT_EQ(RefBuild::cacheMap.Count(), 1u);
    // The routine form logs the end of the load but not its start.
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"LoadTable:<build> end !!! cnt:1"}));
}

// The count starts at 1, so storing the routine's own table does not bring it down to zero and the
// routine keeps yielding.
TEST_F(RefDataMgrTest, TheRoutineLoadWaitsFrameByFrameWhileAnotherTableOfItsManagerIsPending) {
    WriteTable("units", "free\nUnitsID\tPart\n0\tK\n");
    RefDataMgr::pendings = 1;  // a table requested elsewhere, not stored yet
    const engine::RoutineHandle load =
        CoDelegator::StartRoutine(RefDataMgr::Co_LoadGeneric<int, RefUnits>(RefUnits::cacheMap));
    EXPECT_EQ(RefUnits::cacheMap.Count(), 1u);  // its own table is in at once
    Step(3);
    EXPECT_FALSE(load.Done());
    // Clearing the count does not resume the routine by itself; it notices on its next step, hence
    // the Step after this.
    RefDataMgr::pendings = 0;
    Step(1);
    EXPECT_TRUE(load.Done());
}

// The count is a static member of a template over the manager class, so OtherMgr has its own. Its
// value of 1 must not hold back a RefDataMgr load.
TEST_F(RefDataMgrTest, PendingCountsArePerManagerClass) {
    class OtherMgr : public BaseRefDataMgr<OtherMgr> {};
    WriteTable("units", "free\nUnitsID\tPart\n0\tK\n");
    OtherMgr::pendings = 1;
    const engine::RoutineHandle load =
        CoDelegator::StartRoutine(RefDataMgr::Co_LoadGeneric<int, RefUnits>(RefUnits::cacheMap));
    EXPECT_TRUE(load.Done());
    // A static outlives the test, so it is put back by hand.
    OtherMgr::pendings = 0;
}

// The exact list also shows that Init loads no table: there is no LoadTable line in it.
TEST_F(RefDataMgrTest, InitIsARoutineThatLogsItsStartAndEndAndEndsAtOnce) {
    const engine::RoutineHandle init = CoDelegator::StartRoutine(RefDataMgr::Instance().Init());
    EXPECT_TRUE(init.Done());
    EXPECT_EQ(Lines(engine::LogLevel::Info),
              (std::vector<std::string>{"RefDataMgr Init Start!!!", "RefDataMgr Init End!!!"}));
}

}  // namespace
}  // namespace island
