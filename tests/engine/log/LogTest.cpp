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

}  // namespace
}  // namespace engine
