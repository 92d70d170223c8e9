#include "engine/audio/WavLoader.h"

#include <SDL.h>

namespace engine::audio {

AudioClipPtr LoadWav(const std::filesystem::path& file, std::string name, std::string* error) {
    auto fail = [&](std::string why) -> AudioClipPtr {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    // A truncated file is refused rather than played short. Normal priority:
    // the SDL_WAVE_TRUNCATION environment variable still wins.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!rw)
        return fail(SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
        return fail(SDL_GetError());
    SDL_FreeWAV(buffer);

    const int bytesPerSample = SDL_AUDIO_BITSIZE(spec.format) / 8;
    const int frameBytes = bytesPerSample * spec.channels;
    if (spec.freq <= 0 || frameBytes <= 0)
        return fail("no sample rate or channels in the header");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->length = static_cast<float>(static_cast<double>(length / frameBytes) / spec.freq);
    return clip;
}

}  // namespace engine::audio
