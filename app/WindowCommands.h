#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/runtime/DateTime.h"

#include "AdOptions.h"

namespace CLI {
class App;
}
namespace engine {
class Engine;
class HeadlessDriver;
}  // namespace engine

namespace island::app {

struct WindowSize {
    int width = 540;
    int height = 960;
};

// "WxH", each side 64 to 8192; nullopt otherwise.
std::optional<WindowSize> ParseSize(const std::string& text);
// A CLI11 check: empty when `text` is a valid size, else the reason.
std::string CheckSize(const std::string& text);

// --gl desktop|es on a window command: which OpenGL to ask for. Left out,
// desktop GL, or OpenGL ES where that is missing.
void AddGlOption(CLI::App& command, std::string& gl);

struct ScreenshotOptions {
    double seconds = 0;
    bool secondsGiven = false;
    std::string out;
    std::string size = "540x960";
    std::string dataDir;
    std::uint64_t seed = 1;
    std::string startTime;  // device clock at start; the machine's time now when empty
    bool autoplay = false;
    bool unlockAll = false;
    bool showcase = false;
    bool devOverlay = false;  // draw the developer overlay over the picture
    std::string popup;        // a pop-up to open once booted
    double net = 0;           // last seconds of the run with a finger held over the school
    std::string gl;           // "desktop", "es" or empty (automatic)
    AdOptions ads;
};

// Where the device clock of `island sim` and `island screenshot` starts: the
// --start-time given, or the machine's time now when it is empty; it then
// follows simulated time. Nullopt, with a message on stderr naming the
// command and the flag, when the text is not a date-time.
std::optional<engine::DateTime> DeviceClockStart(const std::string& startTime, const char* command);

// Exit status of `island screenshot` when no display or OpenGL is available
// (tests skip on it rather than fail).
inline constexpr int noDisplayExitCode = 3;

// `island screenshot`: boots the game as `island sim` does, runs it the given
// simulated seconds at full speed, draws one frame offscreen and writes it
// as a PNG. With --showcase it draws the art laid out instead of the game.
int RunScreenshot(const ScreenshotOptions& options, const std::filesystem::path& resources);

// Steps frames until the boot has set the managers up (at most ten seconds).
void StepUntilBooted(engine::HeadlessDriver& driver);

// Plays a booted game in a window until it quits. False, with the reason,
// when no window can be opened (the caller falls back to headless play).
bool PlayInWindow(engine::Engine& game, const std::string& size, const std::string& gl,
                  std::string& whyNot);

}  // namespace island::app
