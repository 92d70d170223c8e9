/*
 * Finds the window module's shared library, loads it and hands out its function table.
 * LoadWindowModule runs Open once per process and keeps the result. Open tries the candidate paths
 * in order, and the first regular file settles the outcome, even if it then fails to load.
 */
#include "WindowModule.h"

#include <dlfcn.h>

#include <system_error>

namespace island::app {

namespace fs = std::filesystem;

std::vector<fs::path> WindowModulePlaces(const fs::path& executable) {
    const fs::path dir = executable.parent_path();
    // An absolute ISLAND_WINDOW_MODULE_DIR replaces dir here; in a relative one, ".." is folded as
    // text, without asking the disk.
    return {dir / ISLAND_WINDOW_MODULE_NAME,
            (dir / ISLAND_WINDOW_MODULE_DIR / ISLAND_WINDOW_MODULE_NAME).lexically_normal()};
}

namespace {

const WindowApi* Open(const fs::path& executable, std::string& error) {
    std::string looked;
    for (const fs::path& place : WindowModulePlaces(executable)) {
        std::error_code ec;
        if (!fs::is_regular_file(place, ec)) {
            looked += (looked.empty() ? "" : ", ") + place.string();
            continue;
        }
        // Functions bind on their first call: the module and the libraries
        // it brings have thousands the first frame never calls.
        void* module = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = "the window module " + place.string() +
                    " cannot be loaded: " + (why ? why : "unknown error");
            return nullptr;
        }
        auto entry = reinterpret_cast<WindowModuleEntry>(dlsym(module, kWindowModuleEntry));
        // A missing entry symbol and an entry that returns null for this ABI and build id are
        // refused alike.
        const WindowApi* api = entry ? entry(kWindowModuleAbi, ISLAND_BUILD_ID) : nullptr;
        if (!api) {
            error = "the window module " + place.string() +
                    " is not from this build of the game; reinstall the game";
            dlclose(module);
            return nullptr;
        }
        return api;  // kept loaded for the life of the process
    }
    error = "the window module is missing (looked for " + looked +
            "); the installation is incomplete: reinstall the game";
    return nullptr;
}

}  // namespace

const WindowApi* LoadWindowModule(const fs::path& executable, std::string& error) {
    // Declared before api because api's initialiser writes to it. A failure is kept as well: later
    // calls repeat the message without another try, whatever executable they pass.
    static std::string failure;
    static const WindowApi* api = Open(executable, failure);
    if (!api)
        error = failure;
    return api;
}

}  // namespace island::app
