/*
 * Fades a source by tweening through its own volume getter and setter, so the setter's clamp
 * applies to the values written.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

Tween Volume(AudioSource& source, float volume, float seconds) {
    return To(
        source, [&source] { return source.Volume(); }, [&source](float v) { source.SetVolume(v); },
        volume, seconds);
}

}  // namespace engine::tween
