#pragma once

#include <string>

#include "core/GameState.h"
#include "core/Singleton.h"
#include "engine/runtime/Routine.h"

namespace island {

// Synchronous and asynchronous scene loading with progress messages. The
// game has one scene and never calls it.
class LoadSceneMgr : public Singleton<LoadSceneMgr> {
  public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    // The routine (not started) that loads and then switches the state.
    engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};

}  // namespace island
