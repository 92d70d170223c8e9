/*
 * Sends each line through one spdlog logger to an in-memory sink, to stderr and, once attached, to
 * a file. The logger and its sinks live in a single state object built on first use; counting,
 * searching and clearing go straight to the memory sink. That sink keeps its lines in a ring that
 * overwrites the oldest when full. The sinks take no locks, so calls from different threads must
 * not overlap.
 */
#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

constexpr std::size_t kRecentLimit = 512;
constexpr std::size_t kLineRoom = 128;  // bytes each kept line holds before it grows

// Keeps counts and a bounded tail of lines; read by tests and the state report.
class MemorySink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    std::array<std::size_t, 3> counts{};
    LogTail recent{kRecentLimit};

  protected:
    // Critical lines count as errors, and whatever is below a warning counts as info. The level
    // doubles as the index into counts, so the order of LogLevel matters. The payload is the bare
    // text, without the time and level a pattern adds.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogLevel level = msg.level >= spdlog::level::err    ? LogLevel::Error
                         : msg.level == spdlog::level::warn ? LogLevel::Warning
                                                            : LogLevel::Info;
        ++counts[static_cast<std::size_t>(level)];
        recent.Push(level, std::string_view(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

// Keeps its own pointers to the sinks beside the logger's, so that each can be read, silenced or
// removed later.
struct LogState {
    std::shared_ptr<MemorySink> memory = std::make_shared<MemorySink>();
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> err =
        std::make_shared<spdlog::sinks::stderr_color_sink_st>();
    std::shared_ptr<spdlog::sinks::basic_file_sink_st> file;
    std::shared_ptr<spdlog::logger> logger;

    LogState() {
        err->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        logger = std::make_shared<spdlog::logger>("island", spdlog::sinks_init_list{memory, err});
        logger->set_level(spdlog::level::info);
        // Info lines may stay buffered until a warning, an error or a flush on detach.
        logger->flush_on(spdlog::level::warn);
    }
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

// The text is passed as an argument, not as the format, so braces in it are printed as they stand.
void Log::Info(std::string_view text) {
    State().logger->info("{}", text);
}
void Log::Warning(std::string_view text) {
    State().logger->warn("{}", text);
}
void Log::Error(std::string_view text) {
    State().logger->error("{}", text);
}

bool Log::AttachFile(const std::filesystem::path& path) {
    auto& s = State();
    // At most one file is attached at a time; if the new one fails, the old one stays detached.
    DetachFile();
    // Opened without blocking first: a FIFO with no reader would hold the
    // game forever in the open that follows, and a device or folder is no
    // place for a log.
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat st {};
    const bool regular = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Saved before close can change errno; it is used only when open itself failed.
    const int openError = errno;
    if (fd >= 0)
        close(fd);
    if (!regular) {
        // ENXIO is what a FIFO without a reader gives here, so it gets the same message as a file
        // of the wrong type.
        Error(fmt::format("cannot open log file {}: {}; the log goes to stderr only", path.string(),
                          fd >= 0 || openError == ENXIO
                              ? "it is not a regular file (a pipe, device or folder)"
                              : std::strerror(openError)));
        return false;
    }
    try {
        // False means append: earlier contents are kept.
        s.file = std::make_shared<spdlog::sinks::basic_file_sink_st>(path.string(), false);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.logger->sinks().push_back(s.file);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        Error(fmt::format("cannot open log file {}: {}", path.string(), e.what()));
        return false;
    }
}

void Log::DetachFile() {
    auto& s = State();
    if (!s.file)
        return;
    s.file->flush();
    auto& sinks = s.logger->sinks();
    // The logger and the state share the sink, so both must let go of it before the file closes.
    std::erase(sinks, s.file);
    s.file.reset();
}

void Log::SetStderrEnabled(bool enabled) {
    State().err->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

std::string Log::Excerpt(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t cut = limit;
    // Steps back while the first byte to be dropped continues a character. For "aé" (3 bytes) and
    // limit 2, byte 2 is a continuation, so the cut moves to 1 and leaves "a... (3 bytes)".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

std::size_t Log::Count(LogLevel level) {
    return State().memory->counts[static_cast<std::size_t>(level)];
}

// At least one slot, as the ring's index arithmetic divides by the number of slots.
LogTail::LogTail(std::size_t limit) : slots(std::max<std::size_t>(limit, 1)) {
    for (LogRecord& r : slots)
        r.text.reserve(kLineRoom);
}

void LogTail::Push(LogLevel level, std::string_view text) {
    // When full, this is the oldest line's place: with 3 slots, head 1 and count 3, it is 4 % 3 =
    // 1, and head moves on to 2.
    std::size_t at = (head + count) % slots.size();
    if (count == slots.size())
        head = (head + 1) % slots.size();
    else
        ++count;
    slots[at].level = level;
    slots[at].text.assign(text);
}

void LogTail::Clear() {
    // The slots keep their text and room; a count of zero hides them.
    head = count = 0;
}

void Log::FormatLine(void (*line)(std::string_view), fmt::string_view f, fmt::format_args args) {
    fmt::memory_buffer text;  // on the stack for a line of a few hundred bytes
    fmt::vformat_to(std::back_inserter(text), f, args);
    line(std::string_view(text.data(), text.size()));
}

const LogTail& Log::Recent() {
    return State().memory->recent;
}

// Searches only the lines still in the ring, so a line that was counted may no longer be found.
bool Log::Contains(LogLevel level, std::string_view fragment) {
    for (const auto& r : State().memory->recent) {
        if (r.level == level && r.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

void Log::ClearMemory() {
    auto& m = *State().memory;
    m.counts = {};
    m.recent.Clear();
}

}  // namespace engine
