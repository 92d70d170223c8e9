#include "engine/runtime/BootClock.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace engine {
namespace {

bool firstFrameMarked = false;
long long framesMarked = 0;

// ISLAND_BOOT_FRAME: the frame whose moment is reported (1, the first,
// when unset or not a count).
long long ReportedFrame() {
    const char* text = std::getenv("ISLAND_BOOT_FRAME");
    if (!text || !*text)
        return 1;
    char* end = nullptr;
    const long long k = std::strtoll(text, &end, 10);
    return end && *end == '\0' && k >= 1 ? k : 1;
}

std::int64_t ClockNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Field 22 of /proc/self/stat: the start time in clock ticks after boot. The
// command name (field 2) is in parentheses and may hold spaces, so fields are
// counted from its closing parenthesis.
std::optional<long long> StartTicks() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return std::nullopt;
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        if (!(fields >> field))
            return std::nullopt;
    }
    char* end = nullptr;
    const long long ticks = std::strtoll(field.c_str(), &end, 10);
    if (!end || *end != '\0' || ticks < 0)
        return std::nullopt;
    return ticks;
}

}  // namespace

std::int64_t BootClock::MonotonicNs() {
    return ClockNs(CLOCK_MONOTONIC);
}

std::optional<double> BootClock::SinceProcessStartMs() {
    const auto ticks = StartTicks();
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (!ticks || perSecond <= 0)
        return std::nullopt;
    // The start time counts from boot including time suspended: the boot clock.
    const double startMs = static_cast<double>(*ticks) * 1000.0 / static_cast<double>(perSecond);
    return static_cast<double>(ClockNs(CLOCK_BOOTTIME)) / 1e6 - startMs;
}

std::string BootClock::ReportLine(std::int64_t firstFrameNs, std::optional<double> sinceStartMs) {
    return fmt::format("{{\"firstFrameNs\": {}, \"sinceStartMs\": {}}}", firstFrameNs,
                       sinceStartMs ? fmt::format("{:.1f}", *sinceStartMs) : "null");
}

bool BootClock::FirstFrameMarked() {
    return firstFrameMarked;
}

void BootClock::MarkFirstFrame() {
    static const long long reported = ReportedFrame();
    firstFrameMarked = true;
    if (++framesMarked != reported)
        return;
    const std::int64_t now = MonotonicNs();
    const char* report = std::getenv("ISLAND_BOOT_REPORT");
    if (!report || !*report)
        return;
    // Plain stdio: this runs before any log file may be attached, and must
    // not add a line to the game's log (headless reports count them).
    if (std::FILE* out = std::fopen(report, "a")) {
        std::string line = ReportLine(now, SinceProcessStartMs()) + "\n";
        if (reported > 1)
            line = fmt::format("{{\"frame\": {}, \"frameNs\": {}", reported, now) +
                   line.substr(line.find(','));
        std::fputs(line.c_str(), out);
        std::fclose(out);
    } else {
        std::fprintf(stderr, "ISLAND_BOOT_REPORT: cannot write \"%s\"\n", report);
    }
}

}  // namespace engine
