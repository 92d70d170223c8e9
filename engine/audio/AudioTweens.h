#pragma once

#include "engine/tween/Tween.h"

namespace engine {
class AudioSource;
}

namespace engine::tween {

// Fades the source's volume to `volume` (0..1) over `seconds`, from whatever
// it is when the tween starts. Tied to the source: it dies with it.
Tween Volume(AudioSource& source, float volume, float seconds);

}  // namespace engine::tween
