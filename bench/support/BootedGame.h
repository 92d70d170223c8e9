#pragma once
// The whole game booted headless on a memory store (or a data folder), as
// `island sim` runs it, for benchmarks of the game's own frames.
#include <filesystem>
#include <memory>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"

namespace bench {

struct BootedGame {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;

    // Boots and runs the first ten frames (the managers initialise).
    explicit BootedGame(std::filesystem::path dataFolder = {});
    ~BootedGame();
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;
};

}  // namespace bench
