#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

// The engine's log: plain, warning and error lines. Lines go to stderr, to a
// log file in the data folder once one is attached, and to an in-memory sink
// that keeps per-level counts and the most recent lines for tests and reports.
class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Info(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Warning(fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Error(fmt::format(f, std::forward<A>(a)...));
    }

    // Adds a file sink writing to `path` (created or appended).
    static bool AttachFile(const std::filesystem::path& path);
    static void DetachFile();
    // Silences stderr (benchmarks, fuzzing); the memory sink still records.
    static void SetStderrEnabled(bool enabled);

    // A value quoted in a log line, cut to `limit` bytes (with the full
    // length said) so a huge stored text cannot flood the log. Cuts at a
    // UTF-8 character boundary.
    static std::string Excerpt(std::string_view text, std::size_t limit = 80);

    // In-memory sink.
    static std::size_t Count(LogLevel level);
    static const std::deque<LogRecord>& Recent();  // oldest first, bounded
    static bool Contains(LogLevel level, std::string_view fragment);
    static void ClearMemory();
};

}  // namespace engine
