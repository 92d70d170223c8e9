#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"

namespace engine {

class AudioSystem;

// A channel that plays one clip at a time, with loop, mute and volume.
//
// The source itself is the state of record: the AudioSystem advances every
// playing source's position on the scaled game clock, and a source that does
// not loop stops once it has played its clip's length. An audio backend (the
// mixer, in a window build) only mirrors that state onto real channels
// through AudioBackend. Headless, nothing is heard and everything else holds.
//
// A source stops when it is disabled or its object is deactivated; with
// PlayOnAwake it starts again each time it is enabled.
class AudioSource : public Component {
  public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);  // the settings; a copy is not playing
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return clip; }
    // A new clip stops the one playing.
    void SetClip(AudioClipPtr value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // A muted source plays on silently: its position and volume are kept.
    bool Mute() const { return mute; }
    void SetMute(bool value);
    // 0..1; values outside are clamped.
    float Volume() const { return volume; }
    void SetVolume(float value);
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    // Plays the clip from its start (again, when it is playing). Without a
    // clip, or while the source is disabled or inactive, nothing plays.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }
    // Seconds into the clip; 0 when stopped.
    float Time() const { return position; }

    // What a backend may keep per source (a mixer channel); -1 for none.
    int backendChannel = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    void Changed();

    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;
    float volume = 1.f;
    bool playOnAwake = true;
    bool playing = false;
    float position = 0.f;
    AudioSystem* system = nullptr;  // set while it is playing
};

}  // namespace engine
