/*
 * Plays music on one looping channel and hands out effect channels from a growing pool. Init finds
 * or creates the child objects and only then registers for MusicStateChange, so the handler meets
 * finished channels. PlayBgMusic gets its clip through the GetClip cache and leaves the switch to
 * a tween that finishes long after the call returns.
 */
#include "sound/SoundMgr.h"

#include <any>

#include "assets/LocalAssetMgr.h"
#include "core/Send.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/log/Log.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tweens.h"

namespace island {

engine::AudioSource* SoundMgr::ChildSource(const char* childName, engine::GameObject*& child) {
    engine::Transform* t = transform().Find(childName);
    // The caller gets the object through `child` and the source as the result; both an existing
    // child and its existing source are reused.
    child = t ? &t->gameObject() : engine::GameObject::Create(childName, &transform());
    auto* source = child->GetComponent<engine::AudioSource>();
    if (!source)
        source = child->AddComponent<engine::AudioSource>();
    return source;
}

void SoundMgr::Init() {
    engine::GameObject* musicBg = nullptr;
    bgSource = ChildSource("musicBg", musicBg);
    bgSource->SetLoop(true);
    soundSource = ChildSource("soundGo", soundGo);
    InitMsg();
}

void SoundMgr::InitMsg() {
    Send::RegisterMsg(SendType::MusicStateChange,
                      BroadcastCallBack::Bind<&SoundMgr::OnMusicStateChange>(this));
}

void SoundMgr::ClearMsg() {
    // Names the same method and object as InitMsg, so that it denotes the same registration.
    Send::UnregisterMsg(SendType::MusicStateChange,
                        BroadcastCallBack::Bind<&SoundMgr::OnMusicStateChange>(this));
}

void SoundMgr::OnDestroy() {
    ClearMsg();
}

void SoundMgr::OnMusicStateChange(Payload payload) {
    // The pointer form of any_cast gives null on a wrong type instead of throwing, so an empty
    // payload and an int 1 both end in the warning.
    const bool* on = payload.empty() ? nullptr : std::any_cast<bool>(&payload[0]);
    if (!on) {
        engine::Log::Warning("SoundMgr: MusicStateChange needs a bool (music on); ignored");
        return;
    }
    if (bgSource)
        bgSource->SetMute(!*on);
}

void SoundMgr::PlayBgMusic(std::string_view _name) {
    // Fetched before any fade starts, so a name that does not load leaves the current music
    // playing.
    engine::AudioClipPtr clip = GetClip(_name);
    if (!clip || !bgSource)
        return;
    // 2. One linear sequence: out over 1 s, switch at the silence, in over 2 s.
    // A second call meanwhile runs its own sequence beside this one.
    const engine::Ref<engine::AudioSource> channel(bgSource);
    engine::tween::NewSequence()
        .Append(engine::tween::Volume(*bgSource, 0.f, 1.f)
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([channel, clip] {
                        // This runs about a second later, when the source may be gone; the Ref is
                        // therefore asked again instead of keeping a raw pointer.
                        if (engine::AudioSource* s = channel.Get()) {
                            s->SetClip(clip);
                            s->Play();
                        }
                    }))
        .Append(engine::tween::Volume(*bgSource, 1.f, 2.f).SetEase(engine::Ease::Linear))
        .SetEase(engine::Ease::Linear)
        .SetTarget(bgSource);
}

float SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->Clip() ? bgSource->Clip()->length : 0.f;
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    // `close` overrides the volume: (0.8, true) sets 0.
    if (bgSource)
        bgSource->SetVolume(close ? 0.f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource)
        soundSource->SetVolume(close ? 0.f : vol);
}

engine::AudioClipPtr SoundMgr::GetClip(std::string_view clipName) {
    // The map is keyed by std::string, so the lookup needs a copy of the view.
    const std::string key(clipName);
    if (auto it = clips.find(key); it != clips.end())
        return it->second;
    engine::AudioClipPtr clip = LocalAssetMgr::Instance().Load_Music(clipName);
    clips.emplace(key, clip);
    return clip;
}

engine::AudioSource* SoundMgr::GetAudioSource() {
    // A channel counts as free until it plays, so two calls without a Play between them return the
    // same one. soundSource is not in this list and is never handed out.
    for (engine::AudioSource* s : sourcesList) {
        if (!s->IsPlaying())
            return s;
    }
    // Before Init there is no soundGo, and the channel goes on the manager's own object.
    engine::GameObject* host = soundGo ? soundGo : &gameObject();
    auto* source = host->AddComponent<engine::AudioSource>();
    source->SetPlayOnAwake(false);
    sourcesList.push_back(source);
    return source;
}

void SoundMgr::PlayAudio(std::string_view audioName) {
    (void)audioName;
}

}  // namespace island
