#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/DateTime.h"
#include "engine/runtime/Engine.h"

namespace engine {
class ComponentRegistry;
}

namespace island {

struct GameConfig {
    std::filesystem::path resourceRoot;
    // Where the save, the log file and the analytics journal go; empty keeps
    // everything in memory (tests).
    std::filesystem::path dataFolder;
    std::uint64_t seed = 1;
    // A device clock starting here and following simulated time; the
    // machine's clock when unset.
    std::optional<engine::DateTime> startTime;
    std::string scene = "Main";
};

// Puts the game together on an engine: the store, the clock, the game's
// component types, and the scene with the boot component.
class GameApp {
  public:
    static void RegisterComponents(engine::ComponentRegistry& registry);
    // The game's models, by the names templates use; before a scene loads.
    static void RegisterArt(engine::Engine& engine);
    // Null when the scene cannot be loaded (logged).
    static std::unique_ptr<engine::Engine> Boot(GameConfig config);
};

}  // namespace island
