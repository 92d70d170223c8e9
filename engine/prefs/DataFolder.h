#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Where the game keeps what it writes: the preferences database, the log
// file, the analytics journal.
class DataFolder {
  public:
    static constexpr std::string_view kAppFolderName = "island-idle";
    static constexpr std::string_view kPrefsFileName = "prefs.sqlite";

    // Where the platform keeps the application's data (SDL's preference
    // path, made when missing; no video needed): on Linux
    // $XDG_DATA_HOME/island-idle when that variable holds an absolute path,
    // else $HOME/.local/share/island-idle; on Android the app's internal
    // storage. Nothing when there is none (the caller then needs an
    // explicit folder).
    static std::optional<std::filesystem::path> Default();
    // The Linux rule over given values; null or empty means unset.
    static std::optional<std::filesystem::path> FromEnvironment(const char* xdgDataHome,
                                                                const char* home);

    // Creates `folder` and any missing parents (new folders are private to
    // the user). True when it exists as a folder afterwards; otherwise logs
    // an error naming the folder and the reason, and returns false.
    static bool Ensure(const std::filesystem::path& folder);

    static std::filesystem::path PrefsFile(const std::filesystem::path& folder) {
        return folder / kPrefsFileName;
    }
};

}  // namespace engine
