#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// Reads a WAV file through SDL's decoder (PCM, float, ADPCM, A-law and
// mu-law) to learn its format and length; SDL is opened for it on the first
// file (engine/runtime/SdlLibrary.h). Null when the file is not a WAV
// SDL can decode, or when it is truncated (its data chunk is shorter than its
// header says); `error` then says why. The file is decoded once here and the
// samples dropped: the mixer backend decodes it again for playing.
AudioClipPtr LoadWav(const std::filesystem::path& file, std::string name,
                     std::string* error = nullptr);

}  // namespace engine::audio
