// The game killed (SIGKILL) at random moments, 200 times, in four save
// folders side by side: every next start reads exactly the last flush the
// killed run completed, never part of one, never an older one. The runs play
// with the autoplayer when the executable has one, so the kills land in
// every kind of frame the game has.
#include <cstdio>
#include <random>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Campaign.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "persistence/ValueEncoding.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Decides by whether the option's name appears in the captured help text. The child is reaped
// first, so the output file is complete when it is read; its status is not judged.
bool HasAutoplay(const fs::path& scratch) {
    campaign::Run help{{"sim", "--help"}, {}, scratch / "help-out.txt", scratch / "help-err.txt"};
    pid_t pid = campaign::Start(help);
    int status = 0;
    waitpid(pid, &status, 0);
    return campaign::Slurp(help.outFile).find("--autoplay") != std::string::npos;
}

TEST(KillCampaignTest, EveryStartAfterAKillReadsTheLastWholeFlush) {
    testing_support::TempDir tmp;
    constexpr int kFolders = 4;
    const int kills = campaign::Cases(200);
    const bool autoplay = HasAutoplay(tmp.Path());
    std::printf("kill campaign: %s\n",
                autoplay ? "with the autoplayer" : "plain play (no autoplayer in this build)");
    engine::Log::SetStderrEnabled(false);
    // The fixed seed repeats the sequence of waits from one campaign to the next, though the frame
    // each kill hits still depends on the machine.
    std::mt19937 rng(2027);
    std::uniform_int_distribution<int> waitMs(5, 300);
    // The frame last read from each folder. It outlives a batch because the folders data0 to data3
    // are reused, so a later run starts on the save an earlier one left.
    int previous[kFolders] = {};
    int done = 0, lost = 0, stale = 0, mixed = 0, movedAside = 0, neverFlushed = 0;
    while (done < kills) {
        const int batch = std::min(kFolders, kills - done);
        std::vector<pid_t> pids;
        std::vector<campaign::Run> runs;
        for (int f = 0; f < batch; ++f) {
            const fs::path data = tmp.Path() / ("data" + std::to_string(f));
            campaign::Run run;
            run.args = {"sim", "--seconds",  "36000",       "--fps",
                        "240", "--data-dir", data.string(), "--probe-writes"};
            if (autoplay)
                run.args.push_back("--autoplay");
            run.outFile = tmp.Path() / ("out" + std::to_string(f));
            run.errFile = tmp.Path() / ("err" + std::to_string(f));
            runs.push_back(run);
            pids.push_back(campaign::Start(run));
        }
        for (int f = 0; f < batch; ++f) {
            // The sleeps add up along the batch. With four runs and draws of 200, 100, 40 and 300,
            // the sleeps are 50, 25, 10 and 75 ms, and the kills come about 50, 75, 85 and 160 ms
            // after the loop begins.
            std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(rng) / batch));
            kill(pids[static_cast<std::size_t>(f)], SIGKILL);
        }
        for (int f = 0; f < batch; ++f) {
            int status = 0;
            // Reaping comes before the error file and the store are read, so the killed process
            // can no longer write to either.
            waitpid(pids[static_cast<std::size_t>(f)], &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "a run ended before its kill: " << status;
            ++done;
            const fs::path data = tmp.Path() / ("data" + std::to_string(f));
            const int reported =
                campaign::LastFlushed(campaign::Slurp(runs[static_cast<std::size_t>(f)].errFile));
            const fs::path file = engine::DataFolder::PrefsFile(data);
            // A missing store is acceptable only if this run reported no flush and no earlier run
            // left a frame in the folder; otherwise saved data has vanished.
            if (!fs::exists(file)) {
                ++neverFlushed;
                if (reported != 0 || previous[f] != 0)
                    ++lost;
                continue;
            }
            auto opened = engine::SqlitePrefsStore::Open(file);
            ASSERT_NE(opened.store, nullptr) << opened.error;
            if (!opened.movedAside.empty()) {
                ++movedAside;
                continue;
            }
            // The three probe values must come from one flush: frame 10 goes with "70" and 5.0.
            // Halves are exact in a double, so comparing with != is sound. Frame 0 means no probe
            // was stored and skips the check.
            const int frame = opened.store->GetInt("Probe_Frame", 0);
            if (frame > 0 &&
                (opened.store->GetString("Probe_Check", "") != std::to_string(frame * 7) ||
                 island::DecodeDouble(opened.store->GetString("Probe_Half", "")) != frame / 2.0))
                ++mixed;
            // The run reports a flush once it is committed; the kill may land
            // between a commit and its report.
            if (reported > 0 && frame != reported && frame != reported + 1)
                ++stale;
            // With no flush reported, the store must still hold what the previous run left, or
            // frame 1 if the first commit landed just before its report. With 41 reported, the
            // check above accepts 41 or 42.
            if (reported == 0 && frame != previous[f] && frame != 1)
                ++stale;
            previous[f] = frame;
        }
    }
    engine::Log::SetStderrEnabled(true);
    std::printf(
        "kill campaign: %d kills, %d stale or lost flushes, %d mixed flushes, %d stores moved "
        "aside, %d kills before the first flush\n",
        done, stale + lost, mixed, movedAside, neverFlushed);
    EXPECT_EQ(done, kills);
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(mixed, 0);
    EXPECT_EQ(movedAside, 0);
}

}  // namespace
