#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// The player's four resources. The member names double as the sprite names of
// the resource icons.
enum class EnumResType : std::int32_t {
    Wood = 0,
    Stone = 1,
    Sand = 2,
    Diamond = 3,
};

template <>
struct EnumNames<EnumResType> {
    static constexpr std::string_view typeName = "EnumResType";
    static constexpr std::array values{
        std::pair{EnumResType::Wood, std::string_view{"Wood"}},
        std::pair{EnumResType::Stone, std::string_view{"Stone"}},
        std::pair{EnumResType::Sand, std::string_view{"Sand"}},
        std::pair{EnumResType::Diamond, std::string_view{"Diamond"}},
    };
};

}  // namespace island
