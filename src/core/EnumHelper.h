#pragma once

#include <array>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace island {

// Names of an enumeration's members, in declaration order. Each game
// enumeration specialises this next to its declaration:
//   template <> struct EnumNames<GameState> {
//       static constexpr std::string_view typeName = "GameState";
//       static constexpr std::array values{std::pair{GameState::None, std::string_view{"None"}},
//       ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
    EnumNames<E>::typeName;
};

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        if (std::tolower(ca) != std::tolower(cb))
            return false;
    }
    return true;
}

template <NamedEnum E>
class EnumHelper {
  public:
    // Every value in declaration order.
    static constexpr const auto& Iterator() { return EnumNames<E>::values; }
    static constexpr std::size_t Length() { return EnumNames<E>::values.size(); }
    static constexpr std::string_view TypeName() { return EnumNames<E>::typeName; }

    // The member's name, or empty for a value that names no member.
    static constexpr std::string_view Name(E value) {
        for (const auto& [v, n] : EnumNames<E>::values) {
            if (v == value)
                return n;
        }
        return {};
    }

    // Text form: the member's name, or the number for an undefined value.
    static std::string ToString(E value) {
        auto n = Name(value);
        if (!n.empty())
            return std::string(n);
        return std::to_string(static_cast<std::underlying_type_t<E>>(value));
    }

    static bool IsDefined(E value) { return !Name(value).empty(); }

    static std::optional<E> Parse(std::string_view name, bool ignoreCase) {
        for (const auto& [v, n] : EnumNames<E>::values) {
            if (ignoreCase ? EqualsIgnoreCase(n, name) : n == name)
                return v;
        }
        return std::nullopt;
    }
};

}  // namespace island
