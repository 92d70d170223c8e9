/*
 * Defines the game's states with fixed numeric values and pairs each with its text, the table that
 * EnumHelper is specialised on through EnumNames. A new state needs an entry in values as well as
 * an enumerator.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"

namespace island {

enum class GameState : std::int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

template <>
struct EnumNames<GameState> {
    static constexpr std::string_view typeName = "GameState";
    static constexpr std::array values{
        std::pair{GameState::None, std::string_view{"None"}},
        std::pair{GameState::Loading, std::string_view{"Loading"}},
        std::pair{GameState::Main, std::string_view{"Main"}},
        std::pair{GameState::Battle, std::string_view{"Battle"}},
        std::pair{GameState::GameOver, std::string_view{"GameOver"}},
    };
};

}  // namespace island
