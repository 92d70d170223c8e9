#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/DateTime.h"

namespace island {

// How values without a slot of their own are kept as text in the store.
// Doubles: the shortest decimal text that reads back to the very same value
// ("1234", "0.1", "1e+300"), independent of the device's regional settings.
std::string EncodeDouble(double value);
std::optional<double> DecodeDouble(std::string_view text);
// Date-times: local "YYYY-MM-DD HH:MM:SS", whole seconds; read back leniently;
// an empty or unreadable text counts as absent.
std::string EncodeDateTime(engine::DateTime value);
std::optional<engine::DateTime> DecodeDateTime(std::string_view text);

}  // namespace island
