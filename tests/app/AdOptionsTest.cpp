/*
 * Checks that the ad flags of the command line reach the local ad network. Each engine test parses
 * a small argument list into an AdOptions, applies it to the fixture's engine, then asks the kit
 * about its fill, its settings or whether an ad is ready. The parse has to come before the apply,
 * since the options struct is all that passes between them. Bad values are tested on parsing
 * alone, without an engine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include "AdOptions.h"
#include "engine/sdk/LocalAdKit.h"
#include "support/EngineFixture.h"

namespace island::app {
namespace {

// Parses `args` as CLI11 does for the executable; the error text when it fails.
std::string Parse(std::vector<std::string> args, AdOptions& options) {
    CLI::App app;
    AddAdOptions(app, options);
    std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
    try {
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        // An empty return means the parse succeeded, so tests compare with "" and a failed
        // comparison prints CLI11's own message.
        return e.what();
    }
    return {};
}

class AdOptionsTest : public testing_support::EngineTest {
  protected:
    engine::sdk::LocalAdKit& Kit() { return *engine::sdk::LocalAdKit::Current(); }
};

TEST_F(AdOptionsTest, FillOffLeavesTheNetworkWithoutAds) {
    AdOptions options;
    ASSERT_EQ(Parse({"--ad-fill", "off"}, options), "");
    ApplyAdOptions(Eng(), options);
    Step(600);
    EXPECT_FALSE(Kit().Fill());
    EXPECT_FALSE(Kit().IsRewardedAdReady());
}

TEST_F(AdOptionsTest, TheDelayIsHowLongTheFirstAdTakesToLoad) {
    AdOptions options;
    ASSERT_EQ(Parse({"--ad-fill", "on", "--ad-delay", "3"}, options), "");
    ApplyAdOptions(Eng(), options);
    // The checks fall at 170 and 190 steps, either side of 180, which is three seconds at 60 steps
    // a second.
    Step(170);
    EXPECT_FALSE(Kit().IsRewardedAdReady());
    Step(20);
    EXPECT_TRUE(Kit().IsRewardedAdReady());
    EXPECT_EQ(Kit().Settings().loadSeconds, 3.f);
}

TEST_F(AdOptionsTest, NoDelayMakesAnAdReadyAtOnce) {
    AdOptions options;
    ASSERT_EQ(Parse({"--ad-delay", "0"}, options), "");
    ApplyAdOptions(Eng(), options);
    EXPECT_TRUE(Kit().IsRewardedAdReady());
}

TEST_F(AdOptionsTest, WithoutTheFlagsTheNetworkKeepsItsOwnSettings) {
    AdOptions options;
    ASSERT_EQ(Parse({}, options), "");
    // Compared with a default-built struct rather than a number, so the test still holds when the
    // default changes.
    const engine::sdk::LocalAdSettings defaults;
    ApplyAdOptions(Eng(), options);
    EXPECT_TRUE(Kit().Fill());
    EXPECT_EQ(Kit().Settings().loadSeconds, defaults.loadSeconds);
}

TEST(AdOptionsParse, BadValuesAreRefusedWithTheFlagsName) {
    const std::vector<std::vector<std::string>> cases = {
        {"--ad-fill", "yes"}, {"--ad-fill", "ON "},  {"--ad-fill", ""},     {"--ad-delay", "-1"},
        {"--ad-delay", "x"},  {"--ad-delay", "nan"}, {"--ad-delay", "inf"}, {"--ad-delay", "3601"},
        {"--ad-delay", "2s"}, {"--ad-delay"},
    };
    for (const auto& c : cases) {
        AdOptions options;
        const std::string error = Parse(c, options);
        EXPECT_NE(error.find(c[0]), std::string::npos)
            << c[0] << " " << (c.size() > 1 ? c[1] : "") << ": \"" << error << "\"";
    }
}

}  // namespace
}  // namespace island::app
