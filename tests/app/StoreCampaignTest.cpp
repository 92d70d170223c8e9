// A seeded campaign of damaged saves: byte flips, truncations, foreign
// layouts, values of the wrong type or beyond their range, non-finite
// numbers, stray and foreign logs and indexes. For each one the store is
// opened in this process and the game is run on a copy of it: nothing
// crashes or hangs, the game comes up, and a save that could be read is
// never lost (its values come back, or its bytes are kept in a file aside).
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <variant>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "engine/log/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

using Value = std::variant<std::monostate, std::int64_t, double, std::string>;
using Rows = std::map<std::string, Value>;

// Values match only when they hold the same alternative, so integer 1 and double 1.0 differ.
// Doubles are compared by their bits, which tells 0.0 from -0.0, and two NaNs count as equal
// because == would never match them.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index())
        return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0 || (std::isnan(*x) && std::isnan(y));
    }
    return a == b;
}

// With the sizes equal, finding each key of `a` in `b` is enough to prove that both hold the same
// keys.
bool SameRows(const Rows& a, const Rows& b) {
    if (a.size() != b.size())
        return false;
    for (const auto& [k, v] : a) {
        auto it = b.find(k);
        if (it == b.end() || !Same(v, it->second))
            return false;
    }
    return true;
}

// Creates the file when it is absent, which the foreign layouts rely on. Results are ignored:
// sqlite3_exec stops at the first statement that fails, and the statements before it keep their
// effect. In WAL mode, closing the last connection normally folds the log into the file.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// What the file and its log hold, read as any SQLite reader would, from a
// copy (so the reading changes nothing); nothing when it does not read.
std::optional<Rows> ReadIndependently(const fs::path& file, const fs::path& scratch) {
    std::error_code ec;
    // A log left over from an earlier reading would be replayed into the new copy, so the scratch
    // folder starts empty.
    fs::remove_all(scratch, ec);
    fs::create_directories(scratch);
    if (!fs::is_regular_file(file))
        return std::nullopt;
    fs::copy_file(file, scratch / "p.sqlite", ec);
    // The log travels with the file because commits that were not yet folded in exist only there.
    // The "-shm" index is not copied, since SQLite rebuilds it from the log.
    if (fs::is_regular_file(file.string() + "-wal"))
        fs::copy_file(file.string() + "-wal", scratch / "p.sqlite-wal", ec);
    sqlite3* db = nullptr;
    std::optional<Rows> rows;
    // Without SQLITE_OPEN_CREATE, a copy that failed is an error and not a new empty database.
    // Write access lets SQLite recover the log.
    if (sqlite3_open_v2((scratch / "p.sqlite").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        // Preparing fails when there is no `prefs` table with both columns, and `rows` then stays
        // empty. A table without rows gives an engaged but empty map instead, which counts as a
        // readable save.
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            rows.emplace();
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                // The length comes from sqlite3_column_bytes after the text was fetched, so it
                // measures the converted text and keeps embedded zero bytes. A NULL key becomes
                // the empty string.
                std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
                Value v;
                switch (sqlite3_column_type(s, 1)) {
                    case SQLITE_INTEGER:
                        v = sqlite3_column_int64(s, 1);
                        break;
                    case SQLITE_FLOAT:
                        v = sqlite3_column_double(s, 1);
                        break;
                    // `v` stays std::monostate, the form NULL takes in Rows.
                    case SQLITE_NULL:
                        break;
                    // Text and blobs both end up as strings, so x'00ff' is a string of two bytes.
                    default: {
                        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
                        v = std::string(t ? t : "",
                                        static_cast<std::size_t>(sqlite3_column_bytes(s, 1)));
                    }
                }
                (*rows)[key] = v;
            }
            // Any end other than SQLITE_DONE means the scan broke off, perhaps on a damaged page.
            // The rows read so far are dropped, so a partial save counts as unreadable.
            if (rc != SQLITE_DONE)
                rows.reset();
        }
        // The statement has to go before the connection, because sqlite3_close refuses while one
        // is open. Finalizing null does nothing, which covers a failed prepare.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    fs::remove_all(scratch, ec);
    return rows;
}

// Every regular file's bytes anywhere under `folder`.
std::set<std::string> BytesIn(const fs::path& folder) {
    // Only contents are kept, not names, so a save set aside is found under whatever name it was
    // given. Files with equal bytes collapse into one entry.
    std::set<std::string> all;
    std::error_code ec;
    // With an error code the iterator becomes the end iterator on failure, so a folder that cannot
    // be read gives an empty or shorter set and does not throw.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            all.insert(campaign::Slurp(it->path()));
    }
    return all;
}

// MakeSave writes these keys and the "wrong types" damage updates them by name, so a key added
// here is covered by both.
const char* const kGameInts[] = {"Game_Wood",     "Game_Stone",       "Game_Sand",
                                 "Game_Diamond",  "GameLevel",        "GameExp",
                                 "ActiveTimeKey", "FreeSpinStateKey", "CoachIndexKey"};
const char* const kGameTimes[] = {"OpenGameTimeKey", "LeaveGameTimeKey", "FirstLoginTimeKey",
                                  "FreeSpinTimeKey"};

// A save as the game writes it, with values drawn from `rng`; left with its
// last flush in the log (a killed session) when `killed`.
void MakeSave(const fs::path& file, std::mt19937& rng, bool killed) {
    // Runs in this process or in the forked child. It gives false when the store does not open or
    // the commit fails.
    auto write = [&] {
        auto store = engine::SqlitePrefsStore::Open(file).store;
        if (!store)
            return false;
        // The draws are reduced further for each key: the integers become 1 to 50, so 100000 gives
        // 100000 % 50 + 1 = 1.
        std::uniform_int_distribution<int> amount(0, 100000);
        for (const char* k : kGameInts)
            store->SetInt(k, amount(rng) % 50 + 1);
        // The last digit of the day runs from 0 to 8, giving the 20th to the 28th. The game is
        // later started at noon on the 22nd, so saved times can lie before, at or after its clock.
        for (const char* k : kGameTimes)
            store->SetString(k, "2026-12-2" + std::to_string(amount(rng) % 9) + " 12:00:00");
        store->SetString("GameTimeKey", std::to_string(amount(rng)));
        // Whole numbers from 0 to 299 are exact as float and as double, so the bitwise comparison
        // in Same holds after the round trip.
        store->SetFloat("RewardTimeKey_typeDoubleSpeed", static_cast<float>(amount(rng) % 300));
        for (int i = 0; i < amount(rng) % 40; ++i)
            store->SetInt("Build_Unlock_" + std::to_string(i), 1);
        return store->Commit();
    };
    if (!killed) {
        ASSERT_TRUE(write());
        return;
    }
    pid_t child = fork();
    // The child draws from its own copy of `rng`, so the parent's generator stays where it was at
    // the fork. It leaves by _exit or SIGKILL, so it never returns into the test framework or runs
    // exit handlers inherited from the parent.
    if (child == 0) {
        if (!write())
            _exit(1);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    // Waiting reaps the child and makes sure it no longer touches the files when the damage is
    // applied.
    waitpid(child, &status, 0);
}

void FlipBytes(const fs::path& file, std::mt19937& rng, std::size_t from, std::size_t to,
               int count) {
    std::string bytes = campaign::Slurp(file);
    if (bytes.empty())
        return;
    // Callers pass SIZE_MAX for "to the end", and this cuts it down to the file's real size. `to`
    // itself is exclusive.
    to = std::min(to, bytes.size());
    for (int i = 0; i < count; ++i) {
        const std::size_t at = from + rng() % std::max<std::size_t>(1, to - from);
        // The mask is 1 to 255 and never 0, so each step changes the byte it hits: 0x41 with mask
        // 1 becomes 0x40. Positions may repeat, so fewer than `count` bytes can differ in the end.
        bytes[at] = static_cast<char>(bytes[at] ^ static_cast<char>(1 + rng() % 255));
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The damages, each a function of the case folder's save and a seeded rng.
using Damage = std::function<void(const fs::path& file, const fs::path& folder, std::mt19937&)>;

// A case picks its damage by its number modulo the length of this list. With 21 entries, case 24
// takes index 3, the truncation. Inserting or moving an entry therefore changes what a given case
// number does.
std::vector<std::pair<std::string, Damage>> Damages() {
    const auto wal = [](const fs::path& f) { return fs::path(f.string() + "-wal"); };
    return {
        {"byte flips", [](auto& f, auto&, auto& r) { FlipBytes(f, r, 0, SIZE_MAX, 1 + r() % 8); }},
        {"header flips", [](auto& f, auto&, auto& r) { FlipBytes(f, r, 0, 100, 1 + r() % 3); }},
        {"page flips",
         [](auto& f, auto&, auto& r) { FlipBytes(f, r, 100, SIZE_MAX, 1 + r() % 40); }},
        {"truncation",
         [](auto& f, auto&, auto& r) {
             // The new size is 0 to size - 1, so a file that is not empty always gets shorter and
             // may end up empty. The lower bound of 1 keeps the modulo defined for an empty file.
             fs::resize_file(f, r() % std::max<std::uintmax_t>(1, fs::file_size(f)));
         }},
        {"garbage appended",
         [](auto& f, auto&, auto& r) {
             std::ofstream out(f, std::ios::binary | std::ios::app);
             // 5000 is no multiple of any SQLite page size, so whole pages are followed by a tail
             // that ends inside a page.
             for (int i = 0; i < 5000; ++i)
                 out.put(static_cast<char>(r()));
         }},
        {"version bytes", [](auto& f, auto&, auto& r) { FlipBytes(f, r, 60, 64, 4); }},
        {"read/write version", [](auto& f, auto&, auto& r) { FlipBytes(f, r, 18, 20, 1); }},
        {"foreign layout",
         [](auto& f, auto&, auto& r) {
             // The first two layouts lack the key and value columns, so ReadIndependently gives
             // nothing and only the kept bytes can pass the case. The other three do read: two as
             // empty saves and the last with the single row Game_Wood = 3.
             static const char* const layouts[] = {
                 "CREATE TABLE prefs (name TEXT, number INT); INSERT INTO prefs VALUES ('a', 1);",
                 "CREATE TABLE scores (who, points); PRAGMA user_version = 1;",
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, value, extra);",
                 "CREATE TABLE prefs (key, value); PRAGMA user_version = 1;",
                 "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, value); PRAGMA user_version "
                 "= 1; INSERT INTO prefs VALUES ('Game_Wood', 3);"};
             // The old database goes first so that Sql builds the layout in a new file.
             fs::remove(f);
             Sql(f, layouts[r() % std::size(layouts)]);
         }},
        {"wrong types",
         [](auto& f, auto&, auto& r) {
             static const char* const values[] = {"'many'", "2.5", "x'00ff'",
                                                  "NULL",   "''",  "9223372036854775807"};
             // A coin toss per key decides whether it is touched, so a case can mix good and bad
             // values or change none.
             std::string sql;
             for (const char* k : kGameInts)
                 if (r() % 2)
                     sql += std::string("UPDATE prefs SET value = ") + values[r() % 6] +
                            " WHERE key = '" + k + "';";
             for (const char* k : kGameTimes)
                 if (r() % 2)
                     sql += std::string("UPDATE prefs SET value = 12 WHERE key = '") + k + "';";
             Sql(f, sql);
         }},
        {"non-finite numbers",
         [](auto& f, auto&, auto&) {
             // The literal 9e999 overflows a double and is stored as infinity. SQLite turns a NaN
             // into NULL, so that one is written as the text 'nan'.
             Sql(f,
                 "UPDATE prefs SET value = 9e999 WHERE key = 'RewardTimeKey_typeDoubleSpeed';"
                 "UPDATE prefs SET value = 'nan' WHERE key = 'GameTimeKey';"
                 "INSERT OR REPLACE INTO prefs VALUES ('RewardTimeKey_typeSpin', -9e999);");
         }},
        {"out of range",
         [](auto& f, auto&, auto& r) {
             // Each case applies one of these. 2147483647 is the largest 32-bit int, so adding one
             // overflows, and 4294967296 is 2 to the 32nd, whose low 32 bits are all zero. '1e400'
             // is beyond the range of a double.
             static const char* const sql[] = {
                 "UPDATE prefs SET value = -5 WHERE key = 'Game_Wood';",
                 "UPDATE prefs SET value = 2147483647 WHERE key = 'ActiveTimeKey';",
                 "UPDATE prefs SET value = -3 WHERE key = 'GameLevel';",
                 "UPDATE prefs SET value = 99 WHERE key = 'FreeSpinStateKey';",
                 "UPDATE prefs SET value = '1e400' WHERE key = 'GameTimeKey';",
                 "UPDATE prefs SET value = '0000-01-01 00:00:00' WHERE key = 'OpenGameTimeKey';",
                 "UPDATE prefs SET value = '9999-12-31 23:59:59' WHERE key = 'FreeSpinTimeKey';",
                 "UPDATE prefs SET value = 4294967296 WHERE key = 'Game_Stone';"};
             Sql(f, sql[r() % std::size(sql)]);
         }},
        {"huge text",
         [](auto& f, auto&, auto&) {
             // In SQLite's printf the precision of %c is a repeat count, so the value is one
             // million x characters.
             Sql(f,
                 "UPDATE prefs SET value = printf('%.*c', 1000000, 'x') WHERE key = "
                 "'GameTimeKey';");
         }},
        {"log of another store",
         [wal](auto& f, auto& folder, auto& r) {
             // The second save is built inside the case folder and removed again below. Otherwise
             // it would be copied for the game and its bytes would count among the files kept.
             const fs::path other = folder / "other" / "prefs.sqlite";
             fs::create_directories(other.parent_path());
             MakeSave(other, r, true);
             std::error_code ec;
             fs::copy_file(wal(other), wal(f), fs::copy_options::overwrite_existing, ec);
             fs::remove_all(other.parent_path(), ec);
         }},
        {"log without its file",
         [wal](auto& f, auto&, auto&) {
             // Without a log there is nothing to orphan and the save stays whole. With one, the
             // main file is gone but the log's bytes are still recorded as input, so they have to
             // survive.
             if (fs::exists(wal(f)))
                 fs::remove(f);
         }},
        {"garbage log",
         [wal](auto& f, auto&, auto& r) {
             // Appending leaves an existing log's frames in front of the noise, where SQLite can
             // still read them. Without a log, the noise becomes the whole log.
             std::ofstream out(wal(f), std::ios::binary | std::ios::app);
             for (int i = 0; i < 3000; ++i)
                 out.put(static_cast<char>(r()));
         }},
        {"log flips",
         [wal](auto& f, auto&, auto& r) {
             if (fs::exists(wal(f)))
                 FlipBytes(wal(f), r, 0, SIZE_MAX, 1 + r() % 6);
         }},
        {"garbage index",
         [](auto& f, auto&, auto& r) {
             // ReadIndependently does not copy the index, so the save still counts as readable and
             // the store has to cope with the noise.
             std::ofstream out(f.string() + "-shm", std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 32768; ++i)
                 out.put(static_cast<char>(r()));
         }},
        {"folder as index",
         [](auto& f, auto&, auto&) { fs::create_directory(f.string() + "-shm"); }},
        {"one byte beside its log",
         [](auto& f, auto&, auto&) { std::ofstream(f, std::ios::trunc) << "x"; }},
        {"refusing trigger",
         [](auto& f, auto&, auto&) {
             // Reading still works but every insert into `prefs` aborts, so the store meets a save
             // it can read and not write.
             Sql(f,
                 "CREATE TRIGGER t BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); "
                 "END;");
         }},
        {"folder as store",
         [](auto& f, auto&, auto&) {
             // A log beside the store stays in place and is then the only input whose bytes must
             // be kept.
             std::error_code ec;
             fs::remove(f, ec);
             fs::create_directory(f);
         }},
    };
}

// A case can add to `savesLost` twice, once for the store opened in this process and once for the
// game's run.
struct Tally {
    int tries = 0, crashes = 0, hangs = 0, failedBoots = 0, savesLost = 0;
    std::vector<std::string> failures;
};

TEST(StoreCampaignTest, NoDamagedSaveCrashesHangsOrIsLost) {
    testing_support::TempDir tmp;
    const auto damages = Damages();
    const int cases = campaign::Cases(300);
    engine::Log::SetStderrEnabled(false);
    Tally tally;
    // One slot per case, sized up front: `prepare` fills slot i and `judge` reads it after the
    // game has run.
    std::vector<std::optional<Rows>> readable(static_cast<std::size_t>(cases));
    std::vector<std::set<std::string>> inputs(static_cast<std::size_t>(cases));
    std::vector<std::string> names(static_cast<std::size_t>(cases));

    auto prepare = [&](int i) {
        // The seed depends on the case number alone, so a failing case can be repeated from the
        // number in its message.
        std::mt19937 rng(static_cast<std::uint32_t>(7919 * i + 1));
        const auto& [name, damage] = damages[static_cast<std::size_t>(i) % damages.size()];
        names[static_cast<std::size_t>(i)] = name;
        const fs::path folder = tmp.Path() / ("case" + std::to_string(i));
        const fs::path a = folder / "a";
        fs::create_directories(a);
        const fs::path file = a / "prefs.sqlite";
        MakeSave(file, rng, rng() % 2 == 0);
        damage(file, a, rng);
        // What the damaged save holds, and its bytes, before anything opens it.
        readable[static_cast<std::size_t>(i)] = ReadIndependently(file, folder / "scratch");
        // These are the bytes that must survive if the values do not. Empty files hold nothing to
        // lose and are skipped, and the index is left out because it carries no saved data.
        for (const char* suffix : {"", "-wal"}) {
            std::error_code ec;
            const fs::path p = file.string() + suffix;
            if (fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0)
                inputs[static_cast<std::size_t>(i)].insert(campaign::Slurp(p));
        }
        // The copy is taken before the store opens `a`, so the game meets the same damage and not
        // what the store made of it.
        const fs::path b = folder / "b";
        fs::copy(a, b, fs::copy_options::recursive);

        // The store in this process: its values, or the bytes kept aside.
        {
            auto opened = engine::SqlitePrefsStore::Open(file);
            const auto& before = readable[static_cast<std::size_t>(i)];
            bool kept = true;
            const auto now = BytesIn(a);
            // Every input has to turn up unchanged, the log as well as the file. With no inputs
            // recorded this holds trivially.
            for (const auto& bytes : inputs[static_cast<std::size_t>(i)])
                kept = kept && now.contains(bytes);
            bool back = false;
            // Values can only be compared when the independent reader got some. For an unreadable
            // save `back` stays false and the bytes decide.
            if (opened.store && before) {
                Rows rows;
                for (const auto& key : opened.store->Keys()) {
                    switch (opened.store->KindOf(key)) {
                        case engine::PrefsKind::Int:
                            rows[key] = static_cast<std::int64_t>(opened.store->GetInt(key, 0));
                            break;
                        case engine::PrefsKind::Float: {
                            const float v = opened.store->GetFloat(key, 0.f);
                            // SQLite stores NaN as NULL and ReadIndependently gives an empty Value
                            // for NULL, so a NaN is mapped to the same form before the comparison.
                            rows[key] = std::isnan(v) ? Value{} : Value{static_cast<double>(v)};
                            break;
                        }
                        default:
                            rows[key] = opened.store->GetString(key, "");
                    }
                }
                back = SameRows(rows, *before);
            }
            // Either outcome is enough. A store that changes or drops a value while opening must
            // have kept the damaged bytes.
            if (!kept && !back) {
                ++tally.savesLost;
                tally.failures.push_back(fmt::format("case {} ({}): the store lost the save{}", i,
                                                     name, before ? " it could read" : ""));
            }
        }
        campaign::Run run;
        // The fixed start time keeps the saved dates near the game's clock whatever day the test
        // runs.
        run.args = {"sim",          "--seconds",           "0.5",   "--data-dir", b.string(),
                    "--start-time", "2026-12-22 12:00:00", "--json"};
        run.outFile = folder / "out.txt";
        run.errFile = folder / "err.txt";
        return run;
    };
    // A case counts as a crash, a hang or a failed boot, in that order of precedence, and never as
    // two of them.
    auto judge = [&](int i, const campaign::Outcome& o) {
        ++tally.tries;
        const std::string& name = names[static_cast<std::size_t>(i)];
        const fs::path b = tmp.Path() / ("case" + std::to_string(i)) / "b";
        if (o.crashed) {
            ++tally.crashes;
            tally.failures.push_back(
                fmt::format("case {} ({}): signal {}: {}", i, name, o.signal, o.err));
        } else if (o.hung) {
            ++tally.hangs;
            tally.failures.push_back(fmt::format("case {} ({}): hung", i, name));
        } else if (o.exitCode != 0) {
            ++tally.failedBoots;
            tally.failures.push_back(
                fmt::format("case {} ({}): exit {}: {}", i, name, o.exitCode, o.err));
        }
        // The game's own run: whatever it read, the save's keys are still
        // there afterwards, or the damaged bytes are kept beside it.
        if (const auto& before = readable[static_cast<std::size_t>(i)]; before && !o.crashed) {
            // `scratch2` lies outside `b`, so the temporary copy cannot pass for a file the game
            // kept.
            const auto after = ReadIndependently(b / "prefs.sqlite", b.parent_path() / "scratch2");
            bool keys = after.has_value();
            // Only the keys are compared here, because the running game may rightly change values
            // such as its times or stock.
            for (const auto& [k, v] : *before)
                keys = keys && after->contains(k);
            bool kept = true;
            const auto now = BytesIn(b);
            for (const auto& bytes : inputs[static_cast<std::size_t>(i)])
                kept = kept && now.contains(bytes);
            if (!keys && !kept) {
                ++tally.savesLost;
                tally.failures.push_back(
                    fmt::format("case {} ({}): the game's run lost the save", i, name));
            }
        }
        std::error_code ec;
        // Each case's folder goes as soon as it is judged, so the campaign does not pile up all
        // its saves on disk.
        fs::remove_all(tmp.Path() / ("case" + std::to_string(i)), ec);
    };
    campaign::RunAll(cases, 4, std::chrono::seconds(60), prepare, judge);
    engine::Log::SetStderrEnabled(true);

    std::printf("store campaign: %d tries, %d crashes, %d hangs, %d failed boots, %d saves lost\n",
                tally.tries, tally.crashes, tally.hangs, tally.failedBoots, tally.savesLost);
    // Guards the zero counts below: cases that were never judged would otherwise look like
    // successes.
    EXPECT_EQ(tally.tries, cases);
    EXPECT_EQ(tally.crashes, 0);
    EXPECT_EQ(tally.hangs, 0);
    EXPECT_EQ(tally.failedBoots, 0);
    EXPECT_EQ(tally.savesLost, 0);
    // At most 20 messages are shown, while the counts above cover every case.
    for (std::size_t k = 0; k < std::min<std::size_t>(tally.failures.size(), 20); ++k)
        ADD_FAILURE() << tally.failures[k];
}

}  // namespace
