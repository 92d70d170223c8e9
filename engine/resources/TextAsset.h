#pragma once

#include <string>

namespace engine {

// A text resource: its name (the file name without folder or extension) and
// its whole content.
struct TextAsset {
    std::string name;
    std::string text;
};

}  // namespace engine
