/*
 * Owns the reward balances and ties the Spin balance to the free-spin countdown. A Spin balance
 * that reaches 0 starts the countdown through OnSpinValueChange; Tick leads to CheckState about
 * once a second, and when the time is up CheckState grants a spin, which comes back through the
 * same handler as Ready. Init has to run once before the first Tick, since it creates the balances
 * and hooks up the handlers. State, start time and coach index are saved whenever their setters
 * run.
 */
#include "game/RewardMgr.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "game/DiamondLedger.h"
#include "game/TimeMgr.h"
#include "persistence/LocalDataBuffer.h"
#include "ui/windows/GameWindow.h"

namespace island {

void RewardMgr::Init() {
    rewardDataList.push_back(
        std::make_unique<RewardData>(RewardType::DoubleSpeed, RewardCategory::Time));
    rewardDataList.push_back(std::make_unique<RewardData>(RewardType::Spin, RewardCategory::Once));
    // Taken before the next push_back changes back(). The pointer stays valid as the list grows,
    // because the vector moves its unique_ptrs and not the objects.
    spinData = rewardDataList.back().get();
    rewardDataList.push_back(
        std::make_unique<RewardData>(RewardType::Diamond, RewardCategory::Once));

    spinData->RewardValueChange.Add(
        GameEvent<float>::Handler::Bind<&RewardMgr::OnSpinValueChange>(this));
    // Used without a null check because the balance was added just above.
    GetRewardData(RewardType::DoubleSpeed)
        ->RewardAdd.Add(GameEvent<int>::Handler::Bind<&RewardMgr::OnRewardSpeedAdd>(this));
    GetRewardData(RewardType::Diamond)
        ->RewardAdd.Add(GameEvent<int>::Handler::Bind<&RewardMgr::OnAddDiamond>(this));

    const int stored = LocalDataBuffer::GetInt(FreeSpinStateKey, 0);
    const auto state = static_cast<FreeSpinState>(stored);
    if (EnumHelper<FreeSpinState>::IsDefined(state)) {
        // Loaded straight into the field, not through SetSpinState, so start-up raises no event
        // and saves nothing.
        spinState = state;
    } else {
        engine::Log::WarningF("the stored free-spin state {} is unknown; the spin counts as ready",
                              stored);
        spinState = FreeSpinState::Ready;
    }
    if (auto t = LocalDataBuffer::GetDateTime(FreeSpinTimeKey)) {
        spinTime = *t;
        // Needs spinTime from the line above, which it compares with the clock.
        RestartIfClockWentBack();
    } else {
        SetSpinTime(TimeMgr::Now());
    }
    coachIndex = LocalDataBuffer::GetInt(CoachKey, 0);
    isInit = true;
}

void RewardMgr::Tick() {
    for (const auto& r : rewardDataList)
        r->Tick();
    // This timer sets how often the check runs, not how long the wait is: the time left comes from
    // the clock, so uneven frames add no error to it.
    timer += engine::Time::DeltaTime();
    if (timer > 1.f) {
        timer = 0.f;
        CheckState();
    }
}

RewardData* RewardMgr::GetRewardData(RewardType type) const {
    for (const auto& r : rewardDataList) {
        if (r->Type == type)
            return r.get();
    }
    return nullptr;
}

void RewardMgr::SetSpinState(FreeSpinState state) {
    spinState = state;
    SpinStateChange.Invoke(state);
    LocalDataBuffer::SetInt(FreeSpinStateKey, static_cast<int>(state));
}

void RewardMgr::SetSpinTime(engine::DateTime time) {
    spinTime = time;
    LocalDataBuffer::SetDateTime(FreeSpinTimeKey, time);
}

void RewardMgr::SetCoachIndex(int index) {
    coachIndex = index;
    LocalDataBuffer::SetInt(CoachKey, index);
}

void RewardMgr::StartFreeSpinCounting() {
    SetSpinState(FreeSpinState::Counting);
    SetSpinTime(TimeMgr::Now());
}

void RewardMgr::RestartIfClockWentBack() {
    const engine::DateTime now = TimeMgr::Now();
    if (now >= spinTime)
        return;
    // The device clock is behind the countdown's start (set back by hand, or
    // a wrong clock at the time): the wait starts again from now, never
    // longer than its full length.
    engine::Log::WarningF(
        "the device clock ({}) is before the free spin's countdown began ({}); the countdown "
        "starts again now",
        engine::FormatDateTime(now), engine::FormatDateTime(spinTime));
    SetSpinTime(now);
}

void RewardMgr::CheckState() {
    if (spinState != FreeSpinState::Counting)
        return;
    // Must precede the reading of the time left, so that a corrected start is what gets reported.
    RestartIfClockWentBack();
    const double left = GetFreeSpinLeftTime();
    FreeSpinLeftTimeChange.Invoke(left);
    if (left <= 0.0) {
        SetSpinState(FreeSpinState::Ready);
        // With a balance of 0 this makes it 1, and OnSpinValueChange sets Ready again, so
        // SpinStateChange is raised twice.
        spinData->AddReward(1);
    }
}

double RewardMgr::GetFreeSpinLeftTime() const {
    const double left =
        FreeSpinTime - std::chrono::duration<double>(TimeMgr::Now() - spinTime).count();
    // A start one hour ago leaves 10800 - 3600 = 7200, and one four hours ago gives -3600. A start
    // 600 s ahead of the clock would give 11400 and is cut to 10800.
    return std::min(left, FreeSpinTime);
}

// Ends the countdown without granting a spin; the balance stays as it is.
void RewardMgr::ResetFreeSpin() {
    SetSpinState(FreeSpinState::Ready);
}

// Going from 2 spins to 1 keeps Ready; from 1 to 0 starts the wait. A spin granted while counting
// ends the countdown early.
void RewardMgr::OnSpinValueChange(float value) {
    if (value > 0.f) {
        SetSpinState(FreeSpinState::Ready);
    } else {
        StartFreeSpinCounting();
    }
}

void RewardMgr::OnRewardSpeedAdd(int) {}

// Runs from RewardAdd, after the Diamond balance itself has been changed and saved.
void RewardMgr::OnAddDiamond(int count) {
    // Counted with the pop-ups' diamonds: a reward like theirs.
    DiamondLedger::Instance().Record(DiamondSource::Popup, count);
    GameWindow::GiveDiamond(count);
}

}  // namespace island
