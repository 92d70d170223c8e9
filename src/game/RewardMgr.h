#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/EnumHelper.h"
#include "core/Singleton.h"
#include "engine/runtime/DateTime.h"
#include "game/GameEvent.h"
#include "game/RewardData.h"

namespace island {

enum class FreeSpinState : std::int32_t {
    Ready = 0,
    Counting = 1,
};

template <>
struct EnumNames<FreeSpinState> {
    static constexpr std::string_view typeName = "FreeSpinState";
    static constexpr std::array values{
        std::pair{FreeSpinState::Ready, std::string_view{"Ready"}},
        std::pair{FreeSpinState::Counting, std::string_view{"Counting"}},
    };
};

// The player's reward balances, and the free-spin countdown: spending the
// last spin starts 3 hours on the device clock, at whose end one spin is
// granted. The countdown is worked out from the clock, so time with the game
// closed counts. Of the balances only the speed boost is driven by play: the
// HUD grants it, workers and the scene's night look read it (subscribe to
// its RewardValueChange and read RewardValue() for the state at once).
class RewardMgr : public Singleton<RewardMgr> {
  public:
    static constexpr double FreeSpinTime = 10800.0;  // seconds
    static constexpr std::string_view FreeSpinTimeKey = "FreeSpinTimeKey";
    static constexpr std::string_view FreeSpinStateKey = "FreeSpinStateKey";
    static constexpr std::string_view CoachKey = "CoachIndexKey";

    void Init();
    bool IsInit() const { return isInit; }
    void Tick();

    // The balance of that type, or null.
    RewardData* GetRewardData(RewardType type) const;
    const std::vector<std::unique_ptr<RewardData>>& Rewards() const { return rewardDataList; }

    FreeSpinState SpinState() const { return spinState; }
    // Stores the state, raises SpinStateChange and saves it.
    void SetSpinState(FreeSpinState state);
    engine::DateTime SpinTime() const { return spinTime; }
    void SetSpinTime(engine::DateTime time);
    int CoachIndex() const { return coachIndex; }
    void SetCoachIndex(int index);
    void SetCoach(int id) { SetCoachIndex(id); }

    void StartFreeSpinCounting();
    // Once a second while counting: reports the time left and grants the spin
    // when it has run out.
    void CheckState();
    // Seconds until the free spin; negative once the countdown has passed,
    // and never more than FreeSpinTime, whatever the device clock says.
    double GetFreeSpinLeftTime() const;
    void ResetFreeSpin();

    GameEvent<FreeSpinState> SpinStateChange;
    GameEvent<double> FreeSpinLeftTimeChange;  // seconds left

  private:
    friend class Singleton<RewardMgr>;
    RewardMgr() = default;

    // A countdown that began after the device clock's now starts again.
    void RestartIfClockWentBack();
    void OnSpinValueChange(float value);
    void OnRewardSpeedAdd(int count);
    void OnAddDiamond(int count);

    std::vector<std::unique_ptr<RewardData>> rewardDataList;  // DoubleSpeed, Spin, Diamond
    RewardData* spinData = nullptr;
    FreeSpinState spinState = FreeSpinState::Ready;
    engine::DateTime spinTime{};  // when the running countdown started
    float timer = 0.f;            // game time towards the next state check
    int coachIndex = 0;
    bool isInit = false;
};

}  // namespace island
