// The window commands' options and the headless helpers they share with
// `island sim`: all in the executable, none of it needs the window module.

#include "WindowCommands.h"

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "boot/Launch.h"
#include "engine/backend/headless/HeadlessDriver.h"

namespace island::app {

// Gives back the size written as WxH, or nothing for any other text. CheckSize runs it on the
// command line.
std::optional<WindowSize> ParseSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches leftovers: sscanf returns 3 only when the text ends right
    // after the height. "540x960" gives 540 by 960, while "540x960p" converts four values and is
    // refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') &&
        w >= 64 && h >= 64 && w <= 8192 && h <= 8192)
        return WindowSize{w, h};
    return std::nullopt;
}

// Follows CLI11's convention for checks: an empty string accepts the value, and other text is the
// error shown.
std::string CheckSize(const std::string& text) {
    return ParseSize(text) ? std::string() : "size must be WxH, each 64 to 8192";
}

void AddGlOption(CLI::App& command, std::string& gl) {
    command
        .add_option("--gl", gl,
                    "OpenGL to draw with: desktop (3.3 core) or es (OpenGL ES 3.0, as on a "
                    "phone); default desktop, or es where desktop GL is missing")
        ->check(CLI::IsMember({"desktop", "es"}));
}

std::optional<engine::DateTime> DeviceClockStart(const std::string& startTime,
                                                 const char* command) {
    // Without --start-time the clock starts at the present moment. An empty result therefore means
    // a malformed time that has already been reported, and the caller only has to exit.
    if (startTime.empty())
        return engine::SystemClock().Now();
    const auto given = engine::ParseDateTime(startTime);
    if (!given)
        std::cerr << "island " << command << ": --start-time \"" << startTime
                  << "\" is not a date-time like \"2026-12-22 12:00:00\"\n";
    return given;
}

namespace {
bool Booted() {
    return island::Launch::HasInstance() && island::Launch::Instance()->isInit;
}
}  // namespace

// Gives up after 600 frames, ten simulated seconds at 60 fps, without telling the caller. The
// frames it steps count in driver.Frames().
void StepUntilBooted(engine::HeadlessDriver& driver) {
    for (int i = 0; i < 600 && !Booted(); ++i)
        driver.Step(1);
}

}  // namespace island::app
