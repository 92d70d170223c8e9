/*
 * Runs the island executable as a child process and checks what a user of the command line gets:
 * the exit status, the JSON report, the messages and the files left behind. Spawn starts the child
 * with its output sent to files; the fixture's Exec also waits for it and reads the files back,
 * while the kill test calls Spawn directly so that it can end the child midway. Runs that share a
 * --data-dir continue the same save, which is how the return after a time away is tested.
 * Environment variables meant for a child are set here before it starts and put back afterwards.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/runtime/DateTime.h"
#include "persistence/ValueEncoding.h"
#include "support/EngineFixture.h"

namespace {

// An exit code of -1 stands for a child that did not exit by itself, such as one ended by a
// signal.
struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A missing file reads as an empty string, so a caller cannot tell it from an empty one.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts the executable with its output in files; returns the child's pid.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile,
            const std::string& errFile) {
    // fork returns 0 in the child, which redirects its streams before the game starts, so even the
    // earliest message lands in the files. The parent goes straight on to return the pid, and the
    // caller has to wait for it.
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        campaign::Exec(ISLAND_BINARY, args);
    }
    return pid;
}

class IslandCliTest : public ::testing::Test {
  protected:
    testing_support::TempDir tmp;
    ProcessResult Exec(const std::vector<std::string>& args) {
        // Each run in a test writes over the same two files. The result holds copies of the text,
        // so an earlier result stays valid after the next run.
        const std::string out = (tmp.Path() / "out.txt").string();
        const std::string err = (tmp.Path() / "err.txt").string();
        pid_t pid = Spawn(args, out, err);
        int status = 0;
        waitpid(pid, &status, 0);
        // WEXITSTATUS means something only for a child that exited normally, so that is asked
        // first.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    }
};

TEST_F(IslandCliTest, SimPrintsOneJsonObjectWithTheFramesAndTheBootedState) {
    ProcessResult r = Exec({"sim", "--seconds", "120", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // 120 seconds at 60 frames a second, the rate used when --fps is not given; likewise the seed
    // is 1 without --seed.
    EXPECT_EQ(j["frames"], 7200);
    EXPECT_DOUBLE_EQ(j["simSeconds"].get<double>(), 120.0);
    EXPECT_TRUE(j["wallSeconds"].is_number());
    EXPECT_EQ(j["seed"], 1);
    EXPECT_EQ(j["state"]["isInit"], true);
    EXPECT_EQ(j["state"]["gameState"], "Main");
    EXPECT_EQ(j["state"]["log"]["error"], 0);
    for (const char* m : {"ints", "floats", "strings", "bools", "doubles"}) {
        EXPECT_TRUE(j["state"]["buffer"][m].is_object()) << m;
    }
    // One build row per build type, units for ten powers of a thousand at least.
    EXPECT_EQ(j["state"]["tables"]["build"], 7);
    EXPECT_GE(j["state"]["tables"]["units"].get<int>(), 10);
    EXPECT_GT(j["state"]["tables"]["language"].get<int>(), 0);
    // The open windows, bottom first; the loading window is gone once the boot is over.
    ASSERT_TRUE(j["state"]["windows"].is_array());
    for (const auto& w : j["state"]["windows"])
        EXPECT_NE(w, "LoadingWindow");
}

TEST_F(IslandCliTest, MissingTablesAreReportedAsEmptyAndTheGameStillBoots) {
    const auto resources = tmp.Path() / "resources";
    std::filesystem::create_directories(resources);
    // Everything but the tables: the scene, its templates, the UI root, the
    // windows and the sprites they show.
    for (const char* folder : {"scenes", "Prefab", "ui", "Atlas"})
        std::filesystem::copy(std::filesystem::path(ISLAND_RESOURCE_DIR) / folder,
                              resources / folder, std::filesystem::copy_options::recursive);
    // The child inherits the variable when it is forked. It is unset right after the run so that
    // later tests do not start on this cut-down folder.
    setenv("ISLAND_RESOURCE_DIR", resources.c_str(), 1);
    ProcessResult r = Exec({"sim", "--seconds", "1", "--json"});
    unsetenv("ISLAND_RESOURCE_DIR");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["state"]["isInit"], true);
    // The tables are still listed, with zero rows each, and the log holds three errors, as many as
    // there are tables.
    EXPECT_EQ(j["state"]["tables"], nlohmann::json({{"build", 0}, {"units", 0}, {"language", 0}}));
    EXPECT_EQ(j["state"]["log"]["error"], 3);
    EXPECT_NE(r.err.find("Failed Load_RefData from refdata/language"), std::string::npos);
}

TEST_F(IslandCliTest, BadFlagsAndValuesExitWithTwoAndSayWhy) {
    // Among these are a missing required --seconds, numbers that do not parse or are out of range,
    // an unknown flag, a path that cannot be written, an unknown command and no command at all.
    const std::vector<std::vector<std::string>> cases = {
        {"sim"},
        {"sim", "--seconds", "abc"},
        {"sim", "--seconds", "-1"},
        {"sim", "--seconds", "1", "--fps", "0"},
        {"sim", "--seconds", "1", "--bogus"},
        {"sim", "--seconds", "1", "--start-time", "tomorrow"},
        {"sim", "--seconds", "1", "--seed", "x"},
        {"sim", "--seconds", "1", "--timeline", ""},
        {"sim", "--seconds", "1", "--timeline", "/no/such/folder/t.csv"},
        {"sim", "--seconds", "1", "--autoplay=maybe"},
        {"sim", "--seconds", "1", "--popup", "ShopWindow"},
        {"play", "--size", "12"},
        {"play", "--gl", "vulkan"},
        {"fly"},
        {},
    };
    for (const auto& c : cases) {
        ProcessResult r = Exec(c);
        std::string line;
        // Joins the arguments only to name the case in a failure message; for the last case, which
        // has none, it stays empty.
        for (const auto& a : c)
            line += a + " ";
        EXPECT_EQ(r.exitCode, 2) << line;
        // The explanation may come on either stream; only silence on both fails.
        EXPECT_FALSE(r.err.empty() && r.out.empty()) << line;
    }
}

TEST_F(IslandCliTest, BadAdFlagsExitWithTwoAndNameTheFlagOnEveryCommand) {
    const std::vector<std::vector<std::string>> commands = {
        {"sim", "--seconds", "1"},
        {"screenshot", "--seconds", "1", "--out", (tmp.Path() / "never.png").string()},
        {"play"},
    };
    const std::vector<std::pair<std::string, std::string>> bad = {{"--ad-fill", "maybe"},
                                                                  {"--ad-delay", "-2"}};
    // Three commands with two bad flags each make six runs, so a command that does not check one
    // of the ad flags is caught by name.
    for (const auto& command : commands) {
        for (const auto& [flag, value] : bad) {
            std::vector<std::string> args = command;
            args.push_back(flag);
            args.push_back(value);
            ProcessResult r = Exec(args);
            EXPECT_EQ(r.exitCode, 2) << command[0] << " " << flag;
            EXPECT_NE(r.err.find(flag), std::string::npos) << command[0] << ": " << r.err;
        }
    }
    // The counterpart to the bad values: the same flags with valid ones are accepted, including a
    // fraction of a second for the delay.
    ProcessResult ok =
        Exec({"sim", "--seconds", "1", "--ad-fill", "off", "--ad-delay", "0.5", "--json"});
    ASSERT_EQ(ok.exitCode, 0) << ok.err;
    const auto j = nlohmann::json::parse(ok.out);
    EXPECT_EQ(j["state"]["ads"], nlohmann::json({{"shown", 0}, {"rewarded", 0}}));
    EXPECT_EQ(j["state"]["analyticsEvents"], 1) << "the first start's level-complete event";
}

TEST_F(IslandCliTest, HelpDescribesEveryFlag) {
    ProcessResult r = Exec({"sim", "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* flag : {"--seconds", "--seed", "--fps", "--data-dir", "--start-time", "--json",
                             "--popup", "--autoplay", "--timeline"}) {
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
    }
}

TEST_F(IslandCliTest, ABadTimelineIsNamedAndNothingRuns) {
    ProcessResult r = Exec({"sim", "--seconds", "60", "--timeline", "/no/such/folder/t.csv"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--timeline"), std::string::npos) << r.err;
    // No report was printed either, so the refusal came before a result of the 60 seconds could be
    // shown.
    EXPECT_TRUE(r.out.empty());
}

// Seconds from a to b, two date-times as the report prints them.
double SecondsBetween(const nlohmann::json& a, const nlohmann::json& b) {
    // The result is positive when b is the later time. A text that does not parse records a
    // failure and gives 0, since reading an empty optional would be undefined.
    const auto from = engine::ParseDateTime(a.get<std::string>());
    const auto to = engine::ParseDateTime(b.get<std::string>());
    EXPECT_TRUE(from && to) << a << " " << b;
    if (!from || !to)
        return 0;
    return std::chrono::duration<double>(*to - *from).count();
}

TEST_F(IslandCliTest, TheDeviceClockFollowsSimulatedTime) {
    // From the given start, across midnight.
    ProcessResult r =
        Exec({"sim", "--seconds", "120", "--start-time", "2026-12-22 23:59:30", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto time = nlohmann::json::parse(r.out)["state"]["time"];
    EXPECT_EQ(time["openGameTime"], "2026-12-22 23:59:30");
    // 23:59:30 plus 120 seconds passes midnight, so the date has to move on as well as the time.
    EXPECT_EQ(time["leaveGameTime"], "2026-12-23 00:01:30");  // stored at the quit

    // From the machine's time now: two simulated hours pass on the device
    // clock in a moment of wall time.
    const engine::DateTime before = engine::SystemClock().Now();
    r = Exec({"sim", "--seconds", "7200", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    time = nlohmann::json::parse(r.out)["state"]["time"];
    const auto open = engine::ParseDateTime(time["openGameTime"].get<std::string>());
    ASSERT_TRUE(open.has_value());
    // The child reads the clock a little after the test did, so the two need only agree within a
    // minute.
    EXPECT_LT(std::abs(std::chrono::duration<double>(*open - before).count()), 60.0);
    // The report prints whole seconds, so up to one second may be lost at the ends of the 7200.
    EXPECT_NEAR(SecondsBetween(time["openGameTime"], time["leaveGameTime"]), 7200.0, 1.0);
}

// The rows of a CSV file, each split at its commas.
std::vector<std::vector<std::string>> ReadCsv(const std::string& path) {
    // A plain split with no handling of quotes. An empty last field is dropped: "a,b," gives two
    // fields, so such a row would come out short in the column count.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream l(line);
        for (std::string f; std::getline(l, f, ',');)
            fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(IslandCliTest, AutoplayBuysAndTheTimelineHasARowAMinute) {
    const std::string csv = (tmp.Path() / "timeline.csv").string();
    ProcessResult r = Exec({"sim", "--seconds", "300", "--autoplay", "--timeline", csv, "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = nlohmann::json::parse(r.out)["state"];
    const auto& autoplay = state["autoplay"];
    ASSERT_TRUE(autoplay.is_object()) << state.dump();
    ASSERT_FALSE(autoplay["purchases"].empty());
    // Every unlock bought paid its diamonds, counted as from unlocks.
    int unlockDiamonds = 0;
    // Land pays 5 diamonds and Build pays 8, so two lands and one building make 18. Other kinds of
    // purchase add nothing to this source.
    for (const auto& p : autoplay["purchases"]) {
        if (p["kind"] == "Land")
            unlockDiamonds += 5;
        else if (p["kind"] == "Build")
            unlockDiamonds += 8;
    }
    EXPECT_EQ(state["diamondsBySource"]["unlock"], unlockDiamonds);

    const auto rows = ReadCsv(csv);
    // A header and one row for each full minute of the 300 seconds: 60, 120, 180, 240 and 300.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0][0], "time");
    ASSERT_EQ(rows[0].size(), 12u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 12u) << i;
        // Row 0 is the header, so row i carries minute i: the third data row reads 180.
        EXPECT_EQ(rows[i][0], std::to_string(60 * i));
    }
    // The last row is the state the report ends with.
    const auto& last = rows.back();
    // Column 1 is the wood and column 7 the buildings unlocked in the first world; a change in the
    // order of the columns has to be followed here.
    EXPECT_EQ(last[1], std::to_string(state["economy"]["wood"].get<int>()));
    EXPECT_EQ(last[7], std::to_string(state["worlds"][0]["buildUnlocked"].get<int>()));
    EXPECT_GE(std::stoi(last[7]), 1);

    // Without the flag nobody plays.
    r = Exec({"sim", "--seconds", "30", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(nlohmann::json::parse(r.out)["state"].contains("autoplay"));
}

TEST_F(IslandCliTest, APopupOpenedForTheRunShowsItsAmountsAtLevelOne) {
    // The ad amount is no fixed multiple of the plain one (20 to 60, 0 to 65, 12 to 60), so each
    // window has its own expected numbers.
    const struct {
        const char* name;
        int reward, collect, ad;
    } cases[] = {
        {"LevelupWindow", 20, 20, 60},
        {"CashWindow", 65, 0, 65},
        {"DiamondBoxWindow", 12, 12, 60},
    };
    for (const auto& c : cases) {
        ProcessResult r = Exec({"sim", "--seconds", "2", "--popup", c.name, "--json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["frames"], 120);
        const auto& p = j["state"]["popups"][c.name];
        EXPECT_EQ(p["open"], true) << c.name;
        EXPECT_EQ(p["reward"], c.reward) << c.name;
        EXPECT_EQ(p["collect"], c.collect) << c.name;
        EXPECT_EQ(p["ad"], c.ad) << c.name;
    }
}

TEST_F(IslandCliTest, TheUpgradeScreenOpensForTheRunAsItsHudButtonOpensIt) {
    ProcessResult r = Exec({"sim", "--seconds", "1", "--popup", "UpgradeWindow", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // A complaint about the flag would carry this prefix, so its absence shows that the window's
    // name was accepted.
    EXPECT_EQ(r.err.find("--popup:"), std::string::npos) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["state"]["log"]["error"], 0);
}

TEST_F(IslandCliTest, ASecondRunOnTheSameSaveWelcomesThePlayerBackForTheTimeAway) {
    const std::string data = (tmp.Path() / "save").string();
    // The first run leaves at 12:00:10; each case returns that long after.
    const struct {
        const char* start;
        bool open;
        int reward;
    } cases[] = {
        {"2026-12-22 12:05:10", false, 9},   // 300 s: below 10 diamonds
        {"2026-12-22 12:06:50", true, 12},   // 400 s
        {"2026-12-22 22:00:10", true, 202},  // 10 hours count as two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        // Each case starts from an empty save; otherwise the time of leaving would come from the
        // previous case's second run.
        std::filesystem::remove_all(data);
        ProcessResult first = Exec({"sim", "--seconds", "10", "--data-dir", data, "--start-time",
                                    "2026-12-22 12:00:00", "--json"});
        ASSERT_EQ(first.exitCode, 0) << first.err;
        // A new save has no earlier visit to return from, so the window stays closed on the first
        // run.
        EXPECT_EQ(nlohmann::json::parse(first.out)["state"]["popups"]["WelcomeBackWindow"]["open"],
                  false);
        ProcessResult back =
            Exec({"sim", "--seconds", "1", "--data-dir", data, "--start-time", c.start, "--json"});
        ASSERT_EQ(back.exitCode, 0) << back.err;
        const auto state = nlohmann::json::parse(back.out)["state"];
        EXPECT_EQ(state["popups"]["WelcomeBackWindow"]["open"], c.open);
        EXPECT_EQ(state["popups"]["WelcomeBackWindow"]["reward"], c.reward);
        const auto& windows = state["windows"];
        // The list of open windows has to agree with the popup's own open flag, both when it is
        // shown and when it is not.
        EXPECT_EQ(std::find(windows.begin(), windows.end(), "WelcomeBackWindow") != windows.end(),
                  c.open);
    }
}

TEST_F(IslandCliTest, HelpSaysWhereTheSaveIsKeptWithoutADataFolder) {
    const auto data = tmp.Path() / "data";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv below, because changing the variable may overwrite the text that getenv
    // points to.
    const std::string before = old ? old : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const ProcessResult top = Exec({"--help"});
    const ProcessResult play = Exec({"play", "--help"});
    // The old pointer is only tested for null here. A variable that was not set is removed again,
    // since leaving it set but empty would be a different state.
    if (old)
        setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    const std::string folder = (data / "island-idle").string();
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_NE(top.out.find(folder), std::string::npos) << top.out;
    EXPECT_EQ(play.exitCode, 0);
    EXPECT_NE(play.out.find(folder), std::string::npos) << play.out;
    EXPECT_NE(play.out.find("--gl"), std::string::npos) << play.out;
}

TEST_F(IslandCliTest, KillingTheGameAtAnyMomentLeavesTheLastWholeFlush) {
    const auto data = tmp.Path() / "data";
    const std::string out = (tmp.Path() / "kill-out.txt").string();
    const std::string err = (tmp.Path() / "kill-err.txt").string();
    // The fixed seed gives the same 50 waits on each run of the test; where in the game's work a
    // kill lands still depends on the machine.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> waitMs(5, 250);
    int previous = 0;
    for (int i = 0; i < 50; ++i) {
        // An hour at 240 frames a second is 864000 frames, meant to outlast the longest wait of
        // 250 ms. All 50 runs use the same data folder, so each starts on the store that the kill
        // before it left.
        pid_t pid = Spawn({"sim", "--seconds", "3600", "--fps", "240", "--data-dir", data.string(),
                           "--probe-writes"},
                          out, err);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng)));
        // SIGKILL cannot be caught, so the game gets no chance to flush or close its store.
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure that the process is gone before its store is opened here, and leaves
        // no zombie behind.
        waitpid(pid, &status, 0);
        // The frame of the last flush that the game reported on stderr; 0 is taken below as no
        // report.
        const int reported = campaign::LastFlushed(ReadAll(err));
        if (!std::filesystem::exists(engine::DataFolder::PrefsFile(data))) {
            // Killed before the game made its store: nothing was ever flushed.
            EXPECT_EQ(reported, 0) << "kill " << i;
            // Once a run has stored a frame, the file must exist after every later kill, so a
            // missing file is accepted only while nothing has been stored.
            EXPECT_EQ(previous, 0) << "kill " << i << ": the store of an earlier run is gone";
            continue;
        }

        auto opened = engine::SqlitePrefsStore::Open(engine::DataFolder::PrefsFile(data));
        ASSERT_NE(opened.store, nullptr) << "kill " << i << ": " << opened.error;
        // Open can also succeed by setting a damaged store aside and starting anew; that would
        // hide the damage, so it counts as a failure.
        ASSERT_TRUE(opened.movedAside.empty())
            << "kill " << i << " left a store that had to be moved aside";
        const int frame = opened.store->GetInt("Probe_Frame", 0);
        // One flush, whole: the three values agree.
        if (frame > 0) {
            // The other two values are derived from the frame: frame 6 goes with "42" and 3.0. A
            // flush that was stored only in part would mix values of two frames and fail here.
            EXPECT_EQ(opened.store->GetString("Probe_Check", ""), std::to_string(frame * 7))
                << "kill " << i;
            EXPECT_EQ(island::DecodeDouble(opened.store->GetString("Probe_Half", "")), frame / 2.0)
                << "kill " << i;
        }
        if (reported > 0) {
            // The kill may fall after a flush is stored but before it is reported, so the store
            // can be one ahead: after a report of 57 it holds 57 or 58. An older frame would mean
            // that a reported flush was lost.
            EXPECT_TRUE(frame == reported || frame == reported + 1)
                << "kill " << i << ": stored " << frame << ", last flush reported " << reported;
        } else {
            // With no report from this run, the store holds either what the run before left or
            // this run's first flush, frame 1, stored just before the kill.
            EXPECT_TRUE(frame == previous || frame == 1) << "kill " << i << ": stored " << frame;
        }
        // Kept for the next round, which may be killed before it flushes anything and must then
        // find this same frame.
        previous = frame;
    }
    // And the game itself starts on that store.
    ProcessResult r = Exec({"sim", "--seconds", "1", "--data-dir", data.string(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(r.out)["state"]["log"]["error"], 0);
}

}  // namespace
