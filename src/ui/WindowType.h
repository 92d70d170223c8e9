#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// The layer a window lives on; each has its own canvas under the UI root,
// drawn in this order (System on top).
enum class WindowType : std::int32_t {
    Normal = 0,
    Modal = 1,
    Tips = 2,
    System = 3,
};

// How a window comes in when it opens and goes when it closes.
enum class OpenAnimType : std::int32_t {
    None = 0,
    Position = 1,       // slides between its off-screen and open positions
    Scale = 2,          // grows from nothing / shrinks to nothing
    Alpha = 3,          // fades in / out
    ScaleAndAlpha = 4,  // both at once
    Custom = 5,         // reserved: plays nothing and logs that it is missing
};

template <>
struct EnumNames<WindowType> {
    static constexpr std::string_view typeName = "WindowType";
    static constexpr std::array values{
        std::pair{WindowType::Normal, std::string_view{"Normal"}},
        std::pair{WindowType::Modal, std::string_view{"Modal"}},
        std::pair{WindowType::Tips, std::string_view{"Tips"}},
        std::pair{WindowType::System, std::string_view{"System"}},
    };
};

template <>
struct EnumNames<OpenAnimType> {
    static constexpr std::string_view typeName = "OpenAnimType";
    static constexpr std::array values{
        std::pair{OpenAnimType::None, std::string_view{"None"}},
        std::pair{OpenAnimType::Position, std::string_view{"Position"}},
        std::pair{OpenAnimType::Scale, std::string_view{"Scale"}},
        std::pair{OpenAnimType::Alpha, std::string_view{"Alpha"}},
        std::pair{OpenAnimType::ScaleAndAlpha, std::string_view{"ScaleAndAlpha"}},
        std::pair{OpenAnimType::Custom, std::string_view{"Custom"}},
    };
};

}  // namespace island
