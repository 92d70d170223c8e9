#pragma once

#include "boot/GameApp.h"
#include "core/StaticState.h"
#include "support/EngineFixture.h"

namespace testing_support {

// An engine test whose game statics (singletons, buffers, caches) start empty
// and are dropped after the engine has gone. The game's component types are
// registered, so the game's templates load as they do in the game.
class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        island::StaticState::ResetAll();
        EngineTest::SetUp();
        island::GameApp::RegisterComponents(Eng().Registry());
    }
    void TearDown() override {
        EngineTest::TearDown();
        island::StaticState::ResetAll();
    }
};

}  // namespace testing_support
