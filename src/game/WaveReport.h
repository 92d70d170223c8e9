#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The sea's and the workers' sections of the state report: the floats at
// sea, then those flying ashore unpaid, then the diamond boxes; the persisted
// float count; what was paid since start; each worker's state and place. Each is null while its
// manager has not been set up.
nlohmann::ordered_json FloatsReport();
nlohmann::ordered_json FloatCountReport();
nlohmann::ordered_json DeliveredReport();
nlohmann::ordered_json WorkersReport();

}  // namespace island
