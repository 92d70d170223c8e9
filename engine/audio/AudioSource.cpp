/*
 * Holds a sound channel's settings and play state, and reports to the audio system what changes
 * while it plays. Play looks the system up on first use; the pointer then outlasts Stop and is
 * dropped in OnDestroy, so a stopped source can still be released.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    if (system)
        system->Released(*this);
}

void AudioSource::SetClip(AudioClipPtr value) {
    if (value == clip)
        return;
    // Stopped before the swap, so a backend told of the stop still sees the old clip.
    Stop();
    clip = std::move(value);
}

void AudioSource::SetLoop(bool value) {
    if (loop == value)
        return;
    loop = value;
    Changed();
}

void AudioSource::SetMute(bool value) {
    if (mute == value)
        return;
    mute = value;
    Changed();
}

void AudioSource::SetVolume(float value) {
    // Clamped before the comparison, so 1.5 on a source already at 1 changes nothing.
    value = std::clamp(value, 0.f, 1.f);
    if (volume == value)
        return;
    volume = value;
    Changed();
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled())
        return;
    position = 0.f;
    playing = true;
    if (!system)
        system = AudioSystem::TryCurrent();
    if (system)
        system->Started(*this);
}

void AudioSource::Stop() {
    position = 0.f;
    if (!playing)
        return;
    playing = false;
    if (system)
        system->Stopped(*this);
}

void AudioSource::Changed() {
    if (playing && system)
        system->Changed(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (system)
        system->Released(*this);
    // Cleared so that the destructor does not release the source a second time.
    system = nullptr;
}

}  // namespace engine
