#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "WindowCommands.h"

namespace engine {
class Engine;
}

namespace island::app {

// The window commands live in a module of their own (island-window.so), with
// everything they bring: SDL's window and sound, OpenGL, SDL_mixer and its
// codecs, fontconfig, the developer overlay. `island sim` never loads it, so a
// headless run starts without those libraries; play and screenshot open it
// with dlopen. The module uses the executable's own engine and game (the
// executable exports them), so there is one engine, one log and one set of
// singletons in the process.
struct WindowApi {
    int (*runScreenshot)(const ScreenshotOptions& options, const std::filesystem::path& resources);
    bool (*playInWindow)(engine::Engine& game, const std::string& size, const std::string& gl,
                         std::string& whyNot);
};

// Bumped whenever WindowApi or what it passes changes; the module and the
// executable must come from the same build.
inline constexpr int kWindowModuleAbi = 1;
inline constexpr const char* kWindowModuleEntry = "island_window_module";
using WindowModuleEntry = const WindowApi* (*)(int abi, const char* build);

// Where the module is looked for, in order: beside the executable (a build
// tree), then the installed place relative to it (<prefix>/lib/island).
std::vector<std::filesystem::path> WindowModulePlaces(const std::filesystem::path& executable);

// Opens the module once (later calls give the same); null with the reason
// in `error` when it is missing, cannot be loaded or is from another build.
const WindowApi* LoadWindowModule(const std::filesystem::path& executable, std::string& error);

}  // namespace island::app
