#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The worlds section of the state report: per world the land tiles and
// build objects unlocked and in all, the marked stage and the next offers
// with their costs. Null while the scene manager has not been set up.
nlohmann::ordered_json WorldsReport();

}  // namespace island
