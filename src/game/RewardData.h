#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"
#include "game/GameEvent.h"

namespace island {

enum class RewardType : std::int32_t {
    Diamond = 0,
    DoubleSpeed = 1,
    Spin = 2,
};

// Once: a count spent by an action. Time: seconds that run down by
// themselves while positive.
enum class RewardCategory : std::int32_t {
    Once = 0,
    Time = 1,
};

template <>
struct EnumNames<RewardType> {
    static constexpr std::string_view typeName = "RewardType";
    static constexpr std::array values{
        std::pair{RewardType::Diamond, std::string_view{"Diamond"}},
        std::pair{RewardType::DoubleSpeed, std::string_view{"DoubleSpeed"}},
        std::pair{RewardType::Spin, std::string_view{"Spin"}},
    };
};

template <>
struct EnumNames<RewardCategory> {
    static constexpr std::string_view typeName = "RewardCategory";
    static constexpr std::array values{
        std::pair{RewardCategory::Once, std::string_view{"Once"}},
        std::pair{RewardCategory::Time, std::string_view{"Time"}},
    };
};

// One persisted reward balance, saved as a float under
// "RewardTimeKey_type<RewardType name>". The message RewardDataStateChange
// (payload [0] is a RewardData*) goes out on every grant and whenever the
// balance is set to 0 or below.
class RewardData {
  public:
    static constexpr std::string_view RewardTimeKey = "RewardTimeKey_type{0}";

    // Reads the saved balance; raises nothing.
    RewardData(RewardType type, RewardCategory category);
    RewardData(const RewardData&) = delete;
    RewardData& operator=(const RewardData&) = delete;

    const RewardType Type;
    const RewardCategory Category;
    GameEvent<int> RewardAdd;            // amount granted
    GameEvent<int> RewardUse;            // amount spent
    GameEvent<float> RewardValueChange;  // the new balance

    float RewardValue() const { return rewardValue; }
    // The one place a balance changes: saves it, raises RewardValueChange,
    // and at 0 or below sends RewardDataStateChange.
    void SetRewardValue(float value);
    bool IsReward() const { return rewardValue > 0.f; }
    const std::string& SaveKey() const { return saveKey; }

    void AddReward(int value);
    // Spends `count`; a balance below it logs and stays as it is.
    void UseReward(int count);
    // A Time balance loses one whole second per second of game time played.
    void Tick();

  private:
    std::string saveKey;
    float rewardValue = 0.f;  // a count, or seconds left
    float timer = 0.f;        // game time towards the next second off a Time balance
};

}  // namespace island
