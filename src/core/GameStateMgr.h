#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

namespace island {

// A record of the current and the previous game state; switching has no
// other effect.
class GameStateMgr : public Singleton<GameStateMgr> {
  public:
    GameState curState = GameState::None;
    GameState preState = GameState::None;

    void Init() {}
    void Clear() {}
    void SwitchState(GameState state);
};

}  // namespace island
