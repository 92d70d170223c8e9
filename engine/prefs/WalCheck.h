#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Whether the write-ahead log next to a database file is that file's own.
// SQLite replays any valid log it finds beside a database, so a log left by
// another store (a save copied back over a newer one, say) would be written
// into the player's save. The store binds its log to its file through the
// application id in the database header: every commit rewrites the header
// page, so the log of a store always carries that page with the store's id.
struct WalCheck {
    enum class Verdict {
        None,     // no log, or an empty one
        Belongs,  // nothing says it is another file's
        Foreign,  // written for another database: keep it away from this one
    };
    Verdict verdict = Verdict::None;
    std::string reason;  // why it is foreign

    // Reads the header of `database` (if any) and its "-wal" companion; reads
    // only, never changes either file.
    static WalCheck Of(const std::filesystem::path& database);

    // The application id in a database file's header; 0 when the file is
    // absent or too short to have one.
    static std::uint32_t ApplicationIdOf(const std::filesystem::path& database);
};

}  // namespace engine
