#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The "hud" section of the state report: the texts the HUD's labels show
// (counters, level, the cost lines each card shows and whether it can be
// taken). Null while the HUD has not been made.
nlohmann::ordered_json HudReport();

}  // namespace island
