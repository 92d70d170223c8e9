#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

struct Mix_Chunk;

namespace engine::sdl {

// The sound device behind the engine's audio sources: SDL_mixer channels
// mirror the sources' play, stop, volume and mute. Clips are decoded from
// their WAV files the first time they play and kept.
class SdlAudio final : public AudioBackend {
  public:
    // Opens the device; null (logged once, the game then runs silently) when
    // there is none (no sound card, SDL_AUDIODRIVER=dummy aside).
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio() override;

    void OnPlay(AudioSource& source) override;
    void OnStop(AudioSource& source) override;
    void OnChange(AudioSource& source) override;
    void OnRelease(AudioSource& source) override;

    // Minimised: every channel holds still until restored.
    void Pause(bool paused);

  private:
    SdlAudio() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    bool Owns(const AudioSource& source) const;

    std::unordered_map<std::string, Mix_Chunk*> chunks;  // by file; null: unreadable
    std::vector<AudioSource*> owners;                    // by channel: who plays there
};

}  // namespace engine::sdl
