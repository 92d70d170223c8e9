/*
 * Exercises the SQLite store on real files: what reaches the disk and when, what a killed process
 * leaves behind, and how Open treats files it cannot use. Each test has its own folder and starts
 * with an empty log memory. OpenOk serves where the open should succeed with nothing moved aside;
 * SqlitePrefsStore::Open is called directly where the error or the aside path matters. Crash tests
 * let a forked child open and write the store, end it with SIGKILL and reopen the file in the
 * parent. The broken files share one parameterised test and differ in the function that prepares
 * them.
 */
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "PrefsTestFolder.h"
#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fills `file` with enough data to span many pages, committed and closed.
void WriteSeveralPages(const fs::path& file) {
    auto store = SqlitePrefsStore::Open(file).store;
    ASSERT_NE(store, nullptr);
    // 300 values of 200 bytes make 60000 bytes, more than 14 pages of 4096, so cutting the file in
    // half or spoiling its later pages hits stored data.
    for (int i = 0; i < 300; ++i) {
        store->SetString(fmt::format("key{}", i),
                         std::string(200, static_cast<char>('a' + i % 26)));
    }
    ASSERT_TRUE(store->Commit());
}

// Ends the process as a crash would: no destructor, no commit, no close.
[[noreturn]] void DieNow() {
    kill(getpid(), SIGKILL);
    // Keeps the noreturn promise should kill fail; the exit code then fails the signal check in
    // RunAndKill.
    _exit(98);
}

class SqlitePrefsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::ClearMemory(); }

    // Uses EXPECT because the ASSERT macros need a function returning void. A failed open is
    // therefore reported here, but the caller still receives the null pointer.
    std::unique_ptr<SqlitePrefsStore> OpenOk() {
        auto opened = SqlitePrefsStore::Open(file);
        EXPECT_NE(opened.store, nullptr) << opened.error;
        EXPECT_TRUE(opened.movedAside.empty());
        return std::move(opened.store);
    }

    // Runs `body` in a child process, which must end in DieNow().
    void RunAndKill(const std::function<void()>& body) {
        // The child is a copy of this process, so body can use the test's paths. It has to open
        // its own store, as a SQLite connection must not be carried across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            body();
            // Reached when body returns instead of dying. Without it the child would go on to run
            // the rest of the tests.
            _exit(99);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Insists on SIGKILL, so that neither an early exit in body nor a crash of another kind
        // passes for the planned death.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    // Declared before file, which is built from it, and destroyed after it.
    test::PrefsTestFolder folder;
    fs::path file = folder / "prefs.sqlite";
};

TEST_F(SqlitePrefsStoreTest, CommittedValuesSurviveReopeningWithTheirTypes) {
    {
        // The inner scope closes this store, so the checks after it read from the file.
        auto store = OpenOk();
        store->SetInt("GameLevel", -3);
        store->SetFloat("RewardTimeKey_typeSpin", 0.1f);
        store->SetString("FirstLoginTimeKey", "木 2024");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Commit());
    }
    auto store = OpenOk();
    EXPECT_EQ(store->GetInt("GameLevel", 0), -3);
    EXPECT_EQ(store->GetFloat("RewardTimeKey_typeSpin", 0.0f), 0.1f);
    // The type is saved along with the value: a float read as an int gives the default even after
    // reopening.
    EXPECT_EQ(store->GetInt("RewardTimeKey_typeSpin", 9), 9);
    EXPECT_EQ(store->GetString("FirstLoginTimeKey", ""), "木 2024");
    EXPECT_FALSE(store->HasKey("gone"));
    // Three of the four keys remain, since "gone" was deleted before the commit.
    EXPECT_EQ(store->Keys().size(), 3u);
}

TEST_F(SqlitePrefsStoreTest, DestructorCommitsPendingWrites) {
    {
        auto store = OpenOk();
        store->SetInt("Game_Sand", 8);
        EXPECT_TRUE(store->IsDirty());
    }
    // No Commit was called, so an 8 instead of the default 5 can only come from the destructor's
    // work.
    EXPECT_EQ(OpenOk()->GetInt("Game_Sand", 5), 8);
}

TEST_F(SqlitePrefsStoreTest, DeleteAllReachesTheFileAtCommit) {
    {
        auto store = OpenOk();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        // Puts both keys in the file first, so that the next commit has to delete saved rows.
        ASSERT_TRUE(store->Commit());
        store->DeleteAll();
        ASSERT_TRUE(store->Commit());
    }
    EXPECT_TRUE(OpenOk()->Keys().empty());
}

TEST_F(SqlitePrefsStoreTest, AnotherConnectionSeesOnlyCommittedFlushes) {
    auto writer = OpenOk();
    writer->SetInt("Game_Wood", 1);
    ASSERT_TRUE(writer->Commit());
    // These two writes stay in the writer's open transaction. WAL mode lets the reader work beside
    // it and see the last commit, so it gets 1 and no Game_Stone.
    writer->SetInt("Game_Wood", 2);
    writer->SetInt("Game_Stone", 3);

    auto reader = OpenOk();
    EXPECT_EQ(reader->GetInt("Game_Wood", 0), 1);
    EXPECT_FALSE(reader->HasKey("Game_Stone"));

    ASSERT_TRUE(writer->Commit());
    // The same reader sees the new values without reopening, so its earlier reads must not pin an
    // old snapshot.
    EXPECT_EQ(reader->GetInt("Game_Wood", 0), 2);
    EXPECT_EQ(reader->GetInt("Game_Stone", 0), 3);
}

// A second copy of the game writing the same file holds the write lock for its
// flush; our writes then fail after the busy timeout and Commit says so.
TEST_F(SqlitePrefsStoreTest, WritesBlockedByAnotherWriterAreReportedByCommit) {
    auto other = OpenOk();
    auto store = OpenOk();
    store->SetInt("Game_Wood", 1);
    ASSERT_TRUE(store->Commit());
    other->SetInt("Game_Stone", 2);  // holds the lock until it commits

    // Cleared here so that the single error counted below belongs to the blocked flush.
    Log::ClearMemory();
    store->SetInt("Game_Wood", 5);
    store->SetString("label", "dropped");
    EXPECT_TRUE(store->IsDirty());
    // A write that failed is not kept in memory: reads go on giving the committed 1, and the new
    // key does not appear.
    EXPECT_EQ(store->GetInt("Game_Wood", 0), 1);
    EXPECT_FALSE(store->HasKey("label"));
    EXPECT_FALSE(store->Commit());
    // The failed commit also ends the flush. The lost writes are not pending any more, so a caller
    // who still wants them has to set them again.
    EXPECT_FALSE(store->IsDirty());
    // One line for the lost flush, naming the file and the cause.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file.string()));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "locked"));

    ASSERT_TRUE(other->Commit());
    // With the lock released the same store can write again, without being reopened.
    store->SetInt("Game_Wood", 6);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(other->GetInt("Game_Wood", 0), 6);
    EXPECT_EQ(other->GetInt("Game_Stone", 0), 2);
}

TEST_F(SqlitePrefsStoreTest, AKilledProcessLosesOnlyItsUncommittedWrites) {
    RunAndKill([&] {
        auto store = SqlitePrefsStore::Open(file).store;
        if (!store) {
            _exit(1);
        }
        store->SetInt("Game_Wood", 1);
        store->SetString("FreeSpinTimeKey", "first");
        store->Commit();
        // One overwrite, one new key and one deletion stay uncommitted, and all three have to be
        // undone after the kill.
        store->SetInt("Game_Wood", 2);
        store->SetInt("Game_Stone", 3);
        store->DeleteKey("FreeSpinTimeKey");
        DieNow();
    });
    EXPECT_TRUE(fs::exists(folder / "prefs.sqlite-wal"));  // the killed process never closed

    auto store = OpenOk();
    EXPECT_EQ(store->GetInt("Game_Wood", 0), 1);
    EXPECT_FALSE(store->HasKey("Game_Stone"));
    EXPECT_EQ(store->GetString("FreeSpinTimeKey", ""), "first");
    // Picking up the log of a killed process is normal work and must not be logged as an error.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// A process killed at arbitrary moments while it flushes leaves every key of
// one flush with the same number: never a mix of two flushes.
TEST_F(SqlitePrefsStoreTest, AKillDuringFlushesLeavesOneWholeFlush) {
    constexpr int kKeys = 200;
    for (int round = 0; round < 8; ++round) {
        // Over this pipe the child sends one byte after its first commit, so the parent does not
        // kill it before a whole flush exists.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            auto store = SqlitePrefsStore::Open(file).store;
            if (!store) {
                _exit(1);
            }
            for (int flush = 1; flush < 1000000; ++flush) {
                for (int k = 0; k < kKeys; ++k) {
                    // Each flush writes its own number under all 200 keys, and a label whose
                    // length follows from that number: flush 1000 gives 1000 % 997 = 3 characters.
                    store->SetInt(fmt::format("k{}", k), flush);
                }
                store->SetString("label", std::string(static_cast<std::size_t>(flush % 997), 'x'));
                store->Commit();
                if (flush == 1 && write(ready[1], "r", 1) != 1) {
                    _exit(2);
                }
            }
            _exit(0);
        }
        // The parent has to close its copy of the write end. Otherwise the read below would wait
        // forever if the child ended without sending its byte.
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(read(ready[0], &signal, 1), 1) << "the writer never committed";
        close(ready[0]);
        // The delay grows from 0 to 21 milliseconds over the eight rounds, so the kill lands at
        // different points of the flushing.
        usleep(static_cast<useconds_t>(round * 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Guards against a child that stopped by itself, in which case the round would not have
        // tested a kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own: " << status;

        auto store = OpenOk();
        ASSERT_NE(store, nullptr);
        int flush = store->GetInt("k0", -1);
        // At least flush 1 must be there, because the byte was sent only after that commit
        // returned.
        ASSERT_GE(flush, 1) << "round " << round;
        for (int k = 1; k < kKeys; ++k) {
            ASSERT_EQ(store->GetInt(fmt::format("k{}", k), -1), flush) << "round " << round;
        }
        // The label is the last write of a flush, so its length shows whether the end of the flush
        // arrived along with k0.
        EXPECT_EQ(store->GetString("label", "?").size(), static_cast<std::size_t>(flush % 997));
    }
}

TEST_F(SqlitePrefsStoreTest, AFreshFileRecordsTheFormatVersion) {
    // Opening alone has to create the file with its version; the reset closes it before another
    // connection looks.
    OpenOk().reset();
    sqlite3* db = nullptr;
    // A plain read-only connection bypasses the store and shows what the file itself records.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), SqlitePrefsStore::kSchemaVersion);
    sqlite3_finalize(s);
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // WAL mode is stored in the file, so a connection that did not set it still reports it. The
    // text belongs to the statement and must be read before it is finalized.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// ---------------------------------------------------------------------------
// Files that are not usable preferences

// Runs SQL on a database of its own at `path`.
void MakeDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

struct BrokenCase {
    const char* name;
    // Gets a path in a fresh folder where nothing exists yet, and has to leave an unusable file or
    // folder there.
    std::function<void(const fs::path&)> make;
};

class SqlitePrefsStoreBroken : public SqlitePrefsStoreTest,
                               public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(SqlitePrefsStoreBroken, IsMovedAsideWithItsBytesAndAFreshStoreTakesItsPlace) {
    GetParam().make(file);
    // Asked before Open, which moves the thing away. A folder has no bytes to compare, so for it
    // only the kind is checked.
    bool isFile = fs::is_regular_file(file);
    std::string original = isFile ? test::ReadBytes(file) : std::string();
    // Some cases use the store to build their file, so lines logged until now are dropped.
    Log::ClearMemory();

    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_FALSE(opened.movedAside.empty());
    EXPECT_EQ(opened.movedAside.parent_path(), file.parent_path());
    EXPECT_EQ(opened.movedAside.filename().string().rfind("prefs.sqlite.corrupt-", 0), 0u)
        << opened.movedAside;
    if (isFile) {
        EXPECT_TRUE(test::ReadBytes(opened.movedAside) == original);
    } else {
        EXPECT_TRUE(fs::is_directory(opened.movedAside));
    }

    EXPECT_EQ(Log::Count(LogLevel::Error), 1u);
    ASSERT_FALSE(Log::Recent().empty());
    const std::string& line = Log::Recent().back().text;
    // The trailing space matters: the aside path begins with the file's own path, so without the
    // space that path alone would satisfy the check.
    EXPECT_NE(line.find(file.string() + " "), std::string::npos) << line;
    EXPECT_NE(line.find(opened.movedAside.string()), std::string::npos) << line;

    EXPECT_TRUE(opened.store->Keys().empty());
    opened.store->SetInt("Game_Wood", 14);
    ASSERT_TRUE(opened.store->Commit());
    opened.store.reset();
    // OpenOk also checks that the fresh store is not taken for a broken one in its turn.
    EXPECT_EQ(OpenOk()->GetInt("Game_Wood", 10), 14);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqlitePrefsStoreBroken,
    ::testing::Values(
        BrokenCase{"Garbage",
                   [](const fs::path& f) {
                       std::string bytes;
                       for (int i = 0; i < 5000; ++i) {
                           // The cast keeps the low byte, giving 0, 239, 222 and so on: the same
                           // bytes on every run, and not the text a SQLite file starts with.
                           bytes.push_back(static_cast<char>(i * 7919));
                       }
                       test::WriteBytes(f, bytes);
                   }},
        BrokenCase{"PlainText",
                   [](const fs::path& f) { test::WriteBytes(f, "Game_Wood=10\nGame_Stone=10\n"); }},
        BrokenCase{"TruncatedDatabase",
                   [](const fs::path& f) {
                       WriteSeveralPages(f);
                       // Closing has brought every page into the file, so no log holds a second
                       // copy of the half cut off next.
                       ASSERT_FALSE(fs::exists(fs::path(f.string() + "-wal")));
                       fs::resize_file(f, fs::file_size(f) / 2);
                   }},
        BrokenCase{"DamagedPages",
                   [](const fs::path& f) {
                       WriteSeveralPages(f);
                       // The first page stays whole, so the header still looks valid and the
                       // damage shows only further in.
                       std::string bytes = test::ReadBytes(f);
                       // Spoil the b-tree header of every page after the first.
                       for (std::size_t i = 4096; i < bytes.size(); i += 4096) {
                           // A b-tree page header takes 8 bytes on a leaf and 12 on an interior
                           // page, so 12 cover both kinds.
                           for (std::size_t j = 0; j < 12; ++j) {
                               bytes[i + j] = '\x5a';
                           }
                       }
                       test::WriteBytes(f, bytes);
                   }},
        BrokenCase{"Directory",
                   [](const fs::path& f) {
                       fs::create_directory(f);
                       test::WriteBytes(f / "inside.txt", "kept");
                   }},
        BrokenCase{"ForeignDatabase",
                   [](const fs::path& f) {
                       // A sound database of something else: it has no prefs table, and its
                       // user_version stays at the default 0.
                       MakeDatabase(f,
                                    "CREATE TABLE scores (name TEXT, points INT);"
                                    "INSERT INTO scores VALUES ('a', 1);");
                   }},
        BrokenCase{"WrongTableLayout",
                   [](const fs::path& f) {
                       // Table name and version fit, so only the columns give it away.
                       MakeDatabase(f,
                                    "CREATE TABLE prefs (name TEXT, number INT);"
                                    "PRAGMA user_version = 1;");
                   }},
        BrokenCase{"KeyWithoutPrimaryKey",
                   [](const fs::path& f) {
                       // The column names are right, but without a primary key nothing would stop
                       // one key from having two rows.
                       MakeDatabase(f,
                                    "CREATE TABLE prefs (key TEXT, value);"
                                    "PRAGMA user_version = 1;");
                   }},
        BrokenCase{"TableMissing",
                   [](const fs::path& f) {
                       MakeDatabase(f, "CREATE TABLE other (x); PRAGMA user_version = 1;");
                   }},
        BrokenCase{"NegativeVersionOfAnotherLayout",
                   [](const fs::path& f) {
                       // A version of -2 on a proper prefs table leads to a salvage. Here the key
                       // column is missing too, so there is nothing to copy and the file counts as
                       // corrupt.
                       MakeDatabase(f,
                                    "CREATE TABLE prefs (name TEXT PRIMARY KEY, value);"
                                    "PRAGMA user_version = -2;");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefsStoreTest, TheWriteAheadLogMovesAsideWithItsDatabase) {
    WriteSeveralPages(file);
    RunAndKill([&] {
        auto store = SqlitePrefsStore::Open(file).store;
        if (!store) {
            _exit(1);
        }
        store->SetInt("Game_Wood", 33);
        store->Commit();
        DieNow();
    });
    const fs::path wal = file.string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    // Both files are read before Open, as it moves them; the log has to arrive beside the aside
    // file unchanged, ready for a later rescue.
    std::string walBytes = test::ReadBytes(wal);
    fs::resize_file(file, fs::file_size(file) / 2);  // pages the log does not hold are gone
    std::string bytes = test::ReadBytes(file);

    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_FALSE(opened.movedAside.empty());
    EXPECT_TRUE(test::ReadBytes(opened.movedAside) == bytes);
    EXPECT_TRUE(test::ReadBytes(opened.movedAside.string() + "-wal") == walBytes);
    EXPECT_FALSE(opened.store->HasKey("Game_Wood"));  // the old log was not replayed here
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileNextToALogIsMovedAsideNotStrippedOfIt) {
    test::WriteBytes(file, "");
    // An empty file alone counts as a new store. With a log beside it both have to move aside, so
    // that the log's bytes survive.
    test::WriteBytes(file.string() + "-wal", "log bytes the player may need");
    auto opened = SqlitePrefsStore::Open(file);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    ASSERT_FALSE(opened.movedAside.empty());
    EXPECT_EQ(test::ReadBytes(opened.movedAside.string() + "-wal"),
              "log bytes the player may need");
}

TEST_F(SqlitePrefsStoreTest, SecondBreakageGetsItsOwnAsideName) {
    std::vector<fs::path> asides;
    for (const char* junk : {"first junk", "second junk", "third junk"}) {
        test::WriteBytes(file, std::string(junk) + std::string(600, '!'));
        auto opened = SqlitePrefsStore::Open(file);
        ASSERT_NE(opened.store, nullptr) << opened.error;
        asides.push_back(opened.movedAside);
        opened.store.reset();
        // Whatever log or index is left would otherwise lie beside the next junk file. remove()
        // only returns false when there is nothing to delete.
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::remove(file.string() + suffix);
        }
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    // Reading all three back shows that no later breakage overwrote an earlier aside file.
    EXPECT_EQ(test::ReadBytes(asides[0]).rfind("first junk", 0), 0u);
    EXPECT_EQ(test::ReadBytes(asides[1]).rfind("second junk", 0), 0u);
    EXPECT_EQ(test::ReadBytes(asides[2]).rfind("third junk", 0), 0u);
}

TEST_F(SqlitePrefsStoreTest, AnEmptyFileIsANewStore) {
    // To SQLite a file of zero bytes is a valid empty database, so nothing is moved or logged.
    test::WriteBytes(file, "");
    auto store = OpenOk();
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(SqlitePrefsStoreTest, AFileOfANewerBuildIsLeftUntouched) {
    // The layout is the proper one, so the version number is the sole reason for refusing this
    // file.
    MakeDatabase(file,
                 "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES ('Game_Wood', 50);"
                 "PRAGMA user_version = 7;");
    std::string bytes = test::ReadBytes(file);
    auto opened = SqlitePrefsStore::Open(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_TRUE(opened.movedAside.empty());
    EXPECT_NE(opened.error.find("newer"), std::string::npos) << opened.error;
    EXPECT_TRUE(Log::Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(test::ReadBytes(file), bytes);
    // One entry in the folder means no aside copy and no log or index left behind by the look
    // inside.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

TEST_F(SqlitePrefsStoreTest, NoStoreWhereNoFileCanBeCreated) {
    test::WriteBytes(folder / "plain-file", "x");
    // In the first path the parent folder does not exist; in the second the parent is a regular
    // file. Open must create neither folder nor file.
    for (const fs::path& where :
         {folder / "missing" / "prefs.sqlite", folder / "plain-file" / "prefs.sqlite"}) {
        Log::ClearMemory();
        auto opened = SqlitePrefsStore::Open(where);
        EXPECT_EQ(opened.store, nullptr);
        EXPECT_FALSE(opened.error.empty());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, where.string())) << where;
        EXPECT_FALSE(fs::exists(where));
    }
    EXPECT_EQ(test::ReadBytes(folder / "plain-file"), "x");
}

// The session plays on with its values in memory, and says from the start,
// and at its flushes, that nothing reaches the disk.
TEST_F(SqlitePrefsStoreTest, OpenOrMemoryFallsBackToAMemoryStoreThatSaysNothingIsSaved) {
    const fs::path missing = folder / "missing" / "prefs.sqlite";
    auto store = SqlitePrefsStore::OpenOrMemory(missing);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<MemoryPrefsStore*>(store.get()), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "nothing will be saved this session"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, missing.string()));
    store->SetInt("Game_Wood", 3);
    Log::ClearMemory();
    // Fails because a write was pending, yet the value stays readable in memory. The commit below
    // succeeds, so this one must have cleared the pending state.
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->GetInt("Game_Wood", 0), 3);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "nothing is being saved"));
    EXPECT_TRUE(store->Commit()) << "a flush without writes loses nothing";

    auto onDisk = SqlitePrefsStore::OpenOrMemory(file);
    EXPECT_NE(dynamic_cast<SqlitePrefsStore*>(onDisk.get()), nullptr);
}

TEST_F(SqlitePrefsStoreTest, AReadOnlyFileIsLeftUntouched) {
    // Root can write in spite of the permission bits, so the open would succeed and the test would
    // fail for no reason.
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind root";
    }
    // The temporary store is destroyed at the end of this statement, which commits the 20 and
    // closes the file before its permissions change.
    OpenOk()->SetInt("Game_Wood", 20);
    fs::permissions(file, fs::perms::owner_read);
    auto opened = SqlitePrefsStore::Open(file);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_TRUE(opened.movedAside.empty());
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(OpenOk()->GetInt("Game_Wood", 0), 20);
}

TEST_F(SqlitePrefsStoreTest, ABrokenFileThatCannotBeMovedIsLeftAsItIs) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "folder permissions do not bind root";
    }
    test::WriteBytes(file, std::string(600, '?'));
    // Renaming needs write permission on the folder, not on the file. The execute bit stays, so
    // that the file can still be reached and judged.
    fs::permissions(folder.path, fs::perms::owner_read | fs::perms::owner_exec);
    auto opened = SqlitePrefsStore::Open(file);
    // Restored at once, before any check, so that the fixture can remove the folder whatever the
    // outcome.
    fs::permissions(folder.path, fs::perms::owner_all);
    EXPECT_EQ(opened.store, nullptr);
    EXPECT_TRUE(opened.movedAside.empty());
    EXPECT_NE(opened.error.find("could not be moved aside"), std::string::npos) << opened.error;
    EXPECT_EQ(test::ReadBytes(file), std::string(600, '?'));
    // The file is still the only entry: the failed move left no partial copy and no new store.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace engine
