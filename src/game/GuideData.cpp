/*
 * Moves one tutorial step through its states. Both Try methods, Reset and CompleteEnforce go
 * through SetGuideState, which stores, saves and sends; the Try methods and CompleteEnforce then
 * raise the step's own event, so its listeners already find the new state stored.
 */
#include "game/GuideData.h"

#include "core/Send.h"
#include "core/UtilityText.h"
#include "persistence/LocalDataBuffer.h"

namespace island {

GuideData::GuideData(GuideId id) : Id(id), saveKey(Utility::Text::Format(guideStateKey, id)) {
    const int stored = LocalDataBuffer::GetInt(saveKey, static_cast<int>(State::NotStart));
    // A saved Starting (1) or an unknown number loads as NotStart, so TryStartGuide can run the
    // step again.
    guideState = stored == static_cast<int>(State::Completed) ? State::Completed : State::NotStart;
}

void GuideData::SetGuideState(State state) {
    guideState = state;
    LocalDataBuffer::SetInt(saveKey, static_cast<int>(state));
    Send::SendWith(SendType::GuideStateChange, this);
}

bool GuideData::TryStartGuide() {
    if (guideState != State::NotStart)
        return false;
    SetGuideState(State::Starting);
    OnGuideStart.Invoke(Id);
    return true;
}

bool GuideData::TryCompleteGuide() {
    if (guideState != State::Starting)
        return false;
    SetGuideState(State::Completed);
    OnGuideComplete.Invoke(Id);
    return true;
}

void GuideData::Reset() {
    SetGuideState(State::NotStart);
}

void GuideData::CompleteEnforce(bool /*needUpload*/) {
    if (guideState == State::Completed)
        return;
    SetGuideState(State::Completed);
    OnGuideComplete.Invoke(Id);
}

}  // namespace island
