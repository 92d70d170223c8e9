#include <cmath>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "GameBootFixture.h"
#include "boot/StateReport.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "support/JsonDiff.h"

namespace island {
namespace {

// The same minute of play, with the same purchases at the same moments of
// game time, run with even frames and with uneven ones: a slow frame only
// means a longer step of the clock, so what the player has at the end is
// the same, but for the two counters whose rules drop the excess of a frame
// over each whole second (play time, the speed boost's seconds left): those
// must read what the rule gives for the frames that ran; and but for what the
// sea brought, whose timers drop their excess too: that must add up.
class FrameTimeTest : public GameBootTest {
  protected:
    struct Outcome {
        nlohmann::ordered_json state;
        std::vector<float> frames;  // every frame's game time, in order
        std::size_t boostFrom = 0;  // the first frame after the boost was granted
    };
    // The rules' once-a-second counters: each frame's time is added, and
    // when the sum passes a second the counter moves on and the sum goes
    // back to 0, the excess dropped.
    static int SecondsCounted(const std::vector<float>& frames, std::size_t from) {
        int counted = 0;
        float timer = 0.f;
        for (std::size_t i = from; i < frames.size(); ++i) {
            timer += frames[i];
            if (timer > 1.f) {
                timer = 0.f;
                ++counted;
            }
        }
        return counted;
    }
    // Frames of the given lengths in turn, the last one shortened so the
    // game clock lands on `until` exactly.
    void RunUntil(double until, const std::vector<float>& pattern) {
        while (true) {
            const double now = game->GetTime().time;
            if (now >= until - 1e-4)
                return;
            const auto dt =
                static_cast<float>(std::min<double>(pattern[next++ % pattern.size()], until - now));
            game->Frame(dt);
            frames.push_back(game->GetTime().deltaTime);
        }
    }
    static void BuyOffers(int rounds) {
        GameMgr& g = *GameMgr::Instance();
        World& w = *SceneMgr::Instance()->CurWorld();
        for (int i = 0; i < rounds; ++i) {
            g.Wood->SetValue(g.Wood->Value() + 5000);
            g.Stone->SetValue(g.Stone->Value() + 5000);
            g.Sand->SetValue(g.Sand->Value() + 5000);
            for (bool land : {true, false}) {
                if (BuildObj* offer = w.GetNextBuildObj(1, land)) {
                    ASSERT_TRUE(offer->TryUnlock());
                }
            }
        }
    }
    // Boots, plays the script, and reports the state as `island sim --json` does.
    Outcome Play(const std::vector<float>& pattern) {
        Shutdown();
        StaticState::ResetAll();
        engine::Log::ClearMemory();
        next = 0;
        frames.clear();
        Load(At("2026-12-22 12:00:00"), false);
        RunUntil(0.5, pattern);
        EXPECT_TRUE(Launch::Instance()->isInit);
        RunUntil(3.0, pattern);
        BuyOffers(4);  // land and objects that grow in, diamonds that fly
        RunUntil(40.0, pattern);
        BuyOffers(3);
        // The speed boost runs down a whole second per second played; half
        // a second away from a whole one, the end sees the same balance
        // whatever the frames.
        RunUntil(59.5, pattern);
        RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed)->AddReward(30);
        const std::size_t boostFrom = frames.size();
        RunUntil(75.0, pattern);
        return {BuildStateReport(), frames, boostFrom};
    }
    // Checks the frame-counted figures against their rule, then leaves them
    // out so the rest can be compared as it is.
    static nlohmann::ordered_json Counted(Outcome o) {
        auto& state = o.state;
        // The play-time counter starts with the boot's first frames; which
        // one exactly is the boot's business.
        EXPECT_NEAR(state["time"]["gameTotalTime"].get<double>(), SecondsCounted(o.frames, 0), 1.0);
        EXPECT_EQ(state["buffer"]["doubles"]["GameTimeKey"], state["time"]["gameTotalTime"]);
        EXPECT_EQ(state["rewards"]["DoubleSpeed"].get<double>(),
                  30 - SecondsCounted(o.frames, o.boostFrom));
        EXPECT_EQ(state["buffer"]["floats"]["RewardTimeKey_typeDoubleSpeed"],
                  state["rewards"]["DoubleSpeed"]);
        // The sea's timers drop their excess too (a float once the wave
        // interval is passed, a box once a minute is), and workers arrive on
        // the frame that brings them within reach: what came ashore follows
        // the frames. Each float made is at sea, landing or paid for; what
        // the player has besides is the same whatever the frames.
        int floats = 0;
        for (const auto& f : state["floats"])
            floats += f["type"] == "Diamond" ? 0 : 1;
        int delivered = 0;
        for (const auto& [type, res] :
             {std::pair{"Wood", "wood"}, std::pair{"Stone", "stone"}, std::pair{"Sand", "sand"}}) {
            const auto& d = state["delivered"][type];
            delivered += d["floats"].get<int>();
            state["economy"][res] = state["economy"][res].get<int>() - d["amount"].get<int>();
        }
        EXPECT_EQ(state["floatCount"].get<int>(), floats + delivered);
        EXPECT_EQ(state["buffer"]["ints"]["AllFloatCount"], state["floatCount"]);
        state["economy"]["exp"] = state["economy"]["exp"].get<int>() - 5 * delivered;
        for (const char* key : {"Game_Wood", "Game_Stone", "Game_Sand", "GameExp", "AllFloatCount"})
            state["buffer"]["ints"].erase(key);
        for (const char* key : {"floats", "floatCount", "delivered", "workers"})
            state.erase(key);
        state["time"].erase("gameTotalTime");
        state["buffer"]["doubles"].erase("GameTimeKey");
        state["rewards"].erase("DoubleSpeed");
        state["buffer"]["floats"].erase("RewardTimeKey_typeDoubleSpeed");
        return state;
    }
    std::size_t next = 0;
    std::vector<float> frames;
};

TEST_F(FrameTimeTest, UnevenFramesEndInTheSameStateAsEvenOnes) {
    const Outcome evenRun = Play({1.f / 60.f});
    ASSERT_EQ(evenRun.state["worlds"][0]["buildUnlocked"], 7);
    ASSERT_GT(evenRun.state["economy"]["diamond"].get<int>(), 0);
    ASSERT_GT(evenRun.state["rewards"]["DoubleSpeed"].get<double>(), 0.0);
    const auto even = Counted(evenRun);
    struct Case {
        const char* what;
        std::vector<float> pattern;
    };
    const Case cases[] = {
        {"5 ms and 100 ms in turn", {0.005f, 0.1f}},
        {"a hitch of a third of a second now and then", {1.f / 60.f, 1.f / 60.f, 1.f / 3.f}},
        {"30 frames a second", {1.f / 30.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto uneven = Counted(Play(c.pattern));
        for (const std::string& d : testing_support::JsonDifferences(even, uneven))
            ADD_FAILURE() << d;
    }
}

// A stall longer than the clock's cap counts as the cap: the game loses that
// time instead of leaping over it, and nothing else changes.
TEST_F(FrameTimeTest, AStallCountsAsTheLongestFrameTheClockAllows) {
    Boot();
    const float before = game->GetTime().time;
    game->Frame(5.f);
    EXPECT_FLOAT_EQ(game->GetTime().deltaTime, game->GetTime().maximumDeltaTime);
    EXPECT_FLOAT_EQ(game->GetTime().time - before, game->GetTime().maximumDeltaTime);
}

}  // namespace
}  // namespace island
