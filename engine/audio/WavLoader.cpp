/*
 * Decodes a WAV file once through SDL to check it and work out its length, and returns a clip that
 * holds the file's path rather than its samples. Failures go through one helper, which fills the
 * optional error text and returns null.
 */
#include "engine/audio/WavLoader.h"

#include "engine/runtime/SdlLibrary.h"

namespace engine::audio {

AudioClipPtr LoadWav(const std::filesystem::path& file, std::string name, std::string* error) {
    auto fail = [&](std::string why) -> AudioClipPtr {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    const SdlLibrary* sdl = SdlLibrary::Get();
    if (!sdl)
        return fail(std::string("no WAV decoder: ") + SdlLibrary::Error());
    // A truncated file is refused rather than played short. Normal priority:
    // the SDL_WAVE_TRUNCATION environment variable still wins.
    sdl->SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    SDL_RWops* rw = sdl->RWFromFile(file.string().c_str(), "rb");
    if (!rw)
        return fail(sdl->GetError());
    SDL_AudioSpec wav{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 hands rw over to SDL, which closes it whether or not the load succeeds.
    if (!sdl->LoadWAV_RW(rw, 1, &wav, &buffer, &length))
        return fail(sdl->GetError());
    sdl->FreeWAV(buffer);

    const int bytesPerSample = SDL_AUDIO_BITSIZE(wav.format) / 8;
    const int frameBytes = bytesPerSample * wav.channels;
    // Both values are divisors below, so zero must be turned away here.
    if (wav.freq <= 0 || frameBytes <= 0)
        return fail("no sample rate or channels in the header");
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->file = file;
    clip->frequency = wav.freq;
    clip->channels = wav.channels;
    // Whole frames over the rate: 176400 bytes of 16-bit stereo are 44100 frames of 4 bytes, which
    // is 1 s at 44100 Hz.
    clip->length = static_cast<float>(static_cast<double>(length / frameBytes) / wav.freq);
    return clip;
}

}  // namespace engine::audio
