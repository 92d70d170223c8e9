#include "engine/prefs/DataFolder.h"

#include <cstdlib>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Relative values are ignored, as the XDG base directory rules ask.
std::optional<fs::path> AbsoluteOrNothing(const char* value) {
    if (!value || !*value) {
        return std::nullopt;
    }
    fs::path path(value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::optional<fs::path> DataFolder::FromEnvironment(const char* xdgDataHome, const char* home) {
    if (auto data = AbsoluteOrNothing(xdgDataHome)) {
        return *data / kAppFolderName;
    }
    if (auto h = AbsoluteOrNothing(home)) {
        return *h / ".local" / "share" / kAppFolderName;
    }
    return std::nullopt;
}

std::optional<fs::path> DataFolder::Default() {
    return FromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

bool DataFolder::Ensure(const fs::path& folder) {
    // Walk down from the root so that each folder made here gets owner-only
    // permissions, as user data folders should.
    fs::path partial;
    for (const auto& part : folder.lexically_normal()) {
        if (part.empty()) {
            continue;
        }
        partial /= part;
        std::error_code ec;
        if (fs::is_directory(partial, ec)) {
            continue;
        }
        if (fs::exists(partial, ec)) {
            Log::ErrorF("data folder {}: {} is in the way and not a folder", folder.string(),
                        partial.string());
            return false;
        }
        if (fs::create_directory(partial, ec)) {
            fs::permissions(partial, fs::perms::owner_all, fs::perm_options::replace, ec);
            continue;
        }
        std::error_code again;
        if (fs::is_directory(partial, again)) {
            continue;  // made by someone else meanwhile
        }
        Log::ErrorF("data folder {}: cannot create {}: {}", folder.string(), partial.string(),
                    ec ? ec.message() : std::string("unknown error"));
        return false;
    }
    return true;
}

}  // namespace engine
