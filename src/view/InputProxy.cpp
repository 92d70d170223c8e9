/*
 * Turns presses on the touch surface into scene taps, net casts, marker moves and camera rig
 * calls. The pointer handlers keep isPress and pressCount, and Update reads isPress each frame to
 * carry on the hold. Init and SetDragObj supply the canvas rectangle and the marker; until both
 * are there, OnDrag does nothing while taps and casts still work.
 */
#include "view/InputProxy.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameMgr.h"
#include "game/IClickObj.h"
#include "game/SceneMgr.h"
#include "ui/UIRootTwoD.h"
#include "view/CameraMgr.h"

namespace island {

void InputProxy::Init() {
    isPress = false;
    pressCount = 0;
    const UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Canvas* normal = root ? root->normalCanvas.Get() : nullptr;
    rectTransform = normal ? normal->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rectTransform)
        engine::Log::Error(
            "InputProxy: no normal canvas on the UI root; the drag marker stays put");
}

void InputProxy::SetDragObj(engine::RectTransform* rect) {
    // ShowDrag acts on the stored marker, so the assignment has to come first for the new one to
    // be hidden.
    drag = rect;
    ShowDrag(false);
}

bool InputProxy::IsFishMode() {
    if (!GameMgr::HasInstance())
        return false;
    const GameMgr& game = *GameMgr::Instance();
    // IsInit is tested before the mode is read; a game that is not set up yet counts as not
    // fishing.
    return game.IsInit() && game.IsFishMode->Value();
}

void InputProxy::ShowDrag(bool show) {
    if (engine::RectTransform* rect = drag.Get())
        rect->gameObject().SetActive(show);
}

// A hit on an object without an IClickObj ends the tap; nothing behind it is tried.
void InputProxy::Pick(const glm::vec2& screenPos) {
    const engine::Camera* camera = CameraMgr::Instance()->MainCamera;
    if (!camera)
        return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(glm::vec3(screenPos, 0.f)), hit))
        return;
    if (engine::GameObject* target = hit.gameObject()) {
        if (auto* click = target->GetComponent<IClickObj>())
            click->OnClick();
    }
}

void InputProxy::OnPointerDown(engine::PointerEventData& eventData) {
    // 1. and 2.
    isPress = true;
    ++pressCount;
    CameraMgr::Instance()->PointerDown(engine::Input::MousePosition());
    // 3. The tap acts on the press.
    Pick(eventData.position);
    // 4.
    if (IsFishMode()) {
        ShowDrag(true);
        SceneMgr::Instance()->CatchFish(glm::vec3(eventData.position, 0.f));
        // Places the marker within the press itself; otherwise it would show at its last position
        // until Update moves it.
        OnDrag(eventData.position);
    }
}

void InputProxy::OnPointerUp(engine::PointerEventData&) {
    // A second finger lifting leaves the first one's hold alone.
    if (--pressCount > 0)
        return;
    // An up without a counted down, as can follow OnDisable, takes the count from 0 to -1; the
    // reset keeps the next press starting from 0.
    pressCount = 0;
    isPress = false;
    CameraMgr::Instance()->PointerUp(engine::Input::MousePosition());
    ShowDrag(false);
}

void InputProxy::OnDrag(const glm::vec2& pos) {
    engine::RectTransform* marker = drag.Get();
    engine::RectTransform* space = rectTransform.Get();
    if (!marker || !space)
        return;
    const engine::Canvas* canvas = space->gameObject().GetComponent<engine::Canvas>();
    glm::vec2 local;
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *space, pos, canvas ? canvas->EventCamera() : nullptr, local))
        marker->SetAnchoredPosition(local);
}

bool InputProxy::Pinch() {
    if (engine::Input::TouchCount() < 2)
        return false;
    const engine::Touch& t1 = engine::Input::GetTouch(0);
    const engine::Touch& t2 = engine::Input::GetTouch(1);
    // Either finger landing restarts both reference points, so the first step is not measured from
    // an earlier pinch.
    if (t1.phase == engine::TouchPhase::Began || t2.phase == engine::TouchPhase::Began) {
        oldPosition1 = t1.position;
        oldPosition2 = t2.position;
    }
    // Two resting fingers still count as a pinch, which keeps Update from casting or reporting the
    // pointer.
    if (t1.phase != engine::TouchPhase::Moved && t2.phase != engine::TouchPhase::Moved)
        return true;
    const float oldDistance = glm::distance(oldPosition1, oldPosition2);
    const float newDistance = glm::distance(t1.position, t2.position);
    const float dt = engine::Engine::Current().GetTime().deltaTime;
    const auto width = static_cast<float>(engine::Screen::Width());
    // Spreading gives a negative step: from 100 to 140 pixels apart, with dt 0.02 on a 1000 pixel
    // wide screen, it is 40 x 0.02 x -750 / 1000 = -0.6.
    CameraMgr::Instance()->ChangeRatio((newDistance - oldDistance) * dt * PinchScale / width);
    oldPosition1 = t1.position;
    oldPosition2 = t2.position;
    return true;
}

// A pinch returns before the hold is looked at but leaves isPress set, so the hold resumes when
// one of two fingers lifts.
void InputProxy::Update() {
    // 1.
    if (Pinch())
        return;
    // 2.
    if (!isPress)
        return;
    const glm::vec3 pointer = engine::Input::MousePosition();
    if (IsFishMode()) {
        SceneMgr::Instance()->CatchFish(pointer);
        OnDrag(glm::vec2(pointer));
    } else {
        CameraMgr::Instance()->PointerPress(pointer);
    }
}

void InputProxy::OnDisable() {
    isPress = false;
    pressCount = 0;
    ShowDrag(false);
}

}  // namespace island
