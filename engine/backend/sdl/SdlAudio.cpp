/*
 * Plays audio sources through SDL_mixer, giving a source a mixer channel when it starts. The link
 * is held on both sides: the source stores its channel number, the owners table stores the source,
 * and a channel is halted or changed for a source only while both agree. Decoded files are kept by
 * path until the destructor, so repeated plays share one chunk.
 */
#include "engine/backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

constexpr int channelCount = 32;

// Volume 0.5 gives 64 on SDL_mixer's scale of 0 to 128; anything above 1 is held at 128.
int MixerVolume(const AudioSource& s) {
    return s.Mute()
               ? 0
               : static_cast<int>(std::lround(std::clamp(s.Volume(), 0.f, 1.f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::WarningF("audio: no sound device ({}); the game runs silently", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::WarningF(
            "audio: the mixer could not open the sound device ({}); the game runs silently",
            Mix_GetError());
        // No SdlAudio exists yet whose destructor would undo the init above.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    // Sized by what the mixer granted, since channel numbers index this table.
    audio->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(channelCount)), nullptr);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Undoes Open in reverse: playback stops before its samples are freed, and the chunks go
    // before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks) {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const AudioClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = chunks.find(key); it != chunks.end())
        return it->second;
    // The file is opened and closed here: SDL_mixer does not close it when
    // decoding fails.
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* file = SDL_RWFromFile(key.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
    }
    if (!chunk)
        Log::WarningF("audio: {} could not be decoded ({}); it stays silent", key, Mix_GetError());
    // A failed decode is kept as null too, so the file is not retried and the warning comes once.
    chunks.emplace(key, chunk);
    return chunk;
}

// A channel whose clip ended on the mixer's clock may already play another
// source's clip: only the source that owns a channel may stop or change it.
bool SdlAudio::Owns(const AudioSource& source) const {
    const int c = source.backendChannel;
    return c >= 0 && static_cast<std::size_t>(c) < owners.size() &&
           owners[static_cast<std::size_t>(c)] == &source;
}

void SdlAudio::OnPlay(AudioSource& source) {
    if (Owns(source))
        Mix_HaltChannel(source.backendChannel);
    source.backendChannel = -1;
    if (!source.Clip())
        return;
    Mix_Chunk* chunk = ChunkFor(*source.Clip());
    if (!chunk)
        return;
    const int channel = Mix_PlayChannel(-1, chunk, source.Loop() ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= owners.size())
        return;  // every channel busy: this one is not heard
    // A channel keeps the volume of its last clip, so it is set on each play.
    Mix_Volume(channel, MixerVolume(source));
    // Replaces a finished source: if A ended on channel 3 and B now gets it, A still holds 3 but
    // no longer passes Owns.
    owners[static_cast<std::size_t>(channel)] = &source;
    source.backendChannel = channel;
}

void SdlAudio::OnStop(AudioSource& source) {
    if (Owns(source)) {
        Mix_HaltChannel(source.backendChannel);
        owners[static_cast<std::size_t>(source.backendChannel)] = nullptr;
    }
    source.backendChannel = -1;
}

void SdlAudio::OnChange(AudioSource& source) {
    if (Owns(source))
        Mix_Volume(source.backendChannel, MixerVolume(source));
}

void SdlAudio::OnRelease(AudioSource& source) {
    OnStop(source);
}

// Channel -1 addresses them all; ownership is untouched, so resumed clips still answer to their
// sources.
void SdlAudio::Pause(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine::sdl
