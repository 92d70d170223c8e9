/*
 * Boots the game twice from the same start time and plays one script, first rendering after each
 * step and then only stepping. Both runs open a window and a driver, so the rendering calls are
 * the only difference between them. Each run returns a state report and the next random value,
 * which the test compares. Static state is reset before each run, so the second cannot inherit
 * anything from the first.
 */
#include <stdlib.h>

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "HiddenWindow.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "boot/StateReport.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/log/Log.h"
#include "engine/runtime/DateTime.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "support/EngineFixture.h"
#include "support/JsonDiff.h"

namespace {

// Drawing a frame only reads the game: the same seconds of play, with the
// same purchases, end in the same state whether every frame was drawn or
// none was.
class RenderReadsOnlyTest : public ::testing::Test {
  protected:
    // The offscreen video setup has to be in place before Play opens its driver.
    void SetUp() override { testing_support::UseOffscreenVideo(tmp.Path()); }
    void TearDown() override { island::StaticState::ResetAll(); }

    struct Outcome {
        nlohmann::ordered_json state;
        float nextRandom = 0.f;  // what the game's dice would roll next
        bool drawn = false;
    };
    Outcome Play(bool draw) {
        island::StaticState::ResetAll();
        engine::Log::ClearMemory();
        island::GameConfig config;
        config.resourceRoot = ISLAND_RESOURCE_DIR;
        config.startTime = engine::ParseDateTime("2026-12-22 12:00:00");
        auto game = island::GameApp::Boot(config);
        EXPECT_NE(game, nullptr);
        Outcome out;
        if (!game)
            return out;
        engine::sdl::WindowSettings settings = testing_support::HiddenWindow(180, 320);
        std::string error;
        auto driver = engine::sdl::SdlDriver::Open(*game, settings, error);
        if (!driver)
            return out;
        // Each step advances a fixed 1/60 s, so play does not depend on how long drawing takes:
        // 120 frames are two seconds and 360 are six.
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                driver->Step(1, 1.f / 60.f);
                if (draw)
                    driver->RenderFrame();
            }
        };
        run(120);
        EXPECT_TRUE(island::Launch::Instance()->isInit);
        // Land and objects that grow in while they are drawn, diamonds that fly.
        island::GameMgr& g = *island::GameMgr::Instance();
        island::World& w = *island::SceneMgr::Instance()->CurWorld();
        // Each round tops up the three resources, then tries to buy one land offer and one other
        // offer. A null offer is passed over.
        for (int round = 0; round < 3; ++round) {
            g.Wood->SetValue(g.Wood->Value() + 5000);
            g.Stone->SetValue(g.Stone->Value() + 5000);
            g.Sand->SetValue(g.Sand->Value() + 5000);
            for (bool land : {true, false}) {
                if (island::BuildObj* offer = w.GetNextBuildObj(1, land)) {
                    EXPECT_TRUE(offer->TryUnlock());
                }
            }
        }
        run(360);
        out.state = island::BuildStateReport();
        // Drawn after the report is taken, because asking for the next value moves the generator
        // on.
        out.nextRandom = game->GetRandom().NextValue();
        // The drawing run must also have drawn at least one mesh in its last frame, so a blank
        // picture does not count as drawn. Early returns leave this false.
        out.drawn = driver->Frames() > 0 && (!draw || driver->LastFrameStats().meshesDrawn > 0);
        // The driver was opened on *game, so it goes first.
        driver.reset();
        game.reset();
        return out;
    }
    testing_support::TempDir tmp;
};

TEST_F(RenderReadsOnlyTest, DrawingEveryFrameLeavesTheGameAsNotDrawingAtAll) {
    const Outcome drawn = Play(true);
    if (!drawn.drawn)
        GTEST_SKIP() << "no offscreen OpenGL here";
    const Outcome blind = Play(false);
    // Makes sure the purchases took effect; two runs in which nothing was bought would agree
    // without proving much.
    ASSERT_EQ(drawn.state["worlds"][0]["buildUnlocked"], 3);
    for (const std::string& d : testing_support::JsonDifferences(drawn.state, blind.state))
        ADD_FAILURE() << d;
    // Exact equality is intended: a single extra roll made while drawing would shift the sequence,
    // even if the reported state still matched.
    EXPECT_EQ(drawn.nextRandom, blind.nextRandom);
}

}  // namespace
