/*
 * Keeps a pointer image over a scene object's position on screen. InitCtrl looks up the pointer
 * nodes and the system canvas's rectangle; ShowGuide stores the target and turns following on, and
 * Update then projects the target through the main camera each frame until HideGuide clears both.
 * Target and canvas are fetched through their Ref at each use, so a step that finds either gone
 * does nothing.
 */
#include "ui/windows/GuideWindow.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"
#include "view/CameraMgr.h"

namespace island {

void GuideWindow::InitCtrl() {
    rectGuide = Util::GetChildControl<engine::RectTransform>(this, "Guide");
    imgGuide = Util::GetChildControl<engine::Transform>(this, "Guide/ImgGuide");
    SetGuideShown(false);
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const engine::Canvas* system = root ? root->systemCanvas.Get() : nullptr;
    canvas = system ? system->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!canvas)
        engine::Log::Error("GuideWindow: no system canvas on the UI root; the pointer stays put");
}

void GuideWindow::Update() {
    Follow();
}

void GuideWindow::SetGuideShown(bool shown) {
    if (rectGuide)
        rectGuide->gameObject().SetActive(shown);
}

void GuideWindow::ShowGuide(engine::Transform* target, float angle) {
    // 1.
    WindowMgr::Instance().OpenWindow<GuideWindow>();
    // 2.
    if (imgGuide)
        imgGuide->SetRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0.f, 0.f, 1.f)));
    // 3.
    tranTarget = target;
    // Must be set before the Follow call below, which returns at once while it is false and would
    // leave the pointer at its old place for a frame.
    isShow = true;
    SetGuideShown(true);
    // 4.
    Follow();
}

void GuideWindow::HideGuide() {
    isShow = false;
    SetGuideShown(false);
    tranTarget = nullptr;
    WindowMgr::Instance().CloseWindow<GuideWindow>();
}

void GuideWindow::Follow() {
    const engine::Transform* target = tranTarget.Get();
    const engine::RectTransform* space = canvas.Get();
    // An early return moves nothing and hides nothing: the pointer keeps its last position.
    if (!isShow || !target || !rectGuide || !space)
        return;
    const engine::Camera* camera =
        CameraMgr::HasInstance() ? CameraMgr::Instance()->MainCamera : nullptr;
    if (!camera)
        return;
    rectGuide->SetAnchoredPosition(
        ToolMgr::WorldPositionToUiPosition(*space, *camera, target->Position()));
}

}  // namespace island
