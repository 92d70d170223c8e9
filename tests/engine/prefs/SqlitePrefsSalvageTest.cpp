// Stores that can be read but not written, and write-ahead logs that are not
// their file's own: the player's values come back or stay, byte for byte, in
// a file kept aside; nothing is replayed into the wrong save.
#include <csignal>
#include <functional>
#include <string>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PrefsTestFolder.h"
#include "engine/log/Log.h"
#include "engine/prefs/FlushWarning.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/WalCheck.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Works through a connection of its own on a closed save. As the last connection, its close folds
// any write-ahead log into the file, so bytes read afterwards hold the change.
void Exec(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Rewrites the whole file with one byte changed, so the size stays the same; offset must lie
// inside the file, and no store should have it open.
void PatchByte(const fs::path& file, std::size_t offset, char value) {
    std::string bytes = test::ReadBytes(file);
    ASSERT_GT(bytes.size(), offset);
    bytes[offset] = value;
    test::WriteBytes(file, bytes);
}

// A save with a few values of every kind, committed and closed.
void WriteSave(const fs::path& file) {
    auto store = SqlitePrefsStore::Open(file).store;
    ASSERT_NE(store, nullptr);
    // One entry per type. The salvage test counts on exactly these three and compares their
    // values.
    store->SetInt("Game_Wood", 140);
    store->SetFloat("Game_Speed", 1.5f);
    store->SetString("OpenGameTimeKey", "2026-12-22 12:00:00");
    ASSERT_TRUE(store->Commit());
}

// Commits `value` under Game_Wood and dies before closing, so the commit
// stays in the file's write-ahead log.
void CommitAndDie(const fs::path& file, int value) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into googletest and run the remaining tests a second time, so each
    // of its paths ends here.
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(file).store;
        if (!store)
            _exit(1);
        store->SetInt("Game_Wood", value);
        store->Commit();
        // SIGKILL cannot be caught: the store's destructor does not run, and the log is not folded
        // into the file as a normal close would do.
        kill(getpid(), SIGKILL);
        _exit(98);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Catches a child that could not open the store, since it exits with 1 instead of dying by a
    // signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
}

class SqlitePrefsSalvageTest : public ::testing::Test {
  protected:
    // The recorded log lines outlive a single test, so they are cleared for the counts to start at
    // 0.
    void SetUp() override { Log::ClearMemory(); }
    test::PrefsTestFolder folder;
    // Initialised from folder, which therefore has to be declared first.
    fs::path file = folder / "prefs.sqlite";
};

struct UnwritableCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::function<void(const fs::path&)> spoil;  // applied to a closed save
};

class SqlitePrefsUnwritable : public SqlitePrefsSalvageTest,
                              public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(SqlitePrefsUnwritable, ValuesAreCopiedIntoAFreshStoreAndTheFileIsKeptAsItWas) {
    WriteSave(file);
    GetParam().spoil(file);
    // Taken after the spoiling: the file kept aside has to match the spoiled bytes, not the
    // healthy save.
    const std::string original = test::ReadBytes(file);
    Log::ClearMemory();

    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_FALSE(opened.movedAside.empty());
    // rfind with position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(opened.movedAside.filename().string().rfind("prefs.sqlite.salvaged-", 0), 0u)
        << opened.movedAside;
    EXPECT_TRUE(test::ReadBytes(opened.movedAside) == original);
    EXPECT_EQ(opened.salvaged, 3u);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, opened.movedAside.string()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "can be read but not written"));

    EXPECT_EQ(opened.store->GetInt("Game_Wood", 0), 140);
    EXPECT_EQ(opened.store->GetFloat("Game_Speed", 0.f), 1.5f);
    EXPECT_EQ(opened.store->GetString("OpenGameTimeKey", ""), "2026-12-22 12:00:00");
    // And the fresh store saves.
    opened.store->SetInt("Game_Wood", 141);
    ASSERT_TRUE(opened.store->Commit());
    // Closes the store first, so that the next open reads what reached the disk. That open must
    // move nothing aside, or each start would salvage again.
    opened.store.reset();
    auto again = SqlitePrefsStore::Open(file);
    ASSERT_NE(again.store, nullptr);
    EXPECT_TRUE(again.movedAside.empty());
    EXPECT_EQ(again.store->GetInt("Game_Wood", 0), 141);
}

// Every case has to leave the three values readable, or the salvaged count would fall short of 3.
// The folder named -shm stands where SQLite wants its shared-memory index for a file in WAL mode.
INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePrefsUnwritable,
    ::testing::Values(
        // The format version is the 4 bytes at 60: garbage there is damage,
        // not a file from a newer build.
        UnwritableCase{"GarbageInTheFormatVersion",
                       [](const fs::path& f) {
                           // The four bytes together read 0x5a5a5a5a, or 1515870810. Being higher
                           // than the known version is thus not enough to pass for a newer build's
                           // file, while 7 is, as the test further down shows.
                           for (std::size_t i = 60; i < 64; ++i)
                               PatchByte(f, i, '\x5a');
                       }},
        UnwritableCase{"NegativeFormatVersion",
                       [](const fs::path& f) { Exec(f, "PRAGMA user_version = -2;"); }},
        // A write version above 2 makes SQLite open the file read-only.
        UnwritableCase{"WriteVersionByte", [](const fs::path& f) { PatchByte(f, 18, '\x03'); }},
        UnwritableCase{"TriggerRefusingInserts",
                       [](const fs::path& f) {
                           // The trigger aborts each insert into prefs but leaves reads alone.
                           Exec(f,
                                "CREATE TRIGGER no_writes BEFORE INSERT ON prefs "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
                       }},
        UnwritableCase{"FolderWhereTheIndexBelongs",
                       [](const fs::path& f) { fs::create_directory(f.string() + "-shm"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsSalvageTest, AFormatVersionANewerBuildCouldWriteIsStillLeftAlone) {
    WriteSave(file);
    // A small higher number is plausible for a later build, so Open refuses the file and changes
    // nothing instead of salvaging it.
    Exec(file, "PRAGMA user_version = 7;");
    const std::string original = test::ReadBytes(file);
    auto opened = SqlitePrefsStore::Open(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_NE(opened.error.find("newer build"), std::string::npos) << opened.error;
    EXPECT_TRUE(test::ReadBytes(file) == original);
}

TEST_F(SqlitePrefsSalvageTest, TheStoresOwnLogIsReplayed) {
    WriteSave(file);
    CommitAndDie(file, 150);
    // Without a log that holds something, the replay below would prove nothing.
    ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
    // Asked before Open, because opening replays the log and a later close removes it.
    EXPECT_EQ(WalCheck::Of(file).verdict, WalCheck::Verdict::Belongs) << WalCheck::Of(file).reason;
    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_TRUE(opened.movedAside.empty());
    // 150 was committed to the log, on top of the 140 written by WriteSave, so reading it shows
    // the replay took place.
    EXPECT_EQ(opened.store->GetInt("Game_Wood", 0), 150);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// A save copied back over a newer one, say, with the newer one's log left
// beside it: replaying that log would write another store's pages into it.
TEST_F(SqlitePrefsSalvageTest, ALogOfAnotherStoreIsKeptAsideAndNeverReplayed) {
    // Both saves come from the same calls and hold equal values, so their contents cannot show
    // which one the log belongs to.
    WriteSave(file);
    const fs::path other = folder / "other.sqlite";
    WriteSave(other);
    CommitAndDie(other, 999);
    const std::string foreignLog = test::ReadBytes(other.string() + "-wal");
    test::WriteBytes(file.string() + "-wal", foreignLog);
    const std::string main = test::ReadBytes(file);

    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // 999 here would mean that the other store's log had been replayed.
    EXPECT_EQ(opened.store->GetInt("Game_Wood", 0), 140);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not its own"));
    int kept = 0;
    // The end of the aside name is chosen at run time, so the folder is searched by prefix and
    // suffix.
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.foreign-", 0) == 0 && name.ends_with("-wal")) {
            ++kept;
            EXPECT_TRUE(test::ReadBytes(entry.path()) == foreignLog);
        }
    }
    EXPECT_EQ(kept, 1);
    opened.store.reset();
    // A second open makes sure the 999 did not slip in when the first store closed.
    EXPECT_EQ(SqlitePrefsStore::Open(file).store->GetInt("Game_Wood", 0), 140);
}

TEST_F(SqlitePrefsSalvageTest, ALogWithoutItsFileIsKeptAsideAndAFreshStoreStarts) {
    const fs::path other = folder / "other.sqlite";
    WriteSave(other);
    CommitAndDie(other, 999);
    const std::string log = test::ReadBytes(other.string() + "-wal");
    // Only the log is put in place; there is no database file at this path.
    test::WriteBytes(file.string() + "-wal", log);

    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_TRUE(opened.store->Keys().empty());
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite.orphan-", 0) == 0 && name.ends_with("-wal"))
            kept = test::ReadBytes(entry.path()) == log;
    }
    EXPECT_TRUE(kept);
}

TEST_F(SqlitePrefsSalvageTest, AOneByteFileBesideALogIsMovedAsideWithIt) {
    WriteSave(file);
    CommitAndDie(file, 150);
    const std::string log = test::ReadBytes(file.string() + "-wal");
    // The log did come from this store, but a single byte is no database it could be replayed
    // into, so the two have to move together.
    test::WriteBytes(file, "x");
    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_FALSE(opened.movedAside.empty());
    // SQLite finds a log by adding -wal to the database's name, so the pair still matches under
    // the new name.
    EXPECT_TRUE(test::ReadBytes(opened.movedAside.string() + "-wal") == log);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "not in the new save"));
}

// A file written before stores were bound to their logs carries no id: its
// log is still its own.
TEST_F(SqlitePrefsSalvageTest, ALogOfAFileWithoutAStoreIdIsReplayed) {
    Exec(file,
         "PRAGMA journal_mode=WAL; CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, value) "
         "WITHOUT ROWID; PRAGMA user_version = 1;");
    // 0 is SQLite's default application id and here means that the file carries no store id.
    ASSERT_EQ(WalCheck::ApplicationIdOf(file), 0u);
    CommitAndDie(file, 77);
    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.store->GetInt("Game_Wood", 0), 77);
}

TEST(FlushWarningTest, SaysItAtMostOnceAMinuteAndCountsWhatItHeldBack) {
    Log::ClearMemory();
    FlushWarning::SteadyClock::time_point now{};
    // The clock is a lambda reading now by reference, so the test moves time itself and does not
    // wait.
    FlushWarning warning([&] { return now; });
    EXPECT_TRUE(warning.Report("not saved"));
    // Reports at 10, 20, 30, 40 and 50 seconds are held back. The one at 60 seconds gets through,
    // so a full minute is enough, and it mentions the 5.
    for (int i = 0; i < 5; ++i) {
        now += std::chrono::seconds(10);
        EXPECT_FALSE(warning.Report("not saved"));
    }
    now += std::chrono::seconds(10);
    EXPECT_TRUE(warning.Report("not saved"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "5 more failed flushes"));
}

TEST(FlushWarningTest, AStandInForASaveFailsEveryFlushWithWrites) {
    Log::ClearMemory();
    // Declared before the store, because the clock handed over below refers to it and is still
    // read by later commits.
    FlushWarning::SteadyClock::time_point now{};
    MemoryPrefsStore store;
    store.NotSaved("the folder /x is read-only", FlushWarning([&] { return now; }));
    store.SetInt("Game_Wood", 1);
    EXPECT_FALSE(store.Commit());
    store.SetInt("Game_Wood", 2);
    EXPECT_FALSE(store.Commit());
    // The second failure falls at the same instant as the first, so it adds no line although
    // Commit still returns false.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    now += FlushWarning::kPeriod;
    store.SetInt("Game_Wood", 3);
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(Log::Count(LogLevel::Error), 2u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "the folder /x is read-only"));
    EXPECT_EQ(store.GetInt("Game_Wood", 0), 3);
}

}  // namespace
}  // namespace engine
