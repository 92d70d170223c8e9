#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "Description.h"
#include "Layout.h"

namespace layout {

// resources/scenes/Main.json: the boot object, the scene manager with the
// world, water, light, fires, boats, ground grid, fish and camera.
nlohmann::ordered_json MainScene(const Description& d, const Island& island);
// resources/Prefab/BuildTip.json: the marker on locked objects of the stage.
nlohmann::ordered_json BuildTipTemplate(const Description& d);
// resources/Prefab/Particles/BuildOver.json: the burst when something is built.
nlohmann::ordered_json BuildOverTemplate();

// The text WriteJson writes.
std::string JsonText(const nlohmann::ordered_json& doc);
// Writes `doc` to `file` (folders made), one object per line where small;
// false with `error` set when it cannot.
bool WriteJson(const std::filesystem::path& file, const nlohmann::ordered_json& doc,
               std::string& error);

}  // namespace layout
