#include "engine/runtime/DateTime.h"

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include <date/date.h>

#include "engine/runtime/Engine.h"

namespace engine {

std::string FormatDateTime(DateTime t) {
    return date::format("%Y-%m-%d %H:%M:%S", std::chrono::floor<std::chrono::seconds>(t));
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    static const char* const patterns[] = {"%Y-%m-%d %H:%M:%S", "%Y-%m-%dT%H:%M:%S",
                                           "%Y/%m/%d %H:%M:%S", "%Y-%m-%d %H:%M", "%Y-%m-%d"};
    for (const char* pattern : patterns) {
        std::istringstream in{std::string(text)};
        date::local_seconds t;
        in >> date::parse(pattern, t);
        if (!in.fail() && in.peek() == std::char_traits<char>::eof()) {
            const auto value = std::chrono::time_point_cast<std::chrono::milliseconds>(t);
            // Years 1 to 9999 only: what the text form can hold both ways.
            if (value < MinDateTime() || value > MaxDateTime())
                return std::nullopt;
            return value;
        }
    }
    return std::nullopt;
}

DateTime MaxDateTime() {
    using namespace std::chrono;
    return time_point_cast<milliseconds>(date::local_days{date::year{9999} / 12 / 31} + hours{23} +
                                         minutes{59} + seconds{59});
}

DateTime MinDateTime() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(
        date::local_days{date::year{1} / 1 / 1});
}

std::string Clock::RegionName() const {
    // LANG=en_US.UTF-8 -> "US".
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v)
            continue;
        std::string_view s(v);
        auto us = s.find('_');
        if (us == std::string_view::npos)
            continue;
        auto region = s.substr(us + 1);
        auto end = region.find_first_of(".@");
        return std::string(region.substr(0, end));
    }
    return {};
}

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    const auto day =
        date::local_days{date::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return time_point_cast<milliseconds>(day + hours{local.tm_hour} + minutes{local.tm_min} +
                                         seconds{local.tm_sec}) +
           ms;
}

DateTime SimulatedClock::Now() const {
    const Engine* e = Engine::TryCurrent();
    const double t = e ? const_cast<Engine*>(e)->GetTime().realtimeSinceStartup : 0.0;
    return start + offset + std::chrono::milliseconds(static_cast<long long>(t * 1000.0));
}

}  // namespace engine
