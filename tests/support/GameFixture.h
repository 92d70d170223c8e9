#pragma once

#include "core/StaticState.h"
#include "support/EngineFixture.h"

namespace testing_support {

// An engine test whose game statics (singletons, buffers, caches) start empty
// and are dropped after the engine has gone.
class GameTest : public EngineTest {
  protected:
    void SetUp() override {
        island::StaticState::ResetAll();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        island::StaticState::ResetAll();
    }
};

}  // namespace testing_support
