#pragma once

#include <filesystem>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace layout {

// The templates the game takes from its object pool for things that come
// and go at sea and on the island: the floats ("Prefab/Float/Sand0",
// "Stone0", "Wood0".."Wood5", "DiamondBox"), the two workers and their
// swimming splash ("Prefab/Worker/Worker0", "Worker1", "swiming") and the
// four fish ("Prefab/Fish/<kind>"). Paths are relative to the resource root.
std::vector<std::pair<std::filesystem::path, nlohmann::ordered_json>> PoolTemplates();

// The fish kinds, in the fishing manager's order.
inline constexpr const char* kFishKinds[] = {"chaetodon_collare", "longnose", "zanclus_cornutus",
                                             "zebrasoma"};
// Fish models are drawn at this scale inside their templates: at the school's
// own scale of 1 a fish is then about a worker's length.
inline constexpr double kFishModelScale = 1.8;

// A fish as the templates and the scene's single fish have it: the collider
// the fishing net hits and the fish's behaviour on the object, the model on
// its child "model".
nlohmann::ordered_json FishComponents(const char* kind);
nlohmann::ordered_json FishModel(const char* kind);

}  // namespace layout
