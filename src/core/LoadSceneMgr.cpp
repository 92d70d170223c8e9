/*
 * Puts the game into Loading, loads a scene either in one call or across frames, and sets the
 * requested next state once the load is over.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/runtime/Engine.h"

namespace island {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn) {
        LoadSceneSyn(sceneName, nextState);
    } else {
        CoDelegator::StartRoutine(LoadSceneAsyn(sceneName, nextState));
    }
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    engine::Engine::Current().LoadScene(sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}

// Takes the name by value so that the coroutine frame owns a copy; a reference could dangle after
// the first co_await.
engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    auto load = engine::Engine::Current().LoadSceneAsync(sceneName);
    while (load->progress < 1.f) {
        Send::SendWith(SendType::LoadingProgress, load->progress);
        co_await engine::NextFrame();
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace island
