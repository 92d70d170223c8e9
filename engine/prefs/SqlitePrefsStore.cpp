#include "engine/prefs/SqlitePrefsStore.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <span>
#include <system_error>
#include <variant>

#include <fmt/chrono.h>
#include <sqlite3.h>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/WalCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with: INTEGER is the int slot, REAL the float
// slot, TEXT the string slot, and NULL a float that is not a number (SQLite
// stores a bound NaN as NULL).
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, value) WITHOUT ROWID;";

// Files SQLite keeps next to a database; they belong to it and move with it.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Resets a cached statement when a call is done with it, so it holds no read
// snapshot and no pointer into the caller's strings.
class ResetOnExit {
  public:
    explicit ResetOnExit(sqlite3_stmt* s) : statement(s) {}
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

  private:
    sqlite3_stmt* statement;
};

// Binds text without copying; "" rather than a null pointer, which SQLite
// would bind as NULL.
int BindText(sqlite3_stmt* s, int index, std::string_view text) {
    return sqlite3_bind_text64(s, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

std::string FileWithSuffix(const fs::path& file, std::string_view suffix) {
    return file.string() + std::string(suffix);
}

// ---------------------------------------------------------------------------
// Opening: what a file at the path turned out to be.

enum class Verdict {
    Usable,   // open, checked, in WAL mode, schema current, proven writable
    Salvage,  // its values can be read but it cannot be written: copy them over
    Broken,   // not a usable preferences database: move it aside
    Failed,   // cannot be used now, but nothing says the file is bad: leave it
};

// One stored value, with the storage class it was kept in.
struct Row {
    std::string key;
    std::variant<std::monostate, std::int64_t, double, std::string> value;
};

struct Attempt {
    Verdict verdict = Verdict::Failed;
    DbPtr db;
    std::string reason;
    std::vector<Row> rows;  // what a Salvage verdict carries over
    // Failed in place for a reason that is neither the file's content nor a
    // passing condition (a companion SQLite cannot open, an I/O error): a
    // copy of the file elsewhere may still read.
    bool tryCopy = false;
};

Attempt Reject(Verdict verdict, std::string reason) {
    return {verdict, nullptr, std::move(reason), {}, false};
}

// Damage to the file itself, as opposed to locks, permissions, memory or disk.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return true;
        default:
            return false;
    }
}

// Failures that say nothing about the file: another process holds it, the
// disk is full, memory ran out. A retry later may well succeed.
bool IsPassing(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

Attempt RejectFor(sqlite3* db, int rc, std::string_view step) {
    Attempt a = Reject(IsDamage(rc) ? Verdict::Broken : Verdict::Failed,
                       fmt::format("{}: {}", step, sqlite3_errmsg(db)));
    a.tryCopy = !IsDamage(rc) && !IsPassing(rc);
    return a;
}

// Runs a statement that yields one row; `read` takes the row.
template <class Read>
int QueryRow(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StatementPtr s(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        read(s.get());
        return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    int bytes = sqlite3_column_bytes(s, column);
    return text && bytes > 0 ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// The one layout this build writes: columns key (the primary key) and value.
bool HasCurrentLayout(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr) != SQLITE_OK) {
        return false;
    }
    StatementPtr s(raw);
    int columns = 0;
    bool keyIsPrimary = false;
    bool hasValue = false;
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        ++columns;
        std::string name = ColumnText(s.get(), 1);
        if (name == "key") {
            keyIsPrimary = sqlite3_column_int(s.get(), 5) == 1;
        }
        if (name == "value") {
            hasValue = sqlite3_column_int(s.get(), 5) == 0;
        }
    }
    return columns == 2 && keyIsPrimary && hasValue;
}

// Every key and value of a readable store, for copying into a fresh one.
int ReadRows(sqlite3* db, std::vector<Row>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &raw, nullptr);
    StatementPtr s(raw);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        Row row{ColumnText(s.get(), 0), {}};
        switch (sqlite3_column_type(s.get(), 1)) {
            case SQLITE_INTEGER:
                row.value = sqlite3_column_int64(s.get(), 1);
                break;
            case SQLITE_FLOAT:
                row.value = sqlite3_column_double(s.get(), 1);
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                row.value = ColumnText(s.get(), 1);
                break;
            default:
                break;
        }
        rows.push_back(std::move(row));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool Writable(const fs::path& path) {
    return access(path.c_str(), W_OK) == 0;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A file whose values could be read but which refuses writes: what to tell
// apart from a folder or file that is simply not ours to write.
Attempt CannotWrite(sqlite3* db, const fs::path& file, std::string reason) {
    if (!Writable(FolderOf(file))) {
        return Reject(Verdict::Failed,
                      fmt::format("the folder {} is read-only", FolderOf(file).string()));
    }
    if (!Writable(file)) {
        return Reject(Verdict::Failed, "the file is read-only");
    }
    Attempt salvage{Verdict::Salvage, nullptr, std::move(reason), {}, false};
    int rc = ReadRows(db, salvage.rows);
    if (rc != SQLITE_OK) {
        return Reject(Verdict::Broken, fmt::format("{}, and reading its values failed: {}",
                                                   salvage.reason, sqlite3_errmsg(db)));
    }
    return salvage;
}

// Proves the file takes writes: a real transaction that writes a value of
// every storage class, takes them out again and stamps the store's id into
// the header, committed. On the way out the file holds what it held.
int ProveWritable(sqlite3* db, std::uint32_t storeId) {
    std::string probe = fmt::format(
        "BEGIN IMMEDIATE;"
        "INSERT OR REPLACE INTO prefs (key, value) VALUES ('\x01probe-i', 1), ('\x01probe-f', 0.5),"
        " ('\x01probe-s', 's'), ('\x01probe-n', NULL);"
        "DELETE FROM prefs WHERE key IN ('\x01probe-i', '\x01probe-f', '\x01probe-s', "
        "'\x01probe-n');"
        "PRAGMA application_id = {};"
        "COMMIT;",
        static_cast<std::int32_t>(storeId));
    int rc = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

std::uint32_t NewStoreId() {
    std::random_device device;
    std::uint32_t id = 0;
    while (id == 0) {
        id = device();
    }
    return id;
}

std::uint32_t StoreIdOf(sqlite3* db) {
    std::int64_t id = 0;
    QueryRow(db, "PRAGMA application_id",
             [&](sqlite3_stmt* s) { id = sqlite3_column_int64(s, 0); });
    return static_cast<std::uint32_t>(id);
}

// Checks the file at `file` and readies it for use. Until the file has passed
// the read checks, the connection neither checkpoints on close nor writes, so
// a file that fails leaves with exactly the bytes it came with.
Attempt OpenChecked(const fs::path& file, std::uint32_t& storeId) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        return Reject(Verdict::Broken, "not a file");
    }
    // SQLite takes a file shorter than its header for an empty database and
    // deletes the write-ahead log it finds next to it.
    const auto size = exists ? fs::file_size(file, ec) : 0;
    const auto walSize = fs::file_size(FileWithSuffix(file, "-wal"), ec);
    if (exists && size < 100 && !ec && walSize > 0) {
        return Reject(Verdict::Broken,
                      fmt::format("a {}-byte database file next to a write-ahead log", size));
    }
    if (exists && size > 0 && size < 100) {
        return Reject(Verdict::Broken, fmt::format("a {}-byte file is not a database", size));
    }

    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        std::string reason =
            fmt::format("cannot open: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        if (!exists && !Writable(FolderOf(file))) {
            reason = fmt::format("the folder {} is read-only", FolderOf(file).string());
        }
        return Reject(exists ? Verdict::Broken : Verdict::Failed, std::move(reason));
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, SqlitePrefsStore::kBusyTimeoutMs);

    std::int64_t version = 0;
    rc = QueryRow(raw, "PRAGMA user_version",
                  [&](sqlite3_stmt* s) { version = sqlite3_column_int64(s, 0); });
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "reading the format version");
    }

    std::string check;
    rc = QueryRow(raw, "PRAGMA quick_check(1)", [&](sqlite3_stmt* s) { check = ColumnText(s, 0); });
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "integrity check");
    }
    if (check != "ok") {
        return Reject(Verdict::Broken, fmt::format("integrity check: {}", check));
    }

    std::int64_t objects = 0;
    rc = QueryRow(raw, "SELECT count(*) FROM sqlite_schema",
                  [&](sqlite3_stmt* s) { objects = sqlite3_column_int64(s, 0); });
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "reading the schema");
    }

    const bool fresh = version == 0 && objects == 0;
    const bool ourLayout = !fresh && HasCurrentLayout(raw);
    // A newer build writes the next few numbers; anything far beyond them is
    // a damaged header, not a file from the future.
    if (version > SqlitePrefsStore::kSchemaVersion &&
        version <= SqlitePrefsStore::kLargestPlausibleVersion) {
        return Reject(Verdict::Failed,
                      fmt::format("written by a newer build (format {}, this build reads up to {})",
                                  version, SqlitePrefsStore::kSchemaVersion));
    }
    if (!fresh && version != SqlitePrefsStore::kSchemaVersion) {
        if (version != 0 && ourLayout) {
            return CannotWrite(
                raw, file, fmt::format("its format version reads {}, a damaged header", version));
        }
        return Reject(Verdict::Broken, version == 0
                                           ? std::string("not a preferences database")
                                           : fmt::format("unknown format version {}", version));
    }
    // A later format migrates from older versions here, inside one transaction.
    if (!fresh && !ourLayout) {
        return Reject(Verdict::Broken, "unexpected table layout");
    }
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return CannotWrite(raw, file, "SQLite opens it read-only");
    }

    std::string mode;
    rc =
        QueryRow(raw, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK || mode != "wal") {
        std::string reason = rc != SQLITE_OK
                                 ? fmt::format("switching to WAL: {}", sqlite3_errmsg(raw))
                                 : fmt::format("the journal mode stays {}", mode);
        if (IsPassing(rc)) {
            return Reject(Verdict::Failed, std::move(reason));
        }
        if (fresh) {
            return Reject(exists ? Verdict::Broken : Verdict::Failed, std::move(reason));
        }
        return CannotWrite(raw, file, std::move(reason));
    }
    rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "setting synchronous");
    }

    if (fresh) {
        storeId = NewStoreId();
        std::string create = fmt::format(
            "BEGIN IMMEDIATE; {} PRAGMA user_version={}; PRAGMA application_id={}; COMMIT;",
            kCreateSchema, SqlitePrefsStore::kSchemaVersion, static_cast<std::int32_t>(storeId));
        rc = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Attempt failed = RejectFor(raw, rc, "creating the table");
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    } else {
        storeId = StoreIdOf(raw);
        if (storeId == 0) {
            storeId = NewStoreId();  // a file from before stores had an id
        }
        rc = ProveWritable(raw, storeId);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            // Another copy of the game is flushing: its lock says nothing
            // about the file, and our own flushes report if it persists.
            Log::WarningF(
                "preferences: {} is being written by another process; not checked for "
                "writes now",
                file.string());
        } else if (rc != SQLITE_OK) {
            std::string reason = fmt::format("writing to it fails: {}", sqlite3_errmsg(raw));
            if (IsPassing(rc)) {
                return Reject(Verdict::Failed, std::move(reason));
            }
            return CannotWrite(raw, file, std::move(reason));
        }
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {Verdict::Usable, std::move(db), {}, {}, false};
}

// ---------------------------------------------------------------------------
// Moving a file aside.

bool Taken(const std::string& path) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    return ec ? status.type() != fs::file_type::not_found : fs::exists(status);
}

// "<name>.<kind>-<YYYYMMDD-HHMMSS>", with "-N" appended while that name or
// one of its companions is taken.
std::string AsideName(const fs::path& file, std::string_view kind) {
    std::string base = fmt::format("{}.{}-{:%Y%m%d-%H%M%S}", file.string(), kind,
                                   fmt::localtime(std::time(nullptr)));
    for (int n = 1;; ++n) {
        std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        bool free = !Taken(candidate);
        for (const char* suffix : kCompanions) {
            free = free && !Taken(candidate + suffix);
        }
        if (free) {
            return candidate;
        }
    }
}

// Renames the file (when `withMain`) and its companions (those of `suffixes`
// present); on a failure puts back what was moved.
bool MoveAside(const fs::path& file, const std::string& aside, std::string& error,
               bool withMain = true,
               std::span<const char* const> suffixes = std::span(kCompanions)) {
    std::vector<std::pair<std::string, std::string>> moved;
    std::vector<std::pair<std::string, std::string>> moves;
    if (withMain) {
        moves.emplace_back(file.string(), aside);
    }
    for (const char* suffix : suffixes) {
        if (Taken(FileWithSuffix(file, suffix))) {
            moves.emplace_back(FileWithSuffix(file, suffix), aside + suffix);
        }
    }
    for (const auto& [from, to] : moves) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = fmt::format("cannot rename {} to {}: {}", from, to, ec.message());
            for (const auto& [back, now] : moved) {
                fs::rename(now, back, ec);
            }
            return false;
        }
        moved.emplace_back(from, to);
    }
    return true;
}

// A write-ahead log that SQLite would replay into the wrong file, or that it
// would delete: moved aside with the index beside it, before SQLite sees it.
bool KeepStrayLogAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const bool mainExists = Taken(file.string());
    const auto walSize = fs::file_size(FileWithSuffix(file, "-wal"), ec);
    if (ec || walSize == 0) {
        return true;
    }
    std::string why;
    std::string kind;
    if (!mainExists) {
        why = "it has no database file";
        kind = "orphan";
    } else {
        WalCheck check = WalCheck::Of(file);
        if (check.verdict != WalCheck::Verdict::Foreign) {
            return true;
        }
        why = check.reason;
        kind = "foreign";
    }
    static constexpr std::array<const char*, 2> kLogFiles = {"-wal", "-shm"};
    const std::string aside = AsideName(file, kind);
    if (!MoveAside(file, aside, error, false, kLogFiles)) {
        error = fmt::format(
            "its write-ahead log is not its own ({}) and could not be moved aside "
            "({})",
            why, error);
        return false;
    }
    Log::ErrorF(
        "preferences: the write-ahead log next to {} is not its own ({}); kept it at {}-wal, "
        "unreplayed",
        file.string(), why, aside);
    return true;
}

// Reads the values of a store that cannot be opened where it lies (its index
// file is a folder, say) from a copy of the file and its log in a private
// folder beside it; the copy is removed afterwards. Nothing when the copy
// does not read either.
std::optional<std::vector<Row>> ReadFromCopy(const fs::path& file) {
    std::string pattern = (FolderOf(file) / ".prefs-salvage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        return std::nullopt;
    }
    const fs::path folder = pattern;
    const fs::path copy = folder / file.filename();
    std::optional<std::vector<Row>> rows;
    std::error_code ec;
    fs::copy_file(file, copy, ec);
    if (!ec && fs::is_regular_file(FileWithSuffix(file, "-wal"), ec)) {
        fs::copy_file(FileWithSuffix(file, "-wal"), FileWithSuffix(copy, "-wal"), ec);
    }
    if (!ec) {
        std::uint32_t ignored = 0;
        Attempt attempt = OpenChecked(copy, ignored);
        if (attempt.verdict == Verdict::Salvage) {
            rows = std::move(attempt.rows);
        } else if (attempt.verdict == Verdict::Usable) {
            rows.emplace();
            if (ReadRows(attempt.db.get(), *rows) != SQLITE_OK) {
                rows.reset();
            }
        }
    }
    fs::remove_all(folder, ec);
    return rows;
}

// Writes rows read from an unwritable store into the fresh one, as they were.
bool CopyRows(sqlite3* db, const std::vector<Row>& rows) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &raw,
                       nullptr);
    StatementPtr insert(raw);
    bool ok = insert != nullptr;
    for (const Row& row : rows) {
        if (!ok) {
            break;
        }
        BindText(insert.get(), 1, row.key);
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int64_t>) {
                    sqlite3_bind_int64(insert.get(), 2, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    sqlite3_bind_double(insert.get(), 2, v);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    BindText(insert.get(), 2, v);
                } else {
                    sqlite3_bind_null(insert.get(), 2);
                }
            },
            row.value);
        ok = sqlite3_step(insert.get()) == SQLITE_DONE;
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
    }
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        return true;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& file) {
    OpenResult result;
    std::string strayError;
    if (!KeepStrayLogAside(file, strayError)) {
        result.error = fmt::format("{}: {}", file.string(), strayError);
        Log::ErrorF("preferences: {}; the files are left as they are", result.error);
        return result;
    }
    std::uint32_t storeId = 0;
    Attempt attempt = OpenChecked(file, storeId);
    if (attempt.verdict == Verdict::Failed && attempt.tryCopy && Taken(file.string()) &&
        Writable(FolderOf(file)) && Writable(file)) {
        attempt.db.reset();
        if (auto rows = ReadFromCopy(file)) {
            attempt = Attempt{Verdict::Salvage, nullptr, attempt.reason, std::move(*rows), false};
        }
    }
    std::vector<Row> carried;
    std::string carriedFrom;
    if (attempt.verdict == Verdict::Broken || attempt.verdict == Verdict::Salvage) {
        const bool salvage = attempt.verdict == Verdict::Salvage;
        attempt.db.reset();
        std::string aside = AsideName(file, salvage ? "salvaged" : "corrupt");
        std::string moveError;
        if (!MoveAside(file, aside, moveError)) {
            result.error = fmt::format("{} is unusable ({}) and could not be moved aside ({})",
                                       file.string(), attempt.reason, moveError);
            Log::ErrorF("preferences: {}; it is left as it is", result.error);
            return result;
        }
        result.movedAside = aside;
        if (salvage) {
            carried = std::move(attempt.rows);
            carriedFrom = aside;
        } else {
            Log::ErrorF(
                "preferences file {} is unusable ({}); moved it to {} and starting empty: the "
                "progress it held is not in the new save, only in that file",
                file.string(), attempt.reason, aside);
        }
        const std::string why = attempt.reason;
        attempt = OpenChecked(file, storeId);
        if (salvage && attempt.verdict == Verdict::Usable) {
            if (CopyRows(attempt.db.get(), carried)) {
                result.salvaged = carried.size();
                Log::ErrorF(
                    "preferences file {} can be read but not written ({}); copied its {} values "
                    "into a fresh {} and kept the old file, unchanged, at {}",
                    file.string(), why, carried.size(), file.string(), carriedFrom);
            } else {
                Log::ErrorF(
                    "preferences file {} can be read but not written ({}); moved it to {}, but "
                    "copying its values into a fresh store failed ({}): they are only in that "
                    "file",
                    file.string(), why, carriedFrom, sqlite3_errmsg(attempt.db.get()));
            }
        }
    }
    if (attempt.verdict != Verdict::Usable) {
        result.error = fmt::format("cannot open {}: {}", file.string(), attempt.reason);
        Log::ErrorF("preferences: {}", result.error);
        return result;
    }
    std::unique_ptr<SqlitePrefsStore> store(
        new SqlitePrefsStore(attempt.db.release(), file, storeId));
    if (!store->Prepare()) {
        result.error = fmt::format("cannot prepare statements on {}: {}", file.string(),
                                   sqlite3_errmsg(store->db));
        Log::ErrorF("preferences: {}", result.error);
        return result;
    }
    result.store = std::move(store);
    return result;
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::OpenOrMemory(const fs::path& file) {
    OpenResult opened = Open(file);
    if (opened.store) {
        return std::move(opened.store);
    }
    Log::ErrorF("preferences: nothing will be saved this session: {}", opened.error);
    auto memory = std::make_unique<MemoryPrefsStore>();
    memory->NotSaved(opened.error);
    return memory;
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path file, std::uint32_t storeId)
    : db(db), file(std::move(file)), storeId(storeId) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (IsDirty()) {
        Commit();
    }
    for (sqlite3_stmt* s : {selectValue, upsertValue, deleteKey, deleteAll, selectKeys, begin,
                            commit, rollback, stampHeader}) {
        sqlite3_finalize(s);
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        Log::ErrorF("preferences: closing {}: {}", file.string(), sqlite3_errmsg(db));
        sqlite3_close_v2(db);
    }
}

bool SqlitePrefsStore::Prepare() {
    const std::string stamp =
        fmt::format("PRAGMA application_id = {}", static_cast<std::int32_t>(storeId));
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectValue, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsertValue, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&deleteKey, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll, "DELETE FROM prefs"},
        {&selectKeys, "SELECT key FROM prefs ORDER BY key"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
        {&stampHeader, stamp.c_str()},
    };
    for (const auto& [slot, sql] : statements) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) !=
            SQLITE_OK) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Reads

bool SqlitePrefsStore::Lookup(std::string_view key) const {
    BindText(selectValue, 1, key);
    int rc = sqlite3_step(selectValue);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        Log::ErrorF("preferences: reading \"{}\" from {}: {}", key, file.string(),
                    sqlite3_errmsg(db));
    }
    return false;
}

std::int32_t SqlitePrefsStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    ResetOnExit reset(selectValue);
    if (!Lookup(key) || sqlite3_column_type(selectValue, 0) != SQLITE_INTEGER) {
        return defaultValue;
    }
    std::int64_t v = sqlite3_column_int64(selectValue, 0);
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        Log::WarningF("preferences: \"{}\" holds {}, outside the int range; using {}", key, v,
                      defaultValue);
        return defaultValue;
    }
    return static_cast<std::int32_t>(v);
}

float SqlitePrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    ResetOnExit reset(selectValue);
    if (!Lookup(key)) {
        return defaultValue;
    }
    switch (sqlite3_column_type(selectValue, 0)) {
        case SQLITE_NULL:
            return std::numeric_limits<float>::quiet_NaN();
        case SQLITE_FLOAT: {
            double v = sqlite3_column_double(selectValue, 0);
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                Log::WarningF("preferences: \"{}\" holds {}, outside the float range; using {}",
                              key, v, defaultValue);
                return defaultValue;
            }
            return static_cast<float>(v);
        }
        default:
            return defaultValue;
    }
}

std::string SqlitePrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    ResetOnExit reset(selectValue);
    if (!Lookup(key) || sqlite3_column_type(selectValue, 0) != SQLITE_TEXT) {
        return std::string(defaultValue);
    }
    return ColumnText(selectValue, 0);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    ResetOnExit reset(selectValue);
    return Lookup(key);
}

PrefsKind SqlitePrefsStore::KindOf(std::string_view key) const {
    ResetOnExit reset(selectValue);
    if (!Lookup(key)) {
        return PrefsKind::None;
    }
    switch (sqlite3_column_type(selectValue, 0)) {
        case SQLITE_INTEGER:
            return PrefsKind::Int;
        case SQLITE_FLOAT:
        case SQLITE_NULL:
            return PrefsKind::Float;
        case SQLITE_TEXT:
            return PrefsKind::String;
        default:
            return PrefsKind::Other;
    }
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    ResetOnExit reset(selectKeys);
    std::vector<std::string> keys;
    int rc;
    while ((rc = sqlite3_step(selectKeys)) == SQLITE_ROW) {
        keys.push_back(ColumnText(selectKeys, 0));
    }
    if (rc != SQLITE_DONE) {
        Log::ErrorF("preferences: listing keys of {}: {}", file.string(), sqlite3_errmsg(db));
    }
    return keys;
}

// ---------------------------------------------------------------------------
// Writes: the first write after a commit opens the transaction; a failed
// write rolls it back and every later write is dropped until Commit reports
// the loss, so no half of a flush ever reaches the file.

bool SqlitePrefsStore::BeginWrite() {
    if (writeFailed) {
        return false;
    }
    if (inTransaction) {
        return true;
    }
    ResetOnExit reset(begin);
    if (sqlite3_step(begin) != SQLITE_DONE) {
        writeError = fmt::format("cannot start writing: {}", sqlite3_errmsg(db));
        writeFailed = true;
        return false;
    }
    inTransaction = true;
    return true;
}

void SqlitePrefsStore::FinishWrite(sqlite3_stmt* statement, std::string_view what,
                                   std::string_view key) {
    if (sqlite3_step(statement) == SQLITE_DONE) {
        return;
    }
    writeError = fmt::format("cannot {} \"{}\": {}", what, key, sqlite3_errmsg(db));
    sqlite3_reset(statement);
    writeFailed = true;
    DropTransaction();
}

void SqlitePrefsStore::DropTransaction() {
    if (!sqlite3_get_autocommit(db)) {
        ResetOnExit reset(rollback);
        sqlite3_step(rollback);
    }
    inTransaction = false;
}

void SqlitePrefsStore::SetInt(std::string_view key, std::int32_t value) {
    if (!BeginWrite()) {
        return;
    }
    ResetOnExit reset(upsertValue);
    BindText(upsertValue, 1, key);
    sqlite3_bind_int(upsertValue, 2, value);
    FinishWrite(upsertValue, "set", key);
}

void SqlitePrefsStore::SetFloat(std::string_view key, float value) {
    if (!BeginWrite()) {
        return;
    }
    ResetOnExit reset(upsertValue);
    BindText(upsertValue, 1, key);
    if (std::isnan(value)) {
        sqlite3_bind_null(upsertValue, 2);
    } else {
        sqlite3_bind_double(upsertValue, 2, static_cast<double>(value));
    }
    FinishWrite(upsertValue, "set", key);
}

void SqlitePrefsStore::SetString(std::string_view key, std::string_view value) {
    if (!BeginWrite()) {
        return;
    }
    ResetOnExit reset(upsertValue);
    BindText(upsertValue, 1, key);
    BindText(upsertValue, 2, value);
    FinishWrite(upsertValue, "set", key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    if (!BeginWrite()) {
        return;
    }
    ResetOnExit reset(deleteKey);
    BindText(deleteKey, 1, key);
    FinishWrite(deleteKey, "delete", key);
}

void SqlitePrefsStore::DeleteAll() {
    if (!BeginWrite()) {
        return;
    }
    ResetOnExit reset(deleteAll);
    FinishWrite(deleteAll, "delete", "every key");
}

void SqlitePrefsStore::ReportLostFlush(std::string_view why) {
    flushWarning.Report(fmt::format(
        "preferences: flush to {} lost ({}); the file keeps the previous flush: progress since "
        "then is not being saved",
        file.string(), why));
}

bool SqlitePrefsStore::Commit() {
    if (writeFailed) {
        writeFailed = false;
        ReportLostFlush(writeError);
        return false;
    }
    if (!inTransaction) {
        return true;
    }
    {
        ResetOnExit reset(stampHeader);
        if (sqlite3_step(stampHeader) != SQLITE_DONE) {
            ReportLostFlush(fmt::format("cannot write the header: {}", sqlite3_errmsg(db)));
            DropTransaction();
            return false;
        }
    }
    ResetOnExit reset(commit);
    if (sqlite3_step(commit) != SQLITE_DONE) {
        ReportLostFlush(fmt::format("cannot commit: {}", sqlite3_errmsg(db)));
        DropTransaction();
        return false;
    }
    inTransaction = false;
    return true;
}

}  // namespace engine
