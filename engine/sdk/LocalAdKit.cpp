/*
 * Simulates rewarded ads and a banner with countdowns. ShowRewardedAd moves the state from Ready
 * to Showing, while Click and Close only leave notes for later. Advance spends the frame's real
 * time on the countdowns, runs the callbacks and ends an ad through Finish, which starts the next
 * load. The banner has its own countdown and goes on loading while a rewarded ad is on screen.
 */
#include "engine/sdk/LocalAdKit.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine::sdk {

LocalAdKit::LocalAdKit(LocalAdSettings s) : settings(std::move(s)) {
    // A negative load time counts as 0, and with 0 both the ad and the banner are loaded before
    // the first Advance.
    loadLeft = std::max(0.f, settings.loadSeconds);
    bannerLoadLeft = loadLeft;
    if (loadLeft <= 0.f)
        state = State::Ready;
}

LocalAdKit* LocalAdKit::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->GetSystem<LocalAdKit>() : nullptr;
}

bool LocalAdKit::IsRewardedAdReady() const {
    return settings.fill && state == State::Ready;
}

void LocalAdKit::ShowRewardedAd(const RewardedAdRequest& request, int level) {
    // A refused request is copied into failures and answered from a later Advance. An ad still
    // loading gives NoFill just as missing fill does; a busy kit gives AlreadyShowing and leaves
    // the current ad untouched.
    if (state == State::Showing || !IsRewardedAdReady()) {
        failures.push_back({request, state == State::Showing ? AlreadyShowing : NoFill});
        return;
    }
    showing = request;
    if (level >= 0)
        showing.level = level;
    state = State::Showing;
    played = 0.f;
    displayed = false;
    closeAsked = false;
    clicksPending = 0;
}

const RewardedAdRequest* LocalAdKit::ShowingRequest() const {
    return state == State::Showing ? &showing : nullptr;
}

float LocalAdKit::SecondsLeft() const {
    return state == State::Showing ? std::max(0.f, settings.adSeconds - played) : 0.f;
}

void LocalAdKit::Click() {
    if (state == State::Showing)
        ++clicksPending;
}

void LocalAdKit::Close() {
    if (state == State::Showing)
        closeAsked = true;
}

void LocalAdKit::SetLoadSeconds(float seconds) {
    settings.loadSeconds = std::max(0.f, seconds);
    // Only a banner still loading starts over; one already loaded stays ready.
    if (bannerLoadLeft > 0.f)
        bannerLoadLeft = settings.loadSeconds;
    if (state != State::Loading)
        return;
    loadLeft = settings.loadSeconds;
    if (loadLeft <= 0.f)
        state = State::Ready;
}

bool LocalAdKit::IsBannerReady() const {
    return settings.fill && bannerLoadLeft <= 0.f;
}

void LocalAdKit::ShowBanner() {
    if (bannerShowing || !IsBannerReady())
        return;
    bannerShowing = true;
    ++counts.bannersShown;
}

void LocalAdKit::HideBanner() {
    bannerShowing = false;
}

// The kit is idle again before the callbacks run, so a handler may ask for
// the next ad at once.
void LocalAdKit::Finish(bool rewarded) {
    // Moved out first, because a handler that calls ShowRewardedAd may overwrite showing while
    // this request's handlers are still running.
    RewardedAdRequest request = std::move(showing);
    showing = {};
    loadLeft = std::max(0.f, settings.loadSeconds);
    state = loadLeft > 0.f ? State::Loading : State::Ready;
    played = 0.f;
    displayed = closeAsked = false;
    clicksPending = 0;
    const std::string& unit = settings.rewardedUnitId;
    if (rewarded) {
        ++counts.rewarded;
        if (request.onRewardReceived)
            request.onRewardReceived(unit, settings.reward);
    }
    if (request.onHidden)
        request.onHidden(unit);
}

void LocalAdKit::Advance(const TimeState& time) {
    const float dt = std::max(0.f, time.unscaledDeltaTime);
    const std::string unit = settings.rewardedUnitId;  // a handler may change the settings

    // Requests refused before this frame hear of it first. Failures a handler
    // causes now wait for the next frame.
    if (!failures.empty()) {
        // The swap empties failures, so a handler that is refused again can append to it without
        // disturbing this loop.
        std::vector<Failure> batch;
        batch.swap(failures);
        for (Failure& f : batch) {
            ++counts.failed;
            if (f.request.onFailedToDisplay)
                f.request.onFailedToDisplay(unit, f.code);
        }
    }
    bannerLoadLeft = std::max(0.f, bannerLoadLeft - dt);

    switch (state) {
        case State::Loading:
            loadLeft -= dt;
            if (loadLeft <= 0.f) {
                loadLeft = 0.f;
                state = State::Ready;
            }
            break;
        case State::Ready:
            break;
        case State::Showing:
            if (!displayed) {
                // The frame after the show call: on screen, nothing played yet.
                displayed = true;
                ++counts.shown;
                if (showing.onDisplayed)
                    showing.onDisplayed(unit);
            } else {
                // Play time starts one Advance after the display: with adSeconds 5 and frames of
                // 0.5 seconds, the tenth Advance after it brings played to 5 and pays.
                played += dt;
            }
            for (; clicksPending > 0 && state == State::Showing; --clicksPending) {
                ++counts.clicked;
                if (showing.onClicked)
                    showing.onClicked(unit);
            }
            if (state != State::Showing)
                break;
            // Full length is tested before closeAsked, so a close asked for in the ad's last frame
            // still pays. A close asked for before the first Advance gives displayed and hidden in
            // the same frame.
            if (played >= settings.adSeconds)
                Finish(true);
            else if (closeAsked)
                Finish(false);
            break;
    }
}

}  // namespace engine::sdk
