#pragma once

#include <glm/vec3.hpp>

namespace island {

// Where the diamonds of an award come from, as the state report counts them.
enum class DiamondSource {
    Unlock,  // a land tile or build object unlocked
    Fish,    // a fish caught
    Popup,   // a reward pop-up, or the diamond reward balance
};

// Where earned diamonds are handed over. They reach the player's balance
// 1.2 s after the award, the time the HUD's flight of diamond icons to its
// counter takes; each award pays on its own, so overlapping awards all
// arrive. The HUD's flight joins here when the HUD exists. Every award is
// counted by its source when it is made (diamonds still in flight count).
class DiamondAward {
  public:
    static constexpr float PayDelay = 1.2f;  // seconds of game time

    static void Give(DiamondSource source, int count);
    // An award earned at a point of the world (an unlocked object, a caught
    // fish): the HUD's flight starts there.
    static void Give(DiamondSource source, const glm::vec3& worldPos, int count);

    // Diamonds awarded from that source since the game started (not saved).
    static long long Earned(DiamondSource source);
};

}  // namespace island
