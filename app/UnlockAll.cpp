/*
 * Walks each World's build list, unlocks what is still locked through its bound value, then moves
 * that world's stage counter on.
 */
#include "UnlockAll.h"

#include <algorithm>
#include <vector>

#include "core/Send.h"
#include "engine/runtime/Engine.h"
#include "game/BuildObj.h"
#include "game/World.h"

namespace island::app {

int UnlockEverything(engine::Engine& game) {
    std::vector<World*> worlds;
    game.GetScene().FindObjectsOfType(worlds, true);
    int unlocked = 0;
    for (World* world : worlds) {
        int lastStage = 0;
        for (BuildObj* obj : world->BuildList()) {
            // Taken before the lock test, so objects already unlocked count too: indices 2, 5 and
            // 3 give 5, and the counter becomes 6.
            lastStage = std::max(lastStage, obj->UnlockIndex);
            if (obj->IsUnlock && !obj->Unlocked()) {
                obj->IsUnlock->SetValue(true);
                // Announced as a bought object would be (the camera pulls back).
                Send::SendWith(SendType::BuildUnlock, obj);
                ++unlocked;
            }
        }
        if (world->LastUnlockIndex)
            world->LastUnlockIndex->SetValue(lastStage + 1);
    }
    return unlocked;
}

}  // namespace island::app
