/*
 * Holds one reward balance and tells listeners of its changes. Grants, spending and the Time
 * countdown all go through SetRewardValue, which stores and saves before raising anything, so
 * listeners read the new balance.
 */
#include "game/RewardData.h"

#include "core/Send.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/runtime/Time.h"
#include "persistence/LocalDataBuffer.h"

namespace island {

RewardData::RewardData(RewardType type, RewardCategory category)
    : Type(type), Category(category), saveKey(Utility::Text::Format(RewardTimeKey, type)) {
    rewardValue = LocalDataBuffer::GetFloat(saveKey, 0.f);
    // A negative balance would swallow later grants: -5 plus a grant of 3 would still be -2.
    if (rewardValue < 0.f) {
        engine::Log::WarningF("the stored balance {} of \"{}\" is negative; it counts as 0",
                              rewardValue, saveKey);
        rewardValue = 0.f;
    }
}

void RewardData::SetRewardValue(float value) {
    rewardValue = value;
    LocalDataBuffer::SetFloat(saveKey, value);
    RewardValueChange.Invoke(value);
    if (value <= 0.f)
        Send::SendWith(SendType::RewardDataStateChange, this);
}

void RewardData::AddReward(int value) {
    SetRewardValue(rewardValue + static_cast<float>(value));
    RewardAdd.Invoke(value);
    Send::SendWith(SendType::RewardDataStateChange, this);
}

void RewardData::UseReward(int count) {
    // Spending the exact balance is allowed: 1 - 1 leaves 0, which also sends
    // RewardDataStateChange.
    if (rewardValue < static_cast<float>(count)) {
        engine::Log::Info(
            Utility::Text::Format("Use Fail! left:{0}  to use:{1}", rewardValue, count));
        return;
    }
    SetRewardValue(rewardValue - static_cast<float>(count));
    RewardUse.Invoke(count);
}

void RewardData::Tick() {
    // Written as a negated comparison, so a NaN balance stops here too.
    if (Category != RewardCategory::Time || !(rewardValue > 0.f))
        return;
    timer += engine::Time::DeltaTime();
    if (timer > 1.f) {
        timer = 0.f;
        // Each second taken off is saved and announced: 2 becomes 1, then 0, where ticking stops.
        SetRewardValue(rewardValue - 1.f);
    }
}

}  // namespace island
