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

// The late game as purchases make it: every build unlocked, the waves and the
// workforce bought to their top levels (one write per level, so the worker
// manager hires a survivor per level), the player at `level`.
void FinishIsland(int level);

}  // namespace bench
