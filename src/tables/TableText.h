#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace island {

// Text helpers of the table loader: white space, splitting, and the number
// forms the tables accept. None of them depends on the C locale.
class TableText {
  public:
    // White space is ASCII's (space, tab, LF, VT, FF, CR) and Unicode's other
    // white-space characters written as UTF-8 (no-break space, the ideographic
    // space, ...). Bytes that are not valid UTF-8 are never white space.
    static std::string_view Trim(std::string_view text);
    static bool IsBlank(std::string_view text) { return Trim(text).empty(); }

    // Every piece between separators, empty pieces included ("a;;b;" -> a, "", b, "").
    static std::vector<std::string_view> Split(std::string_view text, char separator);
    // Pieces between separators, empty pieces dropped.
    static std::vector<std::string_view> SplitDropEmpty(std::string_view text, char separator);

    static std::string ToLower(std::string_view text);

    // Whole-number form: optional white space, an optional '+' or '-', one or
    // more decimal digits, optional white space. Anything else ("1.5", "1e3",
    // "0x10", "1,000") or a value outside T's range gives nullopt.
    template <std::integral T>
    static std::optional<T> ParseInteger(std::string_view text) {
        const auto s = NumberBody(text);
        if (!s)
            return std::nullopt;
        T value{};
        const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), value, 10);
        if (ec != std::errc{} || end != s->data() + s->size())
            return std::nullopt;
        return value;
    }

    // Decimal form: optional white space and sign, digits with an optional
    // '.' fraction and an optional exponent ("2", "-0.5", ".5", "1e3"). The
    // point is always '.', whatever the locale. Infinity, NaN, hexadecimal
    // and values outside T's range give nullopt.
    template <std::floating_point T>
    static std::optional<T> ParseDecimal(std::string_view text) {
        const auto s = NumberBody(text);
        if (!s)
            return std::nullopt;
        T value{};
        const auto [end, ec] =
            std::from_chars(s->data(), s->data() + s->size(), value, std::chars_format::general);
        if (ec != std::errc{} || end != s->data() + s->size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // "true" or "false" in any letter case, surrounding white space allowed.
    static std::optional<bool> ParseBool(std::string_view text);

  private:
    // The text without surrounding white space and without one leading '+'
    // (from_chars takes only '-'); nullopt when nothing or a second sign is left.
    static std::optional<std::string_view> NumberBody(std::string_view text) {
        std::string_view s = Trim(text);
        if (!s.empty() && s.front() == '+') {
            s.remove_prefix(1);
            if (!s.empty() && (s.front() == '+' || s.front() == '-'))
                return std::nullopt;
        }
        if (s.empty())
            return std::nullopt;
        return s;
    }
};

}  // namespace island
