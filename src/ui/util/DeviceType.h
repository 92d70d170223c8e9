/*
 * Gives three screen kinds fixed integer values and a table of their names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

// Kinds of screen the layouts were drawn for.
enum class DeviceType : std::int32_t {
    Ipad = 0,
    Phone = 1,
    PhoneX = 2,
};

// Nothing derives these names from the enum, so a new kind needs its own row here.
template <>
struct EnumNames<DeviceType> {
    static constexpr std::string_view typeName = "DeviceType";
    static constexpr std::array values{
        std::pair{DeviceType::Ipad, std::string_view{"Ipad"}},
        std::pair{DeviceType::Phone, std::string_view{"Phone"}},
        std::pair{DeviceType::PhoneX, std::string_view{"PhoneX"}},
    };
};

}  // namespace island
