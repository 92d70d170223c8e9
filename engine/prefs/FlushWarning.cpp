/*
 * Logs the first report at once, counts those that follow within the period, and adds that count
 * to the next one logged.
 */
#include "engine/prefs/FlushWarning.h"

#include <fmt/format.h>

#include "engine/log/Log.h"

namespace engine {

bool FlushWarning::Report(std::string_view text) {
    const auto t = now();
    if (last && t - *last < kPeriod) {
        ++held;
        return false;
    }
    if (held > 0) {
        Log::ErrorF("{} ({} more failed flushes since the last report)", text, held);
    } else {
        Log::Error(text);
    }
    // Held reports leave this alone, so steady failures cannot postpone the next message.
    last = t;
    held = 0;
    return true;
}

}  // namespace engine
