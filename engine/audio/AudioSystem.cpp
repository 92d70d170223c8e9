/*
 * Keeps the list of playing sources, moves their positions on by the frame's time and passes their
 * changes to the backend, if there is one. Sources enter and leave the list through the calls
 * AudioSource makes. During Advance a leaving source only has its slot nulled, so the index stays
 * valid, and the gaps are closed after the loop.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/runtime/Engine.h"

namespace engine {

AudioSystem* AudioSystem::TryCurrent() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::Advance(const TimeState& time) {
    inPass = true;
    // By index: a backend call may start another source, which joins the end.
    for (std::size_t i = 0; i < playing.size(); ++i) {
        AudioSource* s = playing[i];
        if (!s)
            continue;
        const float length = s->clip ? s->clip->length : 0.f;
        s->position += time.deltaTime;
        if (s->position < length)
            continue;
        if (s->loop && length > 0.f) {
            // Keeps the overshoot: a 2 s clip at 2.1 s goes on from 0.1 s, and a frame longer than
            // the clip still lands inside it.
            s->position = std::fmod(s->position, length);
        } else {
            // Comes back through Stopped, which nulls this slot. A source whose clip is missing or
            // has no length ends here too, even when it loops.
            s->Stop();
        }
    }
    inPass = false;
    if (holes) {
        std::erase(playing, nullptr);
        holes = false;
    }
}

std::size_t AudioSystem::PlayingCount() const {
    return static_cast<std::size_t>(
        std::count_if(playing.begin(), playing.end(), [](auto* s) { return s != nullptr; }));
}

void AudioSystem::Started(AudioSource& source) {
    // A restarted source is already listed; a second entry would advance it twice a frame.
    if (std::find(playing.begin(), playing.end(), &source) == playing.end())
        playing.push_back(&source);
    if (backend)
        backend->OnPlay(source);
}

void AudioSystem::Stopped(AudioSource& source) {
    auto it = std::find(playing.begin(), playing.end(), &source);
    if (it != playing.end()) {
        if (inPass) {
            *it = nullptr;
            holes = true;
        } else {
            playing.erase(it);
        }
    }
    if (backend)
        backend->OnStop(source);
}

void AudioSystem::Changed(AudioSource& source) {
    if (backend)
        backend->OnChange(source);
}

void AudioSystem::Released(AudioSource& source) {
    // A pointer left in the list would have Advance read a freed source.
    auto it = std::find(playing.begin(), playing.end(), &source);
    if (it != playing.end()) {
        if (inPass) {
            *it = nullptr;
            holes = true;
        } else {
            playing.erase(it);
        }
    }
    if (backend)
        backend->OnRelease(source);
}

}  // namespace engine
