#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// Kinds of build object on the island. Sand is a land tile; the others are
// built on land.
enum class EnumBuildType : std::int32_t {
    Sand = 0,
    Arbor,
    Crops,
    Bonfire,
    Tree,
    Bridge,
    Building,
};

template <>
struct EnumNames<EnumBuildType> {
    static constexpr std::string_view typeName = "EnumBuildType";
    static constexpr std::array values{
        std::pair{EnumBuildType::Sand, std::string_view{"Sand"}},
        std::pair{EnumBuildType::Arbor, std::string_view{"Arbor"}},
        std::pair{EnumBuildType::Crops, std::string_view{"Crops"}},
        std::pair{EnumBuildType::Bonfire, std::string_view{"Bonfire"}},
        std::pair{EnumBuildType::Tree, std::string_view{"Tree"}},
        std::pair{EnumBuildType::Bridge, std::string_view{"Bridge"}},
        std::pair{EnumBuildType::Building, std::string_view{"Building"}},
    };
};

}  // namespace island
