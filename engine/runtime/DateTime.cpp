/*
 * Converts wall-clock times to and from text, works out a region from locale names, and supplies
 * the current time from the system or from the engine's running time. Times carry milliseconds but
 * no time zone, and the text stops at whole seconds, so formatting and parsing a time again drops
 * its milliseconds.
 */
#include "engine/runtime/DateTime.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include <date/date.h>

#include "engine/runtime/Engine.h"

namespace engine {

std::string FormatDateTime(DateTime t) {
    // Floored first because %S would print a fraction for a millisecond time. Half a second before
    // 1970 gives 23:59:59, not 00:00:00.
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
        // A pattern counts only if it uses up the whole text. "2024-05-01 10:20" fails the first
        // three and matches the fourth; with trailing words it matches none.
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

// For "zh_Hant_TW.UTF-8" the encoding is cut off, "Hant" is passed over as a script and "TW" is
// returned; "es-419" gives "419". A name without a region, such as "C", gives an empty string.
std::string RegionOfLocale(std::string_view locale) {
    // language[_-]Script[_-]REGION[.encoding][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::size_t start = locale.find_first_of("_-");
    while (start != std::string_view::npos) {
        const std::size_t end = locale.find_first_of("_-", start + 1);
        std::string_view part = locale.substr(
            start + 1, end == std::string_view::npos ? std::string_view::npos : end - start - 1);
        const bool letters = std::all_of(part.begin(), part.end(), [](char c) {
            return std::isalpha(static_cast<unsigned char>(c)) != 0;
        });
        const bool digits = std::all_of(part.begin(), part.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) != 0;
        });
        if (part.size() == 2 && letters) {
            std::string region(part);
            for (char& c : region)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return region;
        }
        if (part.size() == 3 && digits)
            return std::string(part);
        if (part.size() != 4 || !letters)
            break;  // only a script may come before the region
        start = end;
    }
    return {};
}

std::string Clock::RegionName() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides, even when it holds no region:
        // LC_ALL=C gives an empty result whatever LANG says.
        if (value != nullptr && *value != '\0')
            return RegionOfLocale(value);
    }
    return {};
}

DateTime SystemClock::Now() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // std::tm has no fraction of a second, so the milliseconds come from the original time point
    // and are added back below.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()) % 1000;
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    const auto day =
        date::local_days{date::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    return time_point_cast<milliseconds>(day + hours{local.tm_hour} + minutes{local.tm_min} +
                                         seconds{local.tm_sec}) +
           ms;
}

DateTime SimulatedClock::Now() const {
    const Engine* e = Engine::TryCurrent();
    // Without a current engine the elapsed time is 0 and the clock stands at start + offset. At
    // 1.5 seconds it reads 1500 ms later; fractions of a millisecond are cut off.
    const double t = e ? const_cast<Engine*>(e)->GetTime().realtimeSinceStartup : 0.0;
    return start + offset + std::chrono::milliseconds(static_cast<long long>(t * 1000.0));
}

}  // namespace engine
