/*
 * Checks LocalAttribution through its counters, its list of tracked events and the lines it leaves
 * in the engine log. Start takes a configuration and either begins a first session or refuses the
 * token; events are tracked only after a successful start. The log's memory is shared by the whole
 * process, so the plain tests clear it before they count lines. The last test runs in an engine,
 * where a component turns pauses and resumes into further sessions.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/sdk/LocalAttribution.h"
#include "support/EngineFixture.h"

namespace {

using engine::sdk::AttributionConfig;
using engine::sdk::AttributionEnvironment;
using engine::sdk::AttributionLogLevel;
using engine::sdk::LocalAttribution;

// The default token has the accepted length of 12 characters. The Info level lets the start and
// event lines through, so tests can count them.
AttributionConfig Production(std::string token = "abcdefgh1234") {
    AttributionConfig c;
    c.appToken = std::move(token);
    c.environment = AttributionEnvironment::Production;
    c.allowSuppressLogLevel = true;
    c.logLevel = AttributionLogLevel::Info;
    return c;
}

// Searches the recent lines of every level, whereas Log::Contains looks at one level, so a token
// leaked in a warning or an error is found too.
bool AnyLineContains(const std::string& fragment) {
    for (const auto& record : engine::Log::Recent()) {
        if (record.text.find(fragment) != std::string::npos)
            return true;
    }
    return false;
}

class LocalAttributionTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Log::ClearMemory(); }
};

TEST_F(LocalAttributionTest, StartingLogsTheStartButNeverTheToken) {
    LocalAttribution sdk;
    sdk.Start(Production("abcdefgh1234"));
    EXPECT_TRUE(sdk.IsStarted());
    EXPECT_EQ(sdk.Counts().sessions, 1u);
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Info, "attribution: started in production"));
    EXPECT_FALSE(AnyLineContains("abcdefgh1234"));
    // The last four characters alone must not appear either, which rules out a shortened token in
    // the log.
    EXPECT_FALSE(AnyLineContains("1234"));
}

TEST_F(LocalAttributionTest, ATokenOfTheWrongLengthIsRefused) {
    // Lengths 0, 11 and 13 lie on both sides of the accepted 12. Each refusal logs one error,
    // which makes three.
    for (const char* token : {"", "abcdefgh123", "abcdefgh12345"}) {
        LocalAttribution sdk;
        sdk.Start(Production(token));
        EXPECT_FALSE(sdk.IsStarted()) << token;
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 3u);
}

TEST_F(LocalAttributionTest, EventsAreTrackedByTokenOnlyOnceStarted) {
    LocalAttribution sdk;
    // Too early, so it is dropped with a warning and is not caught up after Start. The empty token
    // further down gives the second warning.
    sdk.TrackEvent("abc123");
    EXPECT_TRUE(sdk.TrackedEvents().empty());
    sdk.Start(Production());
    sdk.TrackEvent("abc123");
    sdk.TrackEvent("");
    sdk.TrackEvent("xyz789");
    EXPECT_EQ(sdk.TrackedEvents(), (std::vector<std::string>{"abc123", "xyz789"}));
    EXPECT_EQ(sdk.Counts().eventsTracked, 2u);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 2u);
}

TEST_F(LocalAttributionTest, TheLogLevelDecidesWhatTheSdkWrites) {
    struct Case {
        AttributionLogLevel level;
        // Whether the configuration permits complete silence.
        bool allowSuppress;
        std::size_t infos;     // the start and one tracked event
        std::size_t warnings;  // one event without a token
    };
    // At Info the start and "abc123" give two info lines and the empty token gives one warning.
    // Each stricter level removes the lines below it.
    const Case cases[] = {
        {AttributionLogLevel::Info, true, 2, 1},
        {AttributionLogLevel::Warn, true, 0, 1},
        {AttributionLogLevel::Suppress, true, 0, 0},
        // Not allowed to be silent: only its worst lines would pass.
        {AttributionLogLevel::Suppress, false, 0, 0},
        {AttributionLogLevel::Error, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Counts add up in the log, so without this each case would also see the lines of the
        // earlier ones.
        engine::Log::ClearMemory();
        LocalAttribution sdk;
        AttributionConfig config = Production();
        config.logLevel = c.level;
        config.allowSuppressLogLevel = c.allowSuppress;
        sdk.Start(config);
        sdk.TrackEvent("abc123");
        sdk.TrackEvent("");
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info), c.infos) << int(c.level);
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), c.warnings) << int(c.level);
        // The level affects only what is written: the valid event is tracked in every case, even
        // when nothing is logged.
        EXPECT_EQ(sdk.Counts().eventsTracked, 1u);
    }
}

class LocalAttributionInEngine : public testing_support::EngineTest {};

TEST_F(LocalAttributionInEngine, ItsComponentCountsASessionForEachReturnFromAPause) {
    auto* sdk = LocalAttribution::Current();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(engine::sdk::Attribution::Current(), sdk);
    // The component passes the engine's pauses on to the SDK; Start by itself accounts for one
    // session only.
    engine::GameObject::Create("Attribution")->AddComponent<engine::sdk::AttributionLifecycle>();
    sdk->Start(Production());
    Step(1);
    // A queued pause or resume is handled in the next frame, hence a step after each. Two full
    // rounds add two sessions to the one from Start, giving three.
    for (int i = 0; i < 2; ++i) {
        Driver().QueuePause(true);
        Step(1);
        Driver().QueuePause(false);
        Step(1);
    }
    Driver().QueuePause(false);  // a resume without a pause is no new session
    Step(1);
    EXPECT_EQ(sdk->Counts().sessions, 3u);
}

}  // namespace
