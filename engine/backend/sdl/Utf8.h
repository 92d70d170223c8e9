#pragma once

#include <cstddef>
#include <string_view>

namespace engine::sdl {

inline constexpr char32_t replacementCharacter = 0xFFFD;

// Decodes the code point at `pos` and moves `pos` past it. A malformed or
// truncated sequence, an overlong form or a surrogate gives U+FFFD and moves
// one byte, so broken text still shows every good character around it.
char32_t NextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace engine::sdl
