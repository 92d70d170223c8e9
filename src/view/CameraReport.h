#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The camera section of the state report: the rig's position and Euler
// angles. Null while the rig has not been set up.
nlohmann::ordered_json CameraReport();

}  // namespace island
