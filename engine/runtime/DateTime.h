#pragma once

#include <chrono>

#include <date/date.h>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local date and time of the device, without a zone, to the millisecond.
using DateTime = date::local_time<std::chrono::milliseconds>;

// "YYYY-MM-DD HH:MM:SS" (whole seconds, no zone).
std::string FormatDateTime(DateTime t);
// Lenient: accepts "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS", "YYYY/MM/DD HH:MM:SS",
// a date alone (midnight), surrounding spaces. Anything else, and any time
// outside the years 1 to 9999, is nullopt.
std::optional<DateTime> ParseDateTime(std::string_view text);
// The latest date-time the game represents (9999-12-31 23:59:59).
DateTime MaxDateTime();
DateTime MinDateTime();

// The region part of a locale name: "en_US.UTF-8" -> "US", "zh-Hans-CN" ->
// "CN", "es_419" -> "419"; "" for "C", "POSIX" or a bare language.
std::string RegionOfLocale(std::string_view locale);

// Source of the device's local date and time; replaceable for tests and
// simulation.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
    // The code of the device's current region ("US"), empty when unknown.
    // Here: the locale of the environment that names the messages' language
    // (LC_ALL, then LC_MESSAGES, then LANG; the first one set decides).
    virtual std::string RegionName() const;
};

// The machine's own local time.
class SystemClock final : public Clock {
  public:
    DateTime Now() const override;
};

// Starts at a given date-time and follows the engine's unscaled time, so a
// simulated run sees the days pass at simulation speed.
class SimulatedClock final : public Clock {
  public:
    explicit SimulatedClock(DateTime start) : start(start) {}
    DateTime Now() const override;
    void Advance(std::chrono::milliseconds by) { offset += by; }  // a jump, e.g. a night away

  private:
    DateTime start;
    std::chrono::milliseconds offset{0};
};

}  // namespace engine
