#pragma once

#include <nlohmann/json.hpp>

namespace island {

// The economy, play-time, reward and guide sections of the state report.
// Each is null while its manager has not been set up (the diamond counts
// excepted: they exist from the start).
nlohmann::ordered_json EconomyReport();
nlohmann::ordered_json UpgradesReport();
nlohmann::ordered_json RewardsReport();
nlohmann::ordered_json GuideReport();
nlohmann::ordered_json TimeReport();
// Diamonds awarded so far by where they came from: unlock, fish, popup.
nlohmann::ordered_json DiamondsBySourceReport();

}  // namespace island
