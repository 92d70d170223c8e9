#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The state report's `popups`: for each reward pop-up whether it is open,
// the base amount it shows (the last one computed; 0 before the first),
// what its other button and a watched ad pay for that amount, and the
// diamonds it has paid this run. A pop-up not yet loaded is reported closed
// with nothing computed; reporting never loads one.
nlohmann::ordered_json PopupsReport();

}  // namespace island
