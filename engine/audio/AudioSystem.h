#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/runtime/EngineSystem.h"

namespace engine {

class AudioSource;

// What a sound device does with the sources' state. Each call comes on the
// main thread, at once when the source changes or reaches the end of its clip.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // The source starts its clip from the beginning (it may have been playing).
    virtual void OnPlay(AudioSource& source) = 0;
    // It stopped: told to, disabled, given another clip, or at the clip's end.
    virtual void OnStop(AudioSource& source) = 0;
    // Volume, mute or loop changed while it plays.
    virtual void OnChange(AudioSource& source) = 0;
    // The source is being freed; forget anything kept for it.
    virtual void OnRelease(AudioSource& source) { (void)source; }
};

// Advances every playing source after the update pass, on the scaled game
// clock: a looping source wraps around its clip, another stops at its end.
class AudioSystem final : public EngineSystem {
  public:
    // The current engine's audio system, or null.
    static AudioSystem* TryCurrent();

    Phase GetPhase() const override { return Phase::AfterUpdate; }
    void Advance(const TimeState& time) override;

    // Null: headless (no device).
    void SetBackend(std::unique_ptr<AudioBackend> value) { backend = std::move(value); }
    AudioBackend* Backend() const { return backend.get(); }

    std::size_t PlayingCount() const;

  private:
    friend class AudioSource;
    void Started(AudioSource& source);
    void Stopped(AudioSource& source);
    void Changed(AudioSource& source);
    void Released(AudioSource& source);

    std::unique_ptr<AudioBackend> backend;
    std::vector<AudioSource*> playing;  // start order; null holes during a pass
    bool inPass = false;
    bool holes = false;
};

}  // namespace engine
