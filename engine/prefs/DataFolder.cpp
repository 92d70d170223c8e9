#include "engine/prefs/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/runtime/SdlLibrary.h"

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
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
#if !defined(__ANDROID__)
    // SDL takes an empty or relative variable as it is (and would make a
    // folder at the root); the XDG rules ignore such values. SDL is asked
    // only where its answer is the one the rules give.
    const bool sound = xdgDataHome ? AbsoluteOrNothing(xdgDataHome).has_value()
                                   : AbsoluteOrNothing(home).has_value();
    if (!sound)
        return FromEnvironment(xdgDataHome, home);
#endif
    // SDL knows where each platform keeps an application's data, and needs
    // no video for it. It makes the folder when it is missing.
    const SdlLibrary* sdl = SdlLibrary::Get();
    if (!sdl)
        return FromEnvironment(xdgDataHome, home);
    if (char* pref = sdl->GetPrefPath(nullptr, std::string(kAppFolderName).c_str())) {
        std::string text = pref;
        sdl->Free(pref);
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return fs::path(text);
    }
    return FromEnvironment(xdgDataHome, home);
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
