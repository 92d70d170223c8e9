/*
 * Checks which callbacks LocalAdKit sends for a rewarded ad, in what order and how often, and when
 * ads and banners are ready. A Journal makes requests whose callbacks write lines, and Advance()
 * hands the kit its time. The show call itself reports nothing, so a test shows an ad, advances,
 * and then compares the lines and the kit's counters. The last test leaves the time to the
 * engine's frames.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/sdk/LocalAdKit.h"
#include "support/EngineFixture.h"

namespace {

using engine::sdk::AdError;
using engine::sdk::AdReward;
using engine::sdk::LocalAdKit;
using engine::sdk::LocalAdSettings;
using engine::sdk::RewardedAdRequest;

// Writes every callback of a request as one line: "displayed", "reward 1 Reward"...
struct Journal {
    std::vector<std::string> lines;
    // The callbacks hold a pointer to this Journal, so it must stay in place for as long as the
    // kit may call them. Level 3 is the value that a level argument of the show call can override.
    RewardedAdRequest Request(std::string placement = "Cash") {
        RewardedAdRequest r;
        r.placement = std::move(placement);
        r.level = 3;
        r.onDisplayed = [this](const std::string&) { lines.push_back("displayed"); };
        r.onClicked = [this](const std::string&) { lines.push_back("clicked"); };
        r.onHidden = [this](const std::string&) { lines.push_back("hidden"); };
        r.onFailedToDisplay = [this](const std::string&, int code) {
            lines.push_back("failed " + std::to_string(code));
        };
        r.onRewardReceived = [this](const std::string&, const AdReward& reward) {
            lines.push_back("reward " + reward.ToString());
        };
        return r;
    }
};

// With the default load time of 0 an ad is ready as soon as the kit exists.
LocalAdSettings Quick(float adSeconds = 2.f, float loadSeconds = 0.f) {
    LocalAdSettings s;
    s.adSeconds = adSeconds;
    s.loadSeconds = loadSeconds;
    return s;
}

// Sets both deltas alike, so these tests do not depend on which clock the kit follows; the engine
// test at the end settles that.
void Advance(LocalAdKit& kit, float seconds) {
    engine::TimeState t;
    t.unscaledDeltaTime = seconds;
    t.deltaTime = seconds;
    kit.Advance(t);
}

using Lines = std::vector<std::string>;

TEST(LocalAdKit, AnAdWatchedToTheEndIsDisplayedThenPaysOnceThenHides) {
    LocalAdKit kit(Quick(2.f));
    Journal j;
    ASSERT_TRUE(kit.IsRewardedAdReady());
    kit.ShowRewardedAd(j.Request());
    EXPECT_TRUE(j.lines.empty()) << "nothing is reported from inside the show call";
    EXPECT_TRUE(kit.IsShowing());
    EXPECT_FALSE(kit.IsRewardedAdReady());

    Advance(kit, 0.5f);
    EXPECT_EQ(j.lines, Lines{"displayed"});
    Advance(kit, 1.f);
    // Two seconds less the one just passed. The 0.5 s of the first advance only put the ad on
    // screen and did not count towards its length.
    EXPECT_FLOAT_EQ(kit.SecondsLeft(), 1.f);
    Advance(kit, 1.f);
    EXPECT_EQ(j.lines, (Lines{"displayed", "reward 1 Reward", "hidden"}));
    EXPECT_FALSE(kit.IsShowing());
    // Neither more time nor a late Close() may bring a second reward or a second "hidden".
    for (int i = 0; i < 5; ++i)
        Advance(kit, 1.f);
    kit.Close();
    Advance(kit, 1.f);
    EXPECT_EQ(j.lines.size(), 3u) << "a finished ad reports nothing more";
    EXPECT_EQ(kit.Counts().shown, 1u);
    EXPECT_EQ(kit.Counts().rewarded, 1u);
}

TEST(LocalAdKit, WithoutFillNoAdIsReadyAndShowingFailsWithNoFill) {
    LocalAdKit kit(Quick());
    kit.SetFill(false);
    Journal j;
    EXPECT_FALSE(kit.IsRewardedAdReady());
    kit.ShowRewardedAd(j.Request());
    EXPECT_FALSE(kit.IsShowing());
    Advance(kit, 10.f);
    Advance(kit, 10.f);
    // The failure comes once, however much time passes, and counts as failed but not as shown.
    EXPECT_EQ(j.lines, Lines{"failed " + std::to_string(AdError::NoFill)});
    EXPECT_EQ(kit.Counts().shown, 0u);
    EXPECT_EQ(kit.Counts().rewarded, 0u);
    EXPECT_EQ(kit.Counts().failed, 1u);

    kit.SetFill(true);
    EXPECT_TRUE(kit.IsRewardedAdReady());
}

TEST(LocalAdKit, AnAdClosedEarlyHidesWithoutPaying) {
    LocalAdKit kit(Quick(5.f));
    Journal j;
    kit.ShowRewardedAd(j.Request());
    Advance(kit, 0.1f);
    kit.Click();
    Advance(kit, 1.f);
    // Closed after one of five seconds. The 10 s further down go well past the ad's full length
    // and still must not pay.
    kit.Close();
    Advance(kit, 0.1f);
    Advance(kit, 10.f);
    EXPECT_EQ(j.lines, (Lines{"displayed", "clicked", "hidden"}));
    EXPECT_EQ(kit.Counts().rewarded, 0u);
    EXPECT_EQ(kit.Counts().clicked, 1u);
}

TEST(LocalAdKit, ASecondShowWhileOneIsOnScreenFailsAndLeavesTheFirstAlone) {
    LocalAdKit kit(Quick(1.f));
    Journal first, second;
    kit.ShowRewardedAd(first.Request("Cash"));
    kit.ShowRewardedAd(second.Request("LevelUp"));
    Advance(kit, 0.1f);
    Advance(kit, 1.f);
    EXPECT_EQ(first.lines, (Lines{"displayed", "reward 1 Reward", "hidden"}));
    // The refusal goes to the second request's own callbacks, while the first ad runs on and pays.
    EXPECT_EQ(second.lines, Lines{"failed " + std::to_string(AdError::AlreadyShowing)});
}

TEST(LocalAdKit, TheAdKeepsTheRequestAsItWasShown) {
    LocalAdKit kit(Quick());
    Journal j;
    RewardedAdRequest request = j.Request("WelcomeBack");
    kit.ShowRewardedAd(request, 7);
    // The kit works on its own copy: the changed placement is not seen, and the reward still
    // arrives although the caller's callback is now empty.
    request.placement = "Cash";
    request.onRewardReceived = {};
    ASSERT_NE(kit.ShowingRequest(), nullptr);
    EXPECT_EQ(kit.ShowingRequest()->placement, "WelcomeBack");
    EXPECT_EQ(kit.ShowingRequest()->level, 7) << "a level argument of 0 or more wins";
    // An advance of no time at all is enough to display the ad.
    Advance(kit, 0.f);
    Advance(kit, 3.f);
    EXPECT_EQ(j.lines, (Lines{"displayed", "reward 1 Reward", "hidden"}));

    kit.ShowRewardedAd(request, -1);
    EXPECT_EQ(kit.ShowingRequest()->level, 3) << "-1 keeps the request's level";
}

TEST(LocalAdKit, AnAdLoadsAtStartAndAgainAfterEachOneShown) {
    // An ad of no length and a load of one second: 0.6 s is too short, 1.2 s is enough. The single
    // advance after the show call displays, pays and hides, and the next load then takes its own
    // second.
    LocalAdKit kit(Quick(0.f, 1.f));
    EXPECT_FALSE(kit.IsRewardedAdReady());
    Advance(kit, 0.6f);
    EXPECT_FALSE(kit.IsRewardedAdReady());
    Advance(kit, 0.6f);
    ASSERT_TRUE(kit.IsRewardedAdReady());
    Journal j;
    kit.ShowRewardedAd(j.Request());
    Advance(kit, 0.1f);
    EXPECT_EQ(j.lines.back(), "hidden");
    EXPECT_FALSE(kit.IsRewardedAdReady());
    Advance(kit, 1.f);
    EXPECT_TRUE(kit.IsRewardedAdReady());
}

TEST(LocalAdKit, AHandlerMayShowTheNextAdAsTheLastOneHides) {
    LocalAdKit kit(Quick(0.f));
    Journal j;
    RewardedAdRequest again = j.Request();
    int shows = 0;
    RewardedAdRequest first = j.Request();
    // Calls the kit from inside its own callback, so the kit must be done with the first ad before
    // it reports "hidden"; otherwise this show would be refused as a second ad on screen. The next
    // request has the plain handler and ends the chain.
    first.onHidden = [&](const std::string&) {
        j.lines.push_back("hidden");
        if (++shows == 1)
            kit.ShowRewardedAd(again);
    };
    kit.ShowRewardedAd(first);
    Advance(kit, 0.1f);
    Advance(kit, 0.1f);
    EXPECT_EQ(j.lines, (Lines{"displayed", "reward 1 Reward", "hidden", "displayed",
                              "reward 1 Reward", "hidden"}));
    EXPECT_EQ(kit.Counts().rewarded, 2u);
}

TEST(LocalAdKit, TheBannerIsReadyOnceLoadedWithFillAndShowsOnce) {
    LocalAdKit kit(Quick(0.f, 1.f));
    kit.ShowBanner();
    EXPECT_FALSE(kit.IsBannerShowing()) << "not loaded yet";
    Advance(kit, 1.f);
    ASSERT_TRUE(kit.IsBannerReady());
    kit.ShowBanner();
    kit.ShowBanner();
    EXPECT_TRUE(kit.IsBannerShowing());
    // Neither the call before loading nor the repeated one counts as a banner shown.
    EXPECT_EQ(kit.Counts().bannersShown, 1u);
    kit.HideBanner();
    EXPECT_FALSE(kit.IsBannerShowing());
    kit.SetFill(false);
    // Losing fill takes readiness away even from a banner that had already loaded.
    EXPECT_FALSE(kit.IsBannerReady());
}

class LocalAdKitInEngine : public testing_support::EngineTest {};

TEST_F(LocalAdKitInEngine, TheEngineHasALocalKitWhoseAdsPlayInRealTimeWhileTheGameIsStopped) {
    auto* kit = LocalAdKit::Current();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(engine::sdk::AdKit::Current(), kit);
    kit->Settings().adSeconds = 1.f;
    Step(120);  // past the first load
    ASSERT_TRUE(kit->IsRewardedAdReady());
    // Stops the scaled clock. The ad has to run on unscaled time, or it would never end while the
    // game is paused.
    engine::Time::SetTimeScale(0.f);
    Journal j;
    kit->ShowRewardedAd(j.Request());
    Step(1);
    EXPECT_EQ(j.lines, Lines{"displayed"});
    // The first step only displays the ad. At a sixtieth of a second per step, 59 more make 0.983
    // s, so it is still showing, and the last two pass the full second with room for rounding.
    Step(59);
    EXPECT_TRUE(kit->IsShowing());
    Step(2);
    EXPECT_EQ(j.lines, (Lines{"displayed", "reward 1 Reward", "hidden"}));
}

}  // namespace
