#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A sound loaded from a packaged WAV file: its name (the file name without
// folder or extension), the file it came from (the SDL backend decodes it for
// the mixer) and its length in seconds.
struct AudioClip {
    std::string name;
    std::filesystem::path file;
    float length = 0.0f;
    int frequency = 0;
    int channels = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
