#pragma once

#include <glm/vec3.hpp>

namespace island {

// Where earned diamonds are handed over. They reach the player's balance
// 1.2 s after the award, the time the HUD's flight of diamond icons to its
// counter takes; each award pays on its own, so overlapping awards all
// arrive. The HUD's flight joins here when the HUD exists.
class DiamondAward {
  public:
    static constexpr float PayDelay = 1.2f;  // seconds of game time

    static void Give(int count);
    // An award earned at a point of the world (an unlocked object): the HUD's
    // flight starts there.
    static void Give(const glm::vec3& worldPos, int count);
};

}  // namespace island
