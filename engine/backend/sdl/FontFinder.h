#pragma once

#include <optional>
#include <string>

namespace engine::sdl {

// Font files found through fontconfig.
class FontFinder {
  public:
    // The best installed file for a fontconfig pattern ("sans-serif:bold").
    static std::optional<std::string> ForPattern(const std::string& pattern);
    // An installed file whose character set holds `codepoint` (a CJK font
    // for Chinese text, say); nullopt when no installed font has it.
    static std::optional<std::string> ForCodepoint(char32_t codepoint);
};

}  // namespace engine::sdl
