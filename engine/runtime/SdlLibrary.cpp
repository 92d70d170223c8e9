#include "engine/runtime/SdlLibrary.h"

#include <string>

#if !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

std::string openError;

#if defined(__ANDROID__)
// On a phone SDL hosts the game and is always loaded: its calls are linked.
bool Open(SdlLibrary& sdl) {
    sdl.SetHint = &SDL_SetHint;
    sdl.RWFromFile = &SDL_RWFromFile;
    sdl.LoadWAV_RW = &SDL_LoadWAV_RW;
    sdl.FreeWAV = &SDL_FreeWAV;
    sdl.GetError = &SDL_GetError;
    sdl.GetPrefPath = &SDL_GetPrefPath;
    sdl.Free = &SDL_free;
    return true;
}
#else
// The runtime library's name for SDL 2 (its soname), as the window backend
// links it, so both find the one copy in the process.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <typename F>
bool Find(void* library, const char* name, F& into) {
    into = reinterpret_cast<F>(dlsym(library, name));
    if (!into)
        openError = std::string(kLibrary) + " has no " + name;
    return into != nullptr;
}

bool Open(SdlLibrary& sdl) {
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        openError = why ? why : std::string("cannot open ") + kLibrary;
        return false;
    }
    // Kept open for the life of the process, as a linked library would be.
    return Find(library, "SDL_SetHint", sdl.SetHint) &&
           Find(library, "SDL_RWFromFile", sdl.RWFromFile) &&
           Find(library, "SDL_LoadWAV_RW", sdl.LoadWAV_RW) &&
           Find(library, "SDL_FreeWAV", sdl.FreeWAV) &&
           Find(library, "SDL_GetError", sdl.GetError) &&
           Find(library, "SDL_GetPrefPath", sdl.GetPrefPath) && Find(library, "SDL_free", sdl.Free);
}
#endif

}  // namespace

const SdlLibrary* SdlLibrary::Get() {
    static SdlLibrary sdl;
    static const bool opened = Open(sdl);
    return opened ? &sdl : nullptr;
}

const char* SdlLibrary::Error() {
    return openError.c_str();
}

}  // namespace engine
