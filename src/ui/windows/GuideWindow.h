#pragma once

#include "engine/object/Ref.h"
#include "ui/BaseWindowWrapper.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace island {

// A pointing hand over a scene object that follows it on screen while the
// camera moves. The tutorial points with the HUD's own hints; this overlay is
// there for anything that needs to point into the island.
class GuideWindow : public BaseWindowWrapper<GuideWindow> {
  public:
    engine::Ref<engine::Transform> tranTarget;   // the node followed, or none
    engine::RectTransform* rectGuide = nullptr;  // "Guide": the pointer group, hidden until shown
    engine::Transform* imgGuide = nullptr;       // "Guide/ImgGuide": the image turned to point
    bool isShow = false;                         // following is on
    engine::Ref<engine::RectTransform> canvas;   // the system canvas's rectangle

    void InitCtrl() override;
    void Update() override;  // the frame step: Follow

    // Opens the window and points at `target`, the image turned `angle`
    // degrees about the screen's axis; the pointer is in place at once.
    void ShowGuide(engine::Transform* target, float angle);
    // Stops pointing, hides the pointer and closes the window.
    void HideGuide();
    // Puts the pointer over the target's screen position; nothing without a
    // target (or once it is gone).
    void Follow();

  private:
    void SetGuideShown(bool shown);
};

}  // namespace island
