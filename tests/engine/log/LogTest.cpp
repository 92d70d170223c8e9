/*
 * Checks the log's in-memory side: lines go in through the static Log calls and are read back as
 * counts per level, by text search and as the list of recent records. The calls share one memory,
 * so each test clears it before writing, and the exact counts depend on that.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

TEST(Log, MemorySinkCountsEachLevelAndKeepsTheText) {
    Log::ClearMemory();
    Log::Info("plain line");
    Log::Warning("warned");
    Log::ErrorF("broken {} at {}", "table", 3);
    EXPECT_EQ(Log::Count(LogLevel::Info), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken table at 3"));
    EXPECT_FALSE(Log::Contains(LogLevel::Info, "broken"));
}

TEST(Log, RecentLinesAreBoundedButCountsAreNot) {
    Log::ClearMemory();
    for (int i = 0; i < 2000; ++i)
        Log::Info("x");
    EXPECT_EQ(Log::Count(LogLevel::Info), 2000u);
    EXPECT_LE(Log::Recent().size(), 512u);
}

TEST(Log, TheRecentLinesKeepTheLastOnesOldestFirstAcrossTheWrap) {
    Log::ClearMemory();
    const std::string longLine(300, 'L');  // more than a kept line's room
    for (int i = 0; i < 1300; ++i)
        Log::InfoF("line {}", i);
    Log::Warning(longLine);
    const LogTail& recent = Log::Recent();
    ASSERT_EQ(recent.size(), 512u);
    EXPECT_EQ(recent.front().text, "line 789");
    EXPECT_EQ(recent.back().text, longLine);
    EXPECT_EQ(recent.back().level, LogLevel::Warning);
    int expected = 789;
    std::size_t seen = 0;
    for (const LogRecord& r : recent) {
        // The last record is the warning, so the loop stops before comparing it with a numbered
        // line.
        if (++seen == recent.size())
            break;
        EXPECT_EQ(r.text, "line " + std::to_string(expected++));
    }
    EXPECT_EQ(expected, 1300);
    Log::ClearMemory();
    EXPECT_TRUE(Log::Recent().empty());
    Log::Info("after");
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent().front().text, "after");
}

}  // namespace
}  // namespace engine
