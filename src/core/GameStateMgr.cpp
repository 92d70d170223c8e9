/*
 * Shifts the current state into the previous one, stores the new one and logs an error for an
 * undefined value.
 */
#include "core/GameStateMgr.h"

#include "engine/log/Log.h"

namespace island {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState)
        engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    if (!EnumHelper<GameState>::IsDefined(state)) {
        engine::Log::Error("Undefined:" + EnumHelper<GameState>::ToString(state));
    }
}

}  // namespace island
