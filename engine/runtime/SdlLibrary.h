#pragma once

#include <SDL.h>

namespace engine {

// The few calls of SDL's core library that the engine makes without a window
// (reading WAV headers, asking where the platform keeps application data),
// through a library opened the first time one is needed. On a desktop SDL
// brings the window system's and the sound servers' libraries with it, which
// a headless run (`island sim`, the tests' booted games) never needs; opening
// it on demand keeps them out of such a process.
//
// Null when the library cannot be opened (`Error()` says why); the window
// backend links SDL itself, so with a window it is always there.
struct SdlLibrary {
    decltype(&SDL_SetHint) SetHint = nullptr;
    decltype(&SDL_RWFromFile) RWFromFile = nullptr;
    decltype(&SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_GetPrefPath) GetPrefPath = nullptr;
    decltype(&SDL_free) Free = nullptr;

    // Opened once per process, on the first call.
    static const SdlLibrary* Get();
    static const char* Error();
};

}  // namespace engine
