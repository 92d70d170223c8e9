#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// Where a float is in its life: drifting in, waiting at the shore, claimed
// by a worker, carried home, delivered (or, for a diamond box, tapped).
enum class EnumResObjState : std::int32_t {
    Move = 0,
    CanCollect = 1,
    ToCollect = 2,
    Collecting = 3,
    Collected = 4,
};

template <>
struct EnumNames<EnumResObjState> {
    static constexpr std::string_view typeName = "EnumResObjState";
    static constexpr std::array values{
        std::pair{EnumResObjState::Move, std::string_view{"Move"}},
        std::pair{EnumResObjState::CanCollect, std::string_view{"CanCollect"}},
        std::pair{EnumResObjState::ToCollect, std::string_view{"ToCollect"}},
        std::pair{EnumResObjState::Collecting, std::string_view{"Collecting"}},
        std::pair{EnumResObjState::Collected, std::string_view{"Collected"}},
    };
};

}  // namespace island
