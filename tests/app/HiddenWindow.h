#pragma once

#include <cstdlib>
#include <filesystem>

#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "core/StaticState.h"
#include "engine/backend/sdl/SdlDriver.h"

namespace testing_support {

// What the window tests draw through: SDL's offscreen driver, with Mesa's
// shader cache kept in the test's own folder.
inline void UseOffscreenVideo(const std::filesystem::path& folder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DIR", (folder / "mesa").string().c_str(), 1);
}

// A fresh game's settings for a window test: the singletons of an earlier
// game cleared, SDL's offscreen driver, the shipped resources.
inline island::GameConfig OffscreenGameConfig(const std::filesystem::path& folder) {
    island::StaticState::ResetAll();
    UseOffscreenVideo(folder);
    island::GameConfig config;
    config.resourceRoot = ISLAND_RESOURCE_DIR;
    return config;
}

// A window no one sees, `width` x `height` pixels, without vsync or sound.
inline engine::sdl::WindowSettings HiddenWindow(int width, int height) {
    engine::sdl::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.visible = false;
    settings.vsync = false;
    settings.audio = false;
    return settings;
}

// Steps the window's frames until the boot has set up every manager, at most
// ten seconds of them; whether it has.
inline bool StepUntilBooted(engine::sdl::SdlDriver& driver) {
    for (int i = 0; i < 600 && !island::Launch::Instance()->isInit; ++i)
        driver.Step(1, 1.f / 60.f);
    return island::Launch::Instance()->isInit;
}

}  // namespace testing_support
