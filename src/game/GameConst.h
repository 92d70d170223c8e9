#pragma once

#include "engine/object/Color.h"

namespace island {

// Figures the whole scene shares.
struct GameConst {
    static constexpr float FloorHeight = -0.7f;  // workers stand on land at this height
    static constexpr float SeaHeight = -1.0f;    // floats, the water plane and swimmers
    // The layer of the land tiles, which the workers' ground probes look
    // for alone (the world puts its tiles on it).
    static constexpr int GroundLayer = 8;
    static const engine::Color ColorBlue;  // #0DDDFF, opaque
    static const engine::Color ColorGrey;  // #D9D9D9, opaque
};

}  // namespace island
