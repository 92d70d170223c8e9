// Bad command-line input and odd machines: every refusal exits with 2 and
// names the flag; every other failure exits non-zero saying what a person
// can do; nothing aborts or hangs.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Campaign.h"
#include "CliChecks.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

class CliInputTest : public ::testing::Test {
  protected:
    // Runs the executable once and waits for it to end. A run that hangs or crashes keeps exitCode
    // at -1, so a test that expects a given exit code fails for those too.
    campaign::Outcome Exec(std::vector<std::string> args,
                           std::vector<std::pair<std::string, std::string>> env = {}) {
        campaign::Outcome result;
        // A campaign of one case, used for its time limit: after 60 seconds the child is killed
        // and marked as hung. RunAll calls judge before it returns, so `result` is filled by then.
        campaign::RunAll(
            1, 1, std::chrono::seconds(60),
            [&](int) {
                return campaign::Run{args, env, tmp.Path() / "out.txt", tmp.Path() / "err.txt"};
            },
            [&](int, const campaign::Outcome& o) { result = o; });
        return result;
    }
    // New for each test, since gtest builds a fixture per test, but shared by the runs within one.
    // That lets a second run find the first one's data, while out.txt and err.txt are truncated at
    // each start.
    testing_support::TempDir tmp;
};

TEST_F(CliInputTest, BadValuesAreRefusedWithTwoAndAMessageNamingTheFlag) {
    // Each row is meant to have one bad value, with the other flags valid, so the message can only
    // be about the flag named beside it. The long seed is 2^64, one more than an unsigned 64-bit
    // number holds.
    const std::vector<std::pair<std::vector<std::string>, const char*>> cases = {
        {{"sim", "--seconds", "0"}, "--seconds"},
        {{"sim", "--seconds", "nan"}, "--seconds"},
        {{"sim", "--seconds", "inf"}, "--seconds"},
        {{"sim", "--seconds", "1", "--fps", "nan"}, "--fps"},
        {{"sim", "--seconds", "1", "--fps", "1e9"}, "--fps"},
        {{"sim", "--seconds", "1", "--seed", "-1"}, "--seed"},
        {{"sim", "--seconds", "1", "--seed", ""}, "--seed"},
        {{"sim", "--seconds", "1", "--seed", "18446744073709551616"}, "--seed"},
        {{"sim", "--seconds", "1", "--start-time", "0000-01-01 00:00:00"}, "--start-time"},
        {{"sim", "--seconds", "1", "--start-time", "-0001-01-01 00:00:00"}, "--start-time"},
        {{"sim", "--seconds", "1", "--start-time", "2026-12-22"}, "--start-time"},
        {{"sim", "--seconds", "1", "--start-time", "10000-01-01 00:00:00"}, "--start-time"},
        {{"play", "--seed", "x"}, "--seed"},
        {{"screenshot", "--seconds", "1", "--out", "a.png", "--seed", "-3"}, "--seed"},
    };
    for (const auto& [args, flag] : cases) {
        std::string line;
        for (const auto& a : args)
            line += a + " ";
        const auto r = Exec(args);
        EXPECT_EQ(r.exitCode, 2) << line << r.err;
        EXPECT_NE(r.err.find(flag), std::string::npos) << line << r.err;
    }
}

TEST_F(CliInputTest, AnUnknownOrMissingCommandNamesTheChoices) {
    // The second element is an empty argument list: the executable started with no command at all.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"fly"}, {}}) {
        const auto r = Exec(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("play, sim or screenshot"), std::string::npos) << r.err;
    }
}

TEST_F(CliInputTest, ARunAtTheEndOfYear9999StartsAgainOnWhatItSaved) {
    const auto data = (tmp.Path() / "data").string();
    // The run starts 60 seconds before the year 10000 and lasts 120, so its clock passes the last
    // four-digit year and what it saves may carry such a time.
    const auto first = Exec({"sim", "--seconds", "120", "--data-dir", data, "--start-time",
                             "9999-12-31 23:59:00", "--json"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Uses the same data folder, so this start has to read back what the first run saved, with a
    // clock set earlier than the first run's end.
    const auto second = Exec({"sim", "--seconds", "1", "--data-dir", data, "--start-time",
                              "9999-12-31 23:59:30", "--json"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err.find("not a date-time"), std::string::npos) << second.err;
}

TEST_F(CliInputTest, AMissingOrFileTmpdirNeverAbortsARun) {
    std::ofstream(tmp.Path() / "a-file") << "x";
    for (const std::string& tmpdir :
         {(tmp.Path() / "missing").string(), (tmp.Path() / "a-file").string()}) {
        // With a data folder given, an unusable TMPDIR must not matter, so the run has to succeed.
        const auto given =
            Exec({"sim", "--seconds", "1", "--data-dir", (tmp.Path() / "d").string()},
                 {{"TMPDIR", tmpdir}});
        EXPECT_EQ(given.exitCode, 0) << tmpdir << given.err;
        // Without a data folder the run may fail, but then its message has to mention TMPDIR.
        const auto none = Exec({"sim", "--seconds", "1"}, {{"TMPDIR", tmpdir}});
        EXPECT_FALSE(none.crashed) << tmpdir << none.err;
        EXPECT_TRUE(none.exitCode == 0 || none.err.find("TMPDIR") != std::string::npos)
            << none.exitCode << none.err;
    }
}

TEST_F(CliInputTest, ALogThatIsAFifoIsRefusedAndTheGameRunsOn) {
    const fs::path data = tmp.Path() / "data";
    fs::create_directories(data);
    // Opening a FIFO for writing normally blocks until a reader appears, and none does here. A
    // game that simply opened its log would wait until the time limit and show up as hung.
    ASSERT_EQ(mkfifo((data / "island.log").c_str(), 0644), 0);
    const auto r = Exec({"sim", "--seconds", "1", "--data-dir", data.string(), "--json"});
    EXPECT_FALSE(r.hung);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << r.err;
}

TEST_F(CliInputTest, ASceneWithoutItsBootObjectSaysSo) {
    const fs::path resources = tmp.Path() / "resources";
    fs::copy(ISLAND_RESOURCE_DIR, resources, fs::copy_options::recursive);
    // Still valid JSON with one object, so the scene parses and only the missing boot object can
    // stop the start. The edit is made on a copy, which leaves the shipped resources as they are.
    std::ofstream(resources / "scenes" / "Main.json", std::ios::trunc)
        << R"({"objects": [{"name": "Sea"}]})";
    const auto r = Exec({"sim", "--seconds", "1"}, {{"ISLAND_RESOURCE_DIR", resources.string()}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("Main.json has no object with the Launch component"), std::string::npos)
        << r.err;
    const auto missing =
        Exec({"sim", "--seconds", "1"}, {{"ISLAND_RESOURCE_DIR", (tmp.Path() / "nope").string()}});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("ISLAND_RESOURCE_DIR"), std::string::npos) << missing.err;
}

// The folders are created from the lowest priority to the highest, and the earlier ones stay in
// place. Each new folder therefore has to win over those already there; created the other way
// round, the later checks would prove nothing about the order.
TEST(ResourceRootTest, TheEnvironmentThenTheInstalledLayoutThenTheSourceTree) {
    testing_support::TempDir tmp;
    const fs::path prefix = tmp.Path() / "prefix";
    const fs::path exe = prefix / "bin" / "island";
    const fs::path installed = prefix / "share" / "island" / "resources";
    const fs::path beside = prefix / "bin" / "resources";
    const fs::path source = tmp.Path() / "checkout" / "resources";
    const fs::path env = tmp.Path() / "env";
    std::string error;
    // Clears the message first, so that each check on `error` sees only what its own call wrote.
    auto find = [&](const char* e) {
        error.clear();
        return island::app::FindResourceRoot(e, exe, source, error);
    };
    EXPECT_FALSE(find(nullptr).has_value());
    EXPECT_NE(error.find("ISLAND_RESOURCE_DIR"), std::string::npos);
    fs::create_directories(source);
    EXPECT_EQ(find(nullptr), source);
    fs::create_directories(beside);
    EXPECT_EQ(find(nullptr), beside);
    fs::create_directories(installed);
    EXPECT_EQ(find(nullptr), installed) << "a copied build reads its own resources";
    fs::create_directories(env);
    EXPECT_EQ(find(env.c_str()), env);
    // All the other folders exist by now, so this shows that a wrong path in the environment is an
    // error and does not fall back to them.
    EXPECT_FALSE(find((tmp.Path() / "no-such").c_str()).has_value());
    EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
