#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The economy, play-time, reward and guide sections of the state report.
// Each is null while its manager has not been set up.
nlohmann::ordered_json EconomyReport();
nlohmann::ordered_json UpgradesReport();
nlohmann::ordered_json RewardsReport();
nlohmann::ordered_json GuideReport();
nlohmann::ordered_json TimeReport();

}  // namespace island
