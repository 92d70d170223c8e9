#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Timeline.h"
#include "game/GameMgr.h"
#include "src/game/GameBootFixture.h"

namespace island {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

using TimelineTest = GameBootTest;

TEST_F(TimelineTest, ARowEveryWholeMinuteWithTheGameAsItIsThen) {
    Boot();
    std::ostringstream out;
    Timeline timeline(out);
    timeline.WriteHeader();
    GameMgr::Instance()->Level->SetValue(7);
    GameMgr::Instance()->GetUpgradeData(GameMgr::WorkerCountUpgradeId)->LevelUp();
    timeline.RunUntil(*driver, 150.0);
    const auto lines = Split(out.str(), '\n');
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_EQ(lines[0],
              "time,wood,stone,sand,diamond,level,landUnlocked,buildUnlocked,workers,waveLevel,"
              "workerSpeedLevel,survivorsLevel");
    const auto first = Split(lines[1], ',');
    ASSERT_EQ(first.size(), 12u) << lines[1];
    EXPECT_EQ(first[0], "60");  // seconds since the game started, boot included
    EXPECT_EQ(first[5], "7");   // the level
    EXPECT_EQ(first[6], "5");   // the start's land tiles
    // Two workers (one hired), no wave or speed level, one survivors level.
    EXPECT_EQ(std::vector(first.begin() + 8, first.end()),
              (std::vector<std::string>{"2", "0", "0", "1"}));
    EXPECT_EQ(Split(lines[2], ',')[0], "120");
    EXPECT_EQ(driver->Frames(), 150u * 60u);  // the two boot frames included
}

TEST_F(TimelineTest, BeforeTheBootTheGamesValuesAreLeftEmpty) {
    Load(At("2026-12-22 12:00:00"));
    std::ostringstream out;
    Timeline(out).WriteRow(0.0);
    EXPECT_EQ(out.str(), "0,,,,,,,,,,,\n");
}

}  // namespace
}  // namespace island
