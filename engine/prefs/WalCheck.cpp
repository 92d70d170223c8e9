/*
 * Judges whether the "-wal" file beside an SQLite database was written for that database, by
 * reading both files directly and without opening or changing either. WalCheck::Of loads the log,
 * ReadLog walks its frames much as SQLite's own recovery would, and the outcome is compared with
 * the database header: first the page size, then the application id. Only committed frames count,
 * because those are the ones SQLite would replay.
 */
#include "engine/prefs/WalCheck.h"

#include <array>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kDbHeaderSize = 100;
constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;
constexpr std::size_t kApplicationIdOffset = 68;
constexpr std::size_t kPageSizeOffset = 16;
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;
// A save is a few kilobytes; a log far beyond this is not worth reading whole.
constexpr std::uintmax_t kLargestLogRead = 64u << 20;

std::uint32_t Big32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t Little32(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

// Returns at most `limit` bytes, and fewer if the read stops early, so callers must check the size
// before using an offset. nullopt means the path is not a regular file, or its size or contents
// could not be reached.
std::optional<std::vector<unsigned char>> ReadPrefix(const fs::path& file, std::uintmax_t limit) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec))
        return std::nullopt;
    const auto size = fs::file_size(file, ec);
    if (ec)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::min(size, limit)));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The log's running checksum: pairs of 32-bit words in the byte order the
// magic number names.
struct Checksum {
    bool bigEndian;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    void Add(const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i + 8 <= n; i += 8) {
            const std::uint32_t a = bigEndian ? Big32(p + i) : Little32(p + i);
            const std::uint32_t b = bigEndian ? Big32(p + i + 4) : Little32(p + i + 4);
            // The order matters: s1 takes in the s0 just updated. Starting from zero, the words 1
            // and 2 give s0 = 1 and s1 = 3; the same pair again gives 5 and 10. Overflow wraps
            // modulo 2^32, as the format expects.
            s0 += a + s1;
            s1 += b + s0;
        }
    }
};

// The last committed image of page 1 in the log, if any; nullopt when the
// log holds no valid frame at all.
struct LogContent {
    std::uint32_t pageSize = 0;
    int committedFrames = 0;
    std::optional<std::uint32_t> pageOneApplicationId;
};

// nullopt means the log header is short or invalid; a good header with no complete transaction
// gives committedFrames 0 instead.
std::optional<LogContent> ReadLog(const std::vector<unsigned char>& wal) {
    if (wal.size() < kWalHeaderSize)
        return std::nullopt;
    const std::uint32_t magic = Big32(wal.data());
    if (magic != kWalMagicLittle && magic != kWalMagicBig)
        return std::nullopt;
    LogContent content;
    content.pageSize = Big32(wal.data() + 8);
    // The mask test admits powers of two only: 4096 & 4095 is 0, while 1000 & 999 is 992.
    if (content.pageSize < 512 || content.pageSize > 65536 ||
        (content.pageSize & (content.pageSize - 1)) != 0)
        return std::nullopt;
    // The same sum runs on from the header through every frame, so a frame can match only if all
    // before it did. The magic picks the byte order of the summed words; the stored sums are
    // big-endian either way.
    Checksum sum{magic == kWalMagicBig};
    sum.Add(wal.data(), 24);
    if (sum.s0 != Big32(wal.data() + 24) || sum.s1 != Big32(wal.data() + 28))
        return std::nullopt;
    const std::uint32_t salt1 = Big32(wal.data() + 16);
    const std::uint32_t salt2 = Big32(wal.data() + 20);

    std::optional<std::uint32_t> pendingPageOne;
    int pendingFrames = 0;
    const std::size_t frameSize = kFrameHeaderSize + content.pageSize;
    for (std::size_t at = kWalHeaderSize; at + frameSize <= wal.size(); at += frameSize) {
        const unsigned char* frame = wal.data() + at;
        // Frames left from before the log was restarted carry older salts and end the valid part.
        if (Big32(frame + 8) != salt1 || Big32(frame + 12) != salt2)
            break;
        // The sum covers the page number, the commit field and the page data, but not the salts or
        // the stored checksum itself.
        sum.Add(frame, 8);
        sum.Add(frame + kFrameHeaderSize, content.pageSize);
        if (sum.s0 != Big32(frame + 16) || sum.s1 != Big32(frame + 20))
            break;
        ++pendingFrames;
        if (Big32(frame) == 1)
            pendingPageOne = Big32(frame + kFrameHeaderSize + kApplicationIdOffset);
        if (Big32(frame + 4) != 0) {  // a commit frame ends a transaction
            content.committedFrames += pendingFrames;
            pendingFrames = 0;
            // A transaction without page 1 keeps the id from an earlier one. Frames after the last
            // commit stay pending and are dropped.
            if (pendingPageOne)
                content.pageOneApplicationId = pendingPageOne;
            pendingPageOne.reset();
        }
    }
    return content;
}

}  // namespace

std::uint32_t WalCheck::ApplicationIdOf(const fs::path& database) {
    // A missing or short file yields 0, the same as a database with no id set.
    auto header = ReadPrefix(database, kDbHeaderSize);
    if (!header || header->size() < kDbHeaderSize)
        return 0;
    return Big32(header->data() + kApplicationIdOffset);
}

WalCheck WalCheck::Of(const fs::path& database) {
    const fs::path walFile = database.string() + "-wal";
    auto wal = ReadPrefix(walFile, kLargestLogRead);
    if (!wal || wal->empty())
        return {};
    auto log = ReadLog(*wal);
    if (!log || log->committedFrames == 0)
        return {Verdict::Belongs, {}};  // nothing SQLite would replay

    auto header = ReadPrefix(database, kDbHeaderSize);
    if (!header || header->size() < kDbHeaderSize)
        return {Verdict::Belongs, {}};  // judged with the database file itself
    // The header holds the page size in two big-endian bytes, so 0x10 0x00 is 4096. 65536 does not
    // fit and is stored as 1.
    std::uint32_t dbPageSize =
        (std::uint32_t{(*header)[kPageSizeOffset]} << 8) | (*header)[kPageSizeOffset + 1];
    if (dbPageSize == 1)
        dbPageSize = 65536;
    if (dbPageSize != log->pageSize) {
        return {Verdict::Foreign, fmt::format("the log's pages are {} bytes, the database's {}",
                                              log->pageSize, dbPageSize)};
    }
    const std::uint32_t dbId = Big32(header->data() + kApplicationIdOffset);
    if (dbId == 0)
        return {Verdict::Belongs, {}};  // a file from before stores had an id
    // Each commit of a store rewrites its id and so puts page 1 in the log; committed frames
    // without that page came from elsewhere.
    if (!log->pageOneApplicationId) {
        return {Verdict::Foreign,
                fmt::format("the log does not carry the header of store {:08x}", dbId)};
    }
    if (*log->pageOneApplicationId != dbId) {
        return {Verdict::Foreign, fmt::format("the log belongs to store {:08x}, the file is {:08x}",
                                              *log->pageOneApplicationId, dbId)};
    }
    return {Verdict::Belongs, {}};
}

}  // namespace engine
