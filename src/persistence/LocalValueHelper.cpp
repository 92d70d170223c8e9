/*
 * Holds the set of claimed save keys for the whole program and empties it on a static reset, so
 * that the same keys can be claimed again afterwards.
 */
#include "persistence/LocalValueHelper.h"

#include "core/StaticState.h"
#include "core/TarnelException.h"

namespace island {

namespace {
bool keysResettable = false;
}

std::set<std::string, std::less<>>& LocalValueHelper::keyList() {
    static auto* keys = new std::set<std::string, std::less<>>();
    // Resets are one-shot: claim the list again after every reset.
    if (!keysResettable) {
        keysResettable = true;
        StaticState::Register([] {
            // The flag is still true during this keyList() call; lowering it first would register
            // another reset from inside the running one.
            keyList().clear();
            keysResettable = false;
        });
    }
    return *keys;
}

void LocalValueHelper::CheckKey(std::string_view key) {
    auto& keys = keyList();
    // The check comes before the insert, so a refused key leaves the set unchanged.
    if (keys.contains(key))
        throw TarnelException("the key:[" + std::string(key) + "] has be used!");
    keys.emplace(key);
}

bool LocalValueHelper::IsClaimed(std::string_view key) {
    return keyList().contains(key);
}

}  // namespace island
