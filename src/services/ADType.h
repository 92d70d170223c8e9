#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// Where a rewarded ad is offered; the member name is the placement the ad
// network hears.
enum class ADType : std::int32_t {
    None = 0,
    Cash = 1,         // the cash pop-up's ad button
    LevelUp = 2,      // the level-up pop-up's ad button
    DiamondBox = 3,   // the diamond-box pop-up's ad button
    WelcomeBack = 4,  // the welcome-back pop-up's ad button
    DoubleSpeed = 5,  // the HUD's speed-boost button
};

template <>
struct EnumNames<ADType> {
    static constexpr std::string_view typeName = "ADType";
    static constexpr std::array values{
        std::pair{ADType::None, std::string_view{"None"}},
        std::pair{ADType::Cash, std::string_view{"Cash"}},
        std::pair{ADType::LevelUp, std::string_view{"LevelUp"}},
        std::pair{ADType::DiamondBox, std::string_view{"DiamondBox"}},
        std::pair{ADType::WelcomeBack, std::string_view{"WelcomeBack"}},
        std::pair{ADType::DoubleSpeed, std::string_view{"DoubleSpeed"}},
    };
};

}  // namespace island
