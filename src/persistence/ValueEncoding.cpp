/*
 * Turns doubles and date-times into text for the string slots and back, giving nullopt for text
 * that cannot be read.
 */
#include "persistence/ValueEncoding.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace island {

std::string EncodeDouble(double value) {
    // Gives the shortest text that reads back as the same double, so 0.1 is stored as "0.1".
    return fmt::format("{}", value);
}

std::optional<double> DecodeDouble(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // std::from_chars takes no leading plus sign, so "+1.5" is cut to "1.5" first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12abc" stops after "12" and is refused, as is "1e999",
    // which is out of range.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string EncodeDateTime(engine::DateTime value) {
    return engine::FormatDateTime(value);
}

std::optional<engine::DateTime> DecodeDateTime(std::string_view text) {
    return engine::ParseDateTime(text);
}

}  // namespace island
