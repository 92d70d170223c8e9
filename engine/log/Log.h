#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

// The most recent log lines, oldest first. A ring of fixed size whose lines
// keep their room when overwritten: logging allocates nothing in a running
// game (a line longer than any before it in its place aside).
class LogTail {
  public:
    explicit LogTail(std::size_t limit);

    class Iterator {
      public:
        const LogRecord& operator*() const { return (*tail)[i]; }
        const LogRecord* operator->() const { return &(*tail)[i]; }
        Iterator& operator++() {
            ++i;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i == other.i; }

      private:
        friend class LogTail;
        Iterator(const LogTail* t, std::size_t index) : tail(t), i(index) {}
        const LogTail* tail;
        std::size_t i;
    };

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The i-th line from the oldest.
    const LogRecord& operator[](std::size_t i) const { return slots[(head + i) % slots.size()]; }
    const LogRecord& front() const { return (*this)[0]; }
    const LogRecord& back() const { return (*this)[count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count}; }

    // Adds a line, dropping the oldest once full.
    void Push(LogLevel level, std::string_view text);
    void Clear();

  private:
    std::vector<LogRecord> slots;
    std::size_t head = 0;  // the oldest line's place
    std::size_t count = 0;
};

// The engine's log: plain, warning and error lines. Lines go to stderr, to a
// log file in the data folder once one is attached, and to an in-memory sink
// that keeps per-level counts and the most recent lines for tests and reports.
class Log {
  public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);

    // Formatted lines. The text is formatted on the stack, so a line of a
    // few hundred bytes costs the heap nothing.
    template <class... A>
    static void InfoF(fmt::format_string<A...> f, A&&... a) {
        Formatted(&Info, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void WarningF(fmt::format_string<A...> f, A&&... a) {
        Formatted(&Warning, f, std::forward<A>(a)...);
    }
    template <class... A>
    static void ErrorF(fmt::format_string<A...> f, A&&... a) {
        Formatted(&Error, f, std::forward<A>(a)...);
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
    static const LogTail& Recent();  // oldest first, the last 512
    static bool Contains(LogLevel level, std::string_view fragment);
    static void ClearMemory();

  private:
    // Kept small in the callers: the arguments are passed erased and the
    // line is formatted in one place.
    template <class... A>
    static void Formatted(void (*line)(std::string_view), fmt::format_string<A...> f, A&&... a) {
        FormatLine(line, f, fmt::make_format_args(a...));
    }
    static void FormatLine(void (*line)(std::string_view), fmt::string_view f,
                           fmt::format_args args);
};

}  // namespace engine
