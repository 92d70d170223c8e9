#include "engine/prefs/SqlitePrefsStore.h"

#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

#include <fmt/chrono.h>
#include <sqlite3.h>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"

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
    Usable,  // open, checked, in WAL mode, schema current
    Broken,  // not a usable preferences database: move it aside
    Failed,  // cannot be used now, but nothing says the file is bad: leave it
};

struct Attempt {
    Verdict verdict = Verdict::Failed;
    DbPtr db;
    std::string reason;
};

Attempt Reject(Verdict verdict, std::string reason) {
    return {verdict, nullptr, std::move(reason)};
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

Attempt RejectFor(sqlite3* db, int rc, std::string_view step) {
    return Reject(IsDamage(rc) ? Verdict::Broken : Verdict::Failed,
                  fmt::format("{}: {}", step, sqlite3_errmsg(db)));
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

// Checks the file at `file` and readies it for use. Until the file has passed,
// the connection neither checkpoints on close nor writes, so a file that fails
// leaves with exactly the bytes (and companions) it came with.
Attempt OpenChecked(const fs::path& file) {
    std::error_code ec;
    auto status = fs::status(file, ec);
    bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        return Reject(Verdict::Broken, "not a file");
    }
    // SQLite deletes a write-ahead log found next to an empty database file.
    if (exists && fs::file_size(file, ec) == 0 &&
        fs::file_size(FileWithSuffix(file, "-wal"), ec) > 0 && !ec) {
        return Reject(Verdict::Broken, "empty database file next to a write-ahead log");
    }

    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        std::string reason =
            fmt::format("cannot open: {}", raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return Reject(exists ? Verdict::Broken : Verdict::Failed, std::move(reason));
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(raw, SqlitePrefsStore::kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) {
        return Reject(Verdict::Failed, "file is read-only");
    }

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

    bool fresh = version == 0 && objects == 0;
    if (version > SqlitePrefsStore::kSchemaVersion) {
        return Reject(Verdict::Failed,
                      fmt::format("written by a newer build (format {}, this build reads up to {})",
                                  version, SqlitePrefsStore::kSchemaVersion));
    }
    if (!fresh && version != SqlitePrefsStore::kSchemaVersion) {
        return Reject(Verdict::Broken, version == 0
                                           ? std::string("not a preferences database")
                                           : fmt::format("unknown format version {}", version));
    }
    // A later format migrates from older versions here, inside one transaction.
    if (!fresh && !HasCurrentLayout(raw)) {
        return Reject(Verdict::Broken, "unexpected table layout");
    }

    std::string mode;
    rc =
        QueryRow(raw, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "switching to WAL");
    }
    if (mode != "wal") {
        return Reject(Verdict::Failed, fmt::format("journal mode stays {}", mode));
    }
    rc = sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return RejectFor(raw, rc, "setting synchronous");
    }

    if (fresh) {
        std::string create = fmt::format("BEGIN IMMEDIATE; {} PRAGMA user_version={}; COMMIT;",
                                         kCreateSchema, SqlitePrefsStore::kSchemaVersion);
        rc = sqlite3_exec(raw, create.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Attempt failed = RejectFor(raw, rc, "creating the table");
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {Verdict::Usable, std::move(db), {}};
}

// ---------------------------------------------------------------------------
// Moving a broken file aside.

bool Taken(const std::string& path) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    return ec ? status.type() != fs::file_type::not_found : fs::exists(status);
}

// "<name>.corrupt-<YYYYMMDD-HHMMSS>", with "-N" appended while that name or
// one of its companions is taken.
std::string AsideName(const fs::path& file) {
    std::string base = fmt::format("{}.corrupt-{:%Y%m%d-%H%M%S}", file.string(),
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

// Renames the file and its companions; on a failure puts back what was moved.
bool MoveAside(const fs::path& file, const std::string& aside, std::string& error) {
    std::vector<std::pair<std::string, std::string>> moved;
    std::vector<std::pair<std::string, std::string>> moves = {{file.string(), aside}};
    for (const char* suffix : kCompanions) {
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

}  // namespace

// ---------------------------------------------------------------------------

SqlitePrefsStore::OpenResult SqlitePrefsStore::Open(const fs::path& file) {
    OpenResult result;
    Attempt attempt = OpenChecked(file);
    if (attempt.verdict == Verdict::Broken) {
        attempt.db.reset();
        std::string aside = AsideName(file);
        std::string moveError;
        if (!MoveAside(file, aside, moveError)) {
            result.error = fmt::format("{} is unusable ({}) and could not be moved aside ({})",
                                       file.string(), attempt.reason, moveError);
            Log::ErrorF("preferences: {}; it is left as it is", result.error);
            return result;
        }
        result.movedAside = aside;
        Log::ErrorF("preferences file {} is unusable ({}); moved it to {} and starting empty",
                    file.string(), attempt.reason, aside);
        attempt = OpenChecked(file);
    }
    if (attempt.verdict != Verdict::Usable) {
        result.error = fmt::format("cannot open {}: {}", file.string(), attempt.reason);
        Log::ErrorF("preferences: {}", result.error);
        return result;
    }
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(attempt.db.release(), file));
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
    Log::Warning("preferences: keeping them in memory only; nothing will be saved this session");
    return std::make_unique<MemoryPrefsStore>();
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, fs::path file) : db(db), file(std::move(file)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (IsDirty()) {
        Commit();
    }
    for (sqlite3_stmt* s :
         {selectValue, upsertValue, deleteKey, deleteAll, selectKeys, begin, commit, rollback}) {
        sqlite3_finalize(s);
    }
    if (sqlite3_close(db) != SQLITE_OK) {
        Log::ErrorF("preferences: closing {}: {}", file.string(), sqlite3_errmsg(db));
        sqlite3_close_v2(db);
    }
}

bool SqlitePrefsStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&selectValue, "SELECT value FROM prefs WHERE key = ?1"},
        {&upsertValue, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
        {&deleteKey, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll, "DELETE FROM prefs"},
        {&selectKeys, "SELECT key FROM prefs ORDER BY key"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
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
        Log::ErrorF(
            "preferences: cannot start writing to {}: {}; writes are dropped until the "
            "next commit",
            file.string(), sqlite3_errmsg(db));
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
    Log::ErrorF(
        "preferences: cannot {} \"{}\" in {}: {}; the writes since the last commit are "
        "dropped",
        what, key, file.string(), sqlite3_errmsg(db));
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

bool SqlitePrefsStore::Commit() {
    if (writeFailed) {
        writeFailed = false;
        Log::ErrorF("preferences: flush to {} lost; the file keeps the previous flush",
                    file.string());
        return false;
    }
    if (!inTransaction) {
        return true;
    }
    ResetOnExit reset(commit);
    if (sqlite3_step(commit) != SQLITE_DONE) {
        Log::ErrorF("preferences: cannot commit to {}: {}; the file keeps the previous flush",
                    file.string(), sqlite3_errmsg(db));
        DropTransaction();
        return false;
    }
    inTransaction = false;
    return true;
}

}  // namespace engine
