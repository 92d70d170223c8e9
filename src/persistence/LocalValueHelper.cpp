#include "persistence/LocalValueHelper.h"

#include "core/StaticState.h"
#include "core/TarnelException.h"

namespace island {

std::set<std::string, std::less<>>& LocalValueHelper::keyList() {
    static auto* keys = new std::set<std::string, std::less<>>();
    // A reset is forgotten once it has run, so each game registers its own.
    static bool resettable = false;
    if (!resettable) {
        resettable = true;
        StaticState::Register([] {
            keys->clear();
            resettable = false;
        });
    }
    return *keys;
}

void LocalValueHelper::CheckKey(std::string_view key) {
    auto& keys = keyList();
    if (keys.contains(key))
        throw TarnelException("the key:[" + std::string(key) + "] has be used!");
    keys.emplace(key);
}

bool LocalValueHelper::IsClaimed(std::string_view key) {
    return keyList().contains(key);
}

}  // namespace island
