#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The game's state as `island sim --json` reports it (keys in camelCase,
// enumeration values as member names). Each subsystem adds its part.
nlohmann::ordered_json BuildStateReport();

}  // namespace island
