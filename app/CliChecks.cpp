/*
 * Turns command-line text into a usable value or a message for the user, and finds where the
 * program and its resources are. The number checks parse with from_chars, which ignores the
 * locale, and an empty string means success, so callers test for emptiness. ExecutablePath gives a
 * path that FindResourceRoot can take to look for resources beside the program.
 */
#include "CliChecks.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>

namespace island::app {
namespace fs = std::filesystem;

namespace {

// The whole text must be the number: "5s", " 5" and "+5" give nothing, as does a value too large
// for a double. "inf" and "nan" do parse, so callers have to rule them out.
std::optional<double> Number(const std::string& text) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || at != end)
        return std::nullopt;
    return v;
}

// Ten years of simulated time: far beyond any test or balance run.
constexpr double kLongestRun = 10.0 * 365 * 24 * 3600;

}  // namespace

std::string CheckSeconds(const std::string& text) {
    const auto v = Number(text);
    if (!v || !std::isfinite(*v))
        return fmt::format("\"{}\" is not a number of seconds", text);
    if (*v < 0 || *v > kLongestRun)
        return fmt::format("{} is outside 0 to {} seconds", text, kLongestRun);
    return {};
}

std::string CheckPositiveSeconds(const std::string& text) {
    if (auto error = CheckSeconds(text); !error.empty())
        return error;
    // CheckSeconds has already parsed this text, so Number holds a value here and only zero is
    // left to refuse.
    if (*Number(text) <= 0)
        return fmt::format("{} is not more than 0 seconds", text);
    return {};
}

std::string CheckFps(const std::string& text) {
    const auto v = Number(text);
    if (!v || !std::isfinite(*v) || *v < 1 || *v > 1000)
        return fmt::format("\"{}\" is not a frame rate from 1 to 1000", text);
    return {};
}

std::string CheckSeed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    // Parsing into an unsigned type refuses a minus sign, and 18446744073709551616, one past the
    // maximum, fails as out of range instead of wrapping.
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || at != end)
        return fmt::format("\"{}\" is not a whole number from 0 to {}", text,
                           std::numeric_limits<std::uint64_t>::max());
    return {};
}

std::optional<engine::DateTime> ParseStartTime(std::string_view text) {
    // The lenient reader also takes a date alone; a start time needs its time.
    if (text.find(':') == std::string_view::npos)
        return std::nullopt;
    return engine::ParseDateTime(text);
}

std::string CheckStartTime(const std::string& text) {
    if (!ParseStartTime(text))
        return fmt::format(
            "\"{}\" is not a date and time like \"2026-12-22 12:00:00\" (years 1 to 9999)", text);
    return {};
}

std::string UnknownCommand(const char* argv1) {
    static constexpr std::string_view kChoices = "play, sim or screenshot";
    if (!argv1)
        return fmt::format("island: say what to run: {} (island --help says more)", kChoices);
    const std::string_view word = argv1;
    // Empty words and anything starting with '-' also pass without a message. The match is exact,
    // so "Play" is refused.
    if (word.empty() || word.front() == '-' || word == "play" || word == "sim" ||
        word == "screenshot")
        return {};
    return fmt::format("island: there is no command \"{}\"; choose {} (island --help says more)",
                       word, kChoices);
}

std::optional<fs::path> FindResourceRoot(const char* environment, const fs::path& executable,
                                         const fs::path& sourceTree, std::string& error) {
    std::error_code ec;
    // An empty variable counts as unset. A set one decides alone: if it names no folder, the
    // search ends with an error instead of quietly using other resources.
    if (environment && *environment) {
        if (fs::is_directory(environment, ec))
            return fs::path(environment);
        error = fmt::format(
            "ISLAND_RESOURCE_DIR is \"{}\", which is not a folder; point it at the game's "
            "resources folder or unset it",
            environment);
        return std::nullopt;
    }
    // For /usr/bin/island the places tried are /usr/share/island/resources, then
    // /usr/bin/resources. A bare file name has no parent, and the emptiness test below keeps these
    // from being looked up relative to the current directory.
    const fs::path exeDir = executable.parent_path();
    for (const fs::path& p :
         {exeDir.parent_path() / "share" / "island" / "resources", exeDir / "resources"}) {
        if (!exeDir.empty() && fs::is_directory(p, ec))
            return p;
    }
    if (fs::is_directory(sourceTree, ec))
        return sourceTree;
    error = fmt::format(
        "the game's resources are not beside {} (looked in ../share/island/resources and "
        "resources); reinstall, or set ISLAND_RESOURCE_DIR to the resources folder",
        executable.string());
    return std::nullopt;
}

fs::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    // Where /proc is absent this sets ec instead of throwing, and argv0 is used below.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self;
    return fs::weakly_canonical(fs::absolute(argv0 ? argv0 : "", ec), ec);
}

}  // namespace island::app
