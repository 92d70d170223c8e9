#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/BaseSend.h"
#include "core/SingletonMonoBehavior.h"
#include "engine/audio/AudioClip.h"

namespace engine {
class AudioSource;
}

namespace island {

// The game's audio front, on the boot object: a looping music channel with
// cross-fades, a main effect channel, extra effect channels made on demand,
// and a cache of clips by name. Mutes the music on MusicStateChange.
class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
  public:
    engine::AudioSource* bgSource = nullptr;  // music, looping, on child "musicBg"
    // Clips loaded so far by name; a name that failed to load maps to null.
    std::unordered_map<std::string, engine::AudioClipPtr> clips;
    engine::GameObject* soundGo = nullptr;          // child "soundGo", carries the effect channels
    engine::AudioSource* soundSource = nullptr;     // the main effect channel
    std::vector<engine::AudioSource*> sourcesList;  // extra effect channels

    // Makes the two channels' objects (reused when they exist), then InitMsg.
    void Init();
    void InitMsg();
    void ClearMsg();
    // [0] is a bool: music on (unmuted) or off (muted). The volume is kept.
    void OnMusicStateChange(Payload payload);

    // Fades the music out over 1 s, switches to the clip, and fades it in to
    // full volume over 2 s. A name that does not load does nothing.
    void PlayBgMusic(std::string_view _name);
    // Seconds of the clip on the music channel; 0 without one.
    float GetMusicLength() const;
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);
    // The cached clip, loaded from "Sound/" on first request (null cached too).
    engine::AudioClipPtr GetClip(std::string_view clipName);
    // An effect channel that is not playing, made when every one is busy.
    engine::AudioSource* GetAudioSource();
    // Effects are silent in this game.
    void PlayAudio(std::string_view audioName);

    void OnDestroy() override;

  private:
    engine::AudioSource* ChildSource(const char* childName, engine::GameObject*& child);
};

}  // namespace island
