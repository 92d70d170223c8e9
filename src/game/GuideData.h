#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/EnumHelper.h"
#include "game/GameEvent.h"

namespace island {

// The tutorial's steps.
enum class GuideId : std::int32_t {
    ClickBuildBtn = 0,
    ClickUpgradeBtn = 1,
    ClickUpgradeSpeed = 2,
};

template <>
struct EnumNames<GuideId> {
    static constexpr std::string_view typeName = "GuideId";
    static constexpr std::array values{
        std::pair{GuideId::ClickBuildBtn, std::string_view{"ClickBuildBtn"}},
        std::pair{GuideId::ClickUpgradeBtn, std::string_view{"ClickUpgradeBtn"}},
        std::pair{GuideId::ClickUpgradeSpeed, std::string_view{"ClickUpgradeSpeed"}},
    };
};

// One tutorial step: not started, running, completed. The state is saved
// under "GuideStateKey_id<GuideId name>", but only a completed step outlasts
// the run: a step left running starts over as not started.
class GuideData {
  public:
    enum class State : std::int32_t {
        NotStart = 0,
        Starting = 1,
        Completed = 2,
    };

    static constexpr std::string_view guideStateKey = "GuideStateKey_id{0}";

    explicit GuideData(GuideId id);
    GuideData(const GuideData&) = delete;
    GuideData& operator=(const GuideData&) = delete;

    const GuideId Id;
    GameEvent<GuideId> OnGuideStart;     // raised after the state message
    GameEvent<GuideId> OnGuideComplete;  // raised after the state message

    State GuideState() const { return guideState; }
    // Saves the state, then sends GuideStateChange (payload [0] is this
    // GuideData*), even when the state stays the same.
    void SetGuideState(State state);
    bool IsComplete() const { return guideState == State::Completed; }
    const std::string& SaveKey() const { return saveKey; }

    // NotStart -> Starting; false in any other state.
    bool TryStartGuide();
    // Starting -> Completed; false in any other state.
    bool TryCompleteGuide();
    void Reset();
    // Completed from any state; `needUpload` has no effect.
    void CompleteEnforce(bool needUpload);

  private:
    std::string saveKey;
    State guideState = State::NotStart;
};

template <>
struct EnumNames<GuideData::State> {
    static constexpr std::string_view typeName = "State";
    static constexpr std::array values{
        std::pair{GuideData::State::NotStart, std::string_view{"NotStart"}},
        std::pair{GuideData::State::Starting, std::string_view{"Starting"}},
        std::pair{GuideData::State::Completed, std::string_view{"Completed"}},
    };
};

}  // namespace island
