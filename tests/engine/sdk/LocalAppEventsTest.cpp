/*
 * Drives LocalAppEvents with hand-made time steps and checks what comes back: completion
 * callbacks, counters, the in-memory list of events and the journal, a text file with one JSON
 * object per line. Init only registers the handlers; completion and visibility reports arrive from
 * a later Advance, so a test that wants to log events calls Init, then Advance, then LogAppEvent.
 * The journal tests share a fixture that opens the SDK on a file in a temporary folder and reads
 * that file back. The last tests take the instance from a running engine, whose configuration
 * decides whether there is a journal.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "engine/sdk/LocalAppEvents.h"
#include "support/EngineFixture.h"

namespace {

using engine::sdk::AppEventParams;
using engine::sdk::AppEvents;
using engine::sdk::LocalAppEvents;
using engine::sdk::LocalAppEventSettings;

// Sets both clocks to the same step, so these tests say nothing about which one the SDK follows.
// The test with the stopped game at the end settles that.
void Advance(LocalAppEvents& sdk, float seconds) {
    engine::TimeState t;
    t.unscaledDeltaTime = seconds;
    t.deltaTime = seconds;
    sdk.Advance(t);
}

// A file that cannot be opened gives an empty list. A last line without a newline still counts as
// a line, while a final newline adds no empty one, so the size is the number of journal entries.
// The SDK may still be open, so an event must have reached the file by the time LogAppEvent
// returns.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Counts the completion callbacks and records each visibility report.
struct Handlers {
    int inits = 0;
    std::vector<bool> shown;
    // Both callbacks keep a pointer to this object, so it must still exist at any Advance that can
    // call them.
    void InitOn(AppEvents& sdk) {
        sdk.Init([this] { ++inits; }, [this](bool isGameShown) { shown.push_back(isGameShown); });
    }
};

TEST(LocalAppEvents, InitCompletesAfterItsDelayFromAdvanceNeverFromInit) {
    LocalAppEventSettings s;
    s.initSeconds = 0.5f;
    LocalAppEvents sdk(s);
    Handlers h;
    h.InitOn(sdk);
    EXPECT_EQ(h.inits, 0);
    // 0.3 s is short of the 0.5 s delay; the second step brings the sum to 0.6 s and completes the
    // init.
    Advance(sdk, 0.3f);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_EQ(h.inits, 0);
    Advance(sdk, 0.3f);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(h.inits, 1);
    Advance(sdk, 5.f);
    EXPECT_EQ(h.inits, 1) << "the callback comes once";
}

TEST(LocalAppEvents, AFailedInitCallsBackAndLeavesTheSdkUninitialised) {
    LocalAppEventSettings s;
    // Even with no delay the callback waits for the first Advance.
    s.initSeconds = 0.f;
    s.initSucceeds = false;
    LocalAppEvents sdk(s);
    Handlers h;
    h.InitOn(sdk);
    Advance(sdk, 0.016f);
    EXPECT_EQ(h.inits, 1);
    EXPECT_FALSE(sdk.IsInitialized());
    // The completion callback alone does not mean success. After a failed init an event is counted
    // as dropped, logged as a warning and kept out of Logged().
    sdk.LogAppEvent("level_complete", std::nullopt, {{"level", std::int64_t{1}}});
    EXPECT_TRUE(sdk.Logged().empty());
    EXPECT_EQ(sdk.Counts().dropped, 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "before the SDK is initialised"));
}

TEST(LocalAppEvents, VisibilityChangesReachTheHandlerInOrderOnTheNextAdvance) {
    LocalAppEventSettings s;
    s.initSeconds = 0.f;
    LocalAppEvents sdk(s);
    Handlers h;
    h.InitOn(sdk);
    // Both changes come before the first Advance. They must be queued one by one, since keeping
    // just the latest state would lose the false.
    sdk.SetGameShown(false);
    sdk.SetGameShown(true);
    EXPECT_TRUE(h.shown.empty());
    Advance(sdk, 0.016f);
    EXPECT_EQ(h.shown, (std::vector<bool>{false, true}));
}

class LocalAppEventsJournal : public ::testing::Test {
  protected:
    // Each call acts as one run of the program on the same journal; destroying the returned object
    // ends that run.
    std::unique_ptr<LocalAppEvents> Open() {
        LocalAppEventSettings s;
        s.initSeconds = 0.f;
        s.journal = file;
        auto sdk = std::make_unique<LocalAppEvents>(s);
        // These handlers die when this function returns, so the init has to complete in the
        // Advance below. Tests must not call SetGameShown on the returned SDK, as its report would
        // go to a dead object.
        Handlers h;
        h.InitOn(*sdk);
        Advance(*sdk, 0.016f);
        EXPECT_TRUE(sdk->IsInitialized());
        return sdk;
    }
    testing_support::TempDir dir;
    // Built from dir, so it has to be declared after it.
    std::filesystem::path file = dir.Path() / LocalAppEvents::JournalFileName;
};

TEST_F(LocalAppEventsJournal, EachEventIsOneJsonLineWithNameParametersInOrderAndLocalTime) {
    auto sdk = Open();
    // The keys are deliberately not in alphabetical order: sorting would move cost to the front.
    // The line is therefore parsed as ordered_json, because plain json sorts its keys and would
    // hide the order in the file.
    AppEventParams purchase;
    purchase["upgrade"] = std::string("Land");
    purchase["upgrade_level"] = std::int64_t{6};
    purchase["cost"] = std::int64_t{30};
    sdk->LogAppEvent("upgrade_purchase", std::nullopt, purchase);
    sdk->LogAppEvent("game_started", std::nullopt, {});
    sdk->LogAppEvent("level_complete", 2.5, {{"level", std::int64_t{2}}});

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["name"], "upgrade_purchase");
    EXPECT_EQ(first["params"].dump(), R"({"upgrade":"Land","upgrade_level":6,"cost":30})");
    EXPECT_TRUE(engine::ParseDateTime(first["time"].get<std::string>()).has_value())
        << first["time"];
    // An event without parameters still writes an empty object, but a missing sum leaves its key
    // out altogether.
    const auto second = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(second["name"], "game_started");
    EXPECT_EQ(second["params"], nlohmann::json::object());
    EXPECT_FALSE(second.contains("valueToSum"));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["valueToSum"], 2.5);
    EXPECT_EQ(sdk->Counts().logged, 3u);
    EXPECT_EQ(sdk->Logged().size(), 3u);
}

TEST_F(LocalAppEventsJournal, ALaterRunAppendsAndALineCutShortByACrashStaysOnItsOwn) {
    // The temporary pointer is destroyed at the end of the statement, so the first run is over
    // before the cut line is added.
    Open()->LogAppEvent("level_complete", std::nullopt, {{"level", std::int64_t{1}}});
    {
        std::ofstream cut(file, std::ios::app);
        cut << R"({"name":"level_comp)";  // the process died in the middle of a line
    }
    // The fragment has no newline, so the new run must begin a fresh line. Otherwise its first
    // event would be glued to the fragment and both would be unreadable.
    Open()->LogAppEvent("level_complete", std::nullopt, {{"level", std::int64_t{2}}});

    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["params"]["level"], 1);
    EXPECT_FALSE(nlohmann::json::accept(lines[1]));
    EXPECT_EQ(nlohmann::json::parse(lines[2])["params"]["level"], 2);
}

TEST_F(LocalAppEventsJournal, TextThatIsNotUtf8StillMakesAValidLine) {
    auto sdk = Open();
    // The byte e9 opens a multi-byte sequence in UTF-8 and nothing follows it. By default
    // nlohmann's dump throws on such text, so the SDK has to handle it for the event to be
    // written.
    sdk->LogAppEvent("content_unlocked", std::nullopt, {{"content", std::string("caf\xe9")}});
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(nlohmann::json::accept(lines[0])) << lines[0];
}

TEST_F(LocalAppEventsJournal, AJournalThatCannotBeWrittenIsReportedOnceAndEventsStayInMemory) {
    std::filesystem::create_directories(file);  // a folder where the file should be
    auto sdk = Open();
    sdk->LogAppEvent("level_complete", std::nullopt, {{"level", std::int64_t{1}}});
    sdk->LogAppEvent("level_complete", std::nullopt, {{"level", std::int64_t{2}}});
    // Two events were logged but the failure is reported a single time, and neither event counts
    // as lost.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "analytics.jsonl"));
    EXPECT_EQ(sdk->Logged().size(), 2u);
    EXPECT_EQ(sdk->Counts().logged, 2u);
}

class LocalAppEventsInEngine : public testing_support::EngineTest {};

TEST_F(LocalAppEventsInEngine, WithoutADataFolderTheEngineKeepsEventsInMemoryOnly) {
    auto* sdk = LocalAppEvents::Current();
    ASSERT_NE(sdk, nullptr);
    // The interface and the concrete class must hand out the same object.
    EXPECT_EQ(AppEvents::Current(), sdk);
    EXPECT_TRUE(sdk->JournalPath().empty());
}

TEST(LocalAppEventsInEngineWithData, TheJournalIsInTheDataFolderAndInitRunsWhileTheGameIsStopped) {
    // Declared before the engine and so destroyed after it: the engine is gone before the folder
    // object is.
    testing_support::TempDir dir;
    engine::EngineConfig config;
    config.dataFolder = dir.Path();
    engine::Engine engine(std::move(config));
    engine::HeadlessDriver driver(engine, 60.f);
    auto* sdk = LocalAppEvents::Current();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->JournalPath(), dir.Path() / "analytics.jsonl");
    // With a time scale of zero the scaled delta stays at zero, so the init can complete only if
    // the engine feeds the SDK unscaled time.
    engine::Time::SetTimeScale(0.f);
    Handlers h;
    h.InitOn(*sdk);
    // 60 frames at 60 a second give the init one second of real time.
    driver.Step(60);
    EXPECT_TRUE(sdk->IsInitialized());
    sdk->LogAppEvent("game_started", std::nullopt, {});
    EXPECT_EQ(Lines(dir.Path() / "analytics.jsonl").size(), 1u);
}

}  // namespace
