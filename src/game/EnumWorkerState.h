#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// What a worker is doing: resting on its tile, walking back to rest,
// fetching a claimed float, towing it home.
enum class EnumWorkerState : std::int32_t {
    Sleeping = 0,
    GoSleep = 1,
    GoCollect = 2,
    CollectBack = 3,
};

template <>
struct EnumNames<EnumWorkerState> {
    static constexpr std::string_view typeName = "EnumWorkerState";
    static constexpr std::array values{
        std::pair{EnumWorkerState::Sleeping, std::string_view{"Sleeping"}},
        std::pair{EnumWorkerState::GoSleep, std::string_view{"GoSleep"}},
        std::pair{EnumWorkerState::GoCollect, std::string_view{"GoCollect"}},
        std::pair{EnumWorkerState::CollectBack, std::string_view{"CollectBack"}},
    };
};

}  // namespace island
