#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "engine/runtime/BootClock.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    int exitCode = -1;
    std::string err;
};

// Runs the executable with `env` added to its environment, stderr kept.
Ran RunIsland(const std::vector<std::string>& args,
              const std::vector<std::pair<std::string, std::string>>& env, const fs::path& dir) {
    const campaign::Run run{args, env, dir / "out.txt", dir / "err.txt"};
    int status = 0;
    waitpid(campaign::Start(run), &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, campaign::Slurp(run.errFile)};
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The report a launcher reads: one line at the first frame, stamped on the
// clock the launcher reads too, between its start and its end.
TEST(BootTimeTest, TheFirstFrameIsReportedOnceOnTheMonotonicClock) {
    testing_support::TempDir tmp;
    const fs::path report = tmp.Path() / "boot.jsonl";
    const std::int64_t before = engine::BootClock::MonotonicNs();
    const Ran sim =
        RunIsland({"sim", "--seconds", "2"}, {{"ISLAND_BOOT_REPORT", report.string()}}, tmp.Path());
    const std::int64_t after = engine::BootClock::MonotonicNs();
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    const auto lines = Lines(report);
    ASSERT_EQ(lines.size(), 1u) << "120 frames, one report";
    const auto line = nlohmann::json::parse(lines[0]);
    const auto at = line["firstFrameNs"].get<std::int64_t>();
    EXPECT_GT(at, before);
    EXPECT_LT(at, after);
    ASSERT_TRUE(line["sinceStartMs"].is_number()) << lines[0];
    EXPECT_GE(line["sinceStartMs"].get<double>(), 0.0);
    EXPECT_LT(line["sinceStartMs"].get<double>(), static_cast<double>(after - before) / 1e6 + 20.0)
        << "counted from this process's start, give or take the kernel's tick";
}

TEST(BootTimeTest, ARunWithoutAFrameReportsNothingAndABadReportFileIsSaid) {
    testing_support::TempDir tmp;
    const fs::path report = tmp.Path() / "boot.jsonl";
    // Less than one frame's time: no frame runs (and the game never starts).
    Ran sim = RunIsland({"sim", "--seconds", "0.001"}, {{"ISLAND_BOOT_REPORT", report.string()}},
                        tmp.Path());
    EXPECT_NE(sim.err.find("did not finish starting"), std::string::npos) << sim.err;
    EXPECT_FALSE(fs::exists(report));

    const fs::path nowhere = tmp.Path() / "missing" / "boot.jsonl";
    sim = RunIsland({"sim", "--seconds", "1"}, {{"ISLAND_BOOT_REPORT", nowhere.string()}},
                    tmp.Path());
    EXPECT_EQ(sim.exitCode, 0) << "a measurement never stops the game";
    EXPECT_NE(sim.err.find("ISLAND_BOOT_REPORT: cannot write"), std::string::npos) << sim.err;
}

// The headless game starts without the window backend: none of SDL, OpenGL,
// the sound libraries, fontconfig or X is loaded into `island sim`.
TEST(BootTimeTest, TheSimulationLoadsNoWindowSoundOrFontLibrary) {
    testing_support::TempDir tmp;
    const Ran sim = RunIsland({"sim", "--seconds", "1"}, {{"LD_DEBUG", "libs"}}, tmp.Path());
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    ASSERT_NE(sim.err.find("calling init:"), std::string::npos)
        << "the dynamic loader lists what it loads";
    for (const char* library : {"libSDL2", "libSDL2_mixer", "libGL", "libEGL", "libepoxy", "libX11",
                                "libfontconfig", "libasound", "libpulse", "island-window"})
        EXPECT_EQ(sim.err.find(library), std::string::npos) << library << " was loaded";
}

}  // namespace
