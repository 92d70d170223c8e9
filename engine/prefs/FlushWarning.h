#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {

// Tells the player's log that progress is not being saved, at every failed
// flush but at most once a minute, so a session that cannot save says so
// without burying the log under the same line thirty times a minute.
class FlushWarning {
  public:
    using SteadyClock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kPeriod{60};

    explicit FlushWarning(std::function<SteadyClock::time_point()> now = SteadyClock::now)
        : now(std::move(now)) {}

    // Logs `text` as an error unless the last one went out less than a
    // minute ago. True when it was logged.
    bool Report(std::string_view text);
    // How many reports were held back since the last one logged.
    int Held() const { return held; }

  private:
    std::function<SteadyClock::time_point()> now;
    std::optional<SteadyClock::time_point> last;
    int held = 0;
};

}  // namespace engine
