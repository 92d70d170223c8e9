#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/DateTime.h"

namespace island::app {

// Checks of command-line values beyond what CLI11's own validators do: each
// returns an empty string for a good value, else the message (without the
// flag) that says what is wrong with it, for CLI11's `check`.
std::string CheckPositiveSeconds(const std::string& text);
std::string CheckSeconds(const std::string& text);  // zero allowed
std::string CheckFps(const std::string& text);
std::string CheckSeed(const std::string& text);
std::string CheckStartTime(const std::string& text);

// The start time flag's value: a full date and time, years 1 to 9999.
std::optional<engine::DateTime> ParseStartTime(std::string_view text);

// The message for a first word that is no subcommand (or none at all),
// naming the choices; empty when `argv1` names one of them or is a flag.
std::string UnknownCommand(const char* argv1);

// Where the game's resources are, first found of:
//   1. `environment` ($ISLAND_RESOURCE_DIR), which must then be a folder;
//   2. beside the executable, as installed: <exe dir>/../share/island/resources,
//      then <exe dir>/resources;
//   3. `sourceTree`, the checkout a developer build was made from.
// `error` is set (and nothing returned) when the environment names no
// folder, or when none of them is one.
std::optional<std::filesystem::path> FindResourceRoot(const char* environment,
                                                      const std::filesystem::path& executable,
                                                      const std::filesystem::path& sourceTree,
                                                      std::string& error);
// This process's executable (/proc/self/exe), else `argv0` made absolute.
std::filesystem::path ExecutablePath(const char* argv0);

}  // namespace island::app
