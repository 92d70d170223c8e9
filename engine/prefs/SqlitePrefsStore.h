#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/FlushWarning.h"
#include "engine/prefs/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Preferences in one table of an SQLite database file (WAL journal,
// synchronous=FULL). Writes between two commits form one transaction, begun
// on the first write and committed by Commit, so a crash at any moment leaves
// either the previous or the new flush on disk, never a mix. Reads see the
// uncommitted writes of that transaction. The destructor commits what is
// pending. docs/prefs.md describes the file and its failure handling.
class SqlitePrefsStore final : public PrefsStore {
  public:
    // The format written into PRAGMA user_version; a later format migrates
    // from this number when it opens an older file.
    static constexpr int kSchemaVersion = 1;
    // The highest format number a newer build could plausibly have written;
    // a larger one is a damaged header.
    static constexpr int kLargestPlausibleVersion = 1000;
    // How long a statement waits for another process's lock before failing.
    static constexpr int kBusyTimeoutMs = 1000;

    struct OpenResult {
        std::unique_ptr<SqlitePrefsStore> store;  // null when no store could be opened
        std::filesystem::path movedAside;         // where an unusable file was moved; empty if none
        std::size_t salvaged = 0;  // values copied from a moved file that could be read
        std::string error;         // why `store` is null; empty when it is not
    };

    // Opens the store at `file`, creating it when absent, and proves it takes
    // writes. The folder must exist. docs/prefs.md has the whole table; in short:
    // - a write-ahead log that is not the file's own (or has no file) is
    //   renamed "<name>.foreign-<stamp>-wal" / ".orphan-", never replayed;
    // - a file that can be read but not written is renamed
    //   "<name>.salvaged-<stamp>" and its values are copied into a fresh
    //   store (`salvaged` counts them);
    // - a file that cannot be read is renamed "<name>.corrupt-<stamp>" and an
    //   empty store takes its place;
    // each with one error line naming both paths, companions moving with the
    // file. When no store can be had (folder missing or read-only, file
    // read-only, written by a newer build, locked, disk full, the file cannot
    // be moved) `store` is null, `error` says why, an error is logged, and
    // the file at `file` is left as it was.
    [[nodiscard]] static OpenResult Open(const std::filesystem::path& file);

    // Open, falling back to a MemoryPrefsStore when no file store can be had:
    // an error says at once that nothing will be saved, and every flush
    // says it again, at most once a minute. Never null.
    [[nodiscard]] static std::unique_ptr<PrefsStore> OpenOrMemory(
        const std::filesystem::path& file);

    ~SqlitePrefsStore() override;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    PrefsKind KindOf(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool IsDirty() const override { return inTransaction || writeFailed; }
    bool Commit() override;

    std::vector<std::string> Keys() const override;

    const std::filesystem::path& File() const { return file; }

  private:
    SqlitePrefsStore(sqlite3* db, std::filesystem::path file, std::uint32_t storeId);

    bool Prepare();
    bool BeginWrite();
    void FinishWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void DropTransaction();
    // One line per lost flush, at most once a minute.
    void ReportLostFlush(std::string_view why);
    // Steps the lookup for `key`: true with the row current, false when absent
    // or on a read error (logged). The caller resets the statement.
    bool Lookup(std::string_view key) const;

    sqlite3* db;
    std::filesystem::path file;
    sqlite3_stmt* selectValue = nullptr;
    sqlite3_stmt* upsertValue = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    sqlite3_stmt* selectKeys = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* stampHeader = nullptr;  // rewrites the store id: every commit carries page 1
    std::uint32_t storeId;                // the application id binding the log to this file
    FlushWarning flushWarning;            // "nothing is being saved", at most once a minute
    bool inTransaction = false;           // a write transaction is open on the connection
    bool writeFailed = false;  // a write since the last Commit failed; the rest is dropped
    std::string writeError;    // what failed, for the Commit that reports the loss
};

}  // namespace engine
