/*
 * Switches the enabled canvas scalers at and below an object to pure height matching, once at
 * Awake, when the screen is wide enough.
 */
#include "ui/util/IpadFit.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace island {

void IpadFit::Awake() {
    const float aspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // A 1536 x 2048 screen gives 0.75 and goes on; 1080 x 1920 gives about 0.56 and returns.
    if (aspect < kWideAspect)
        return;
    std::vector<engine::CanvasScaler*> scalers;
    gameObject().GetComponentsInChildren(scalers);
    for (engine::CanvasScaler* s : scalers) {
        if (!s->Enabled())
            continue;
        s->SetScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
        s->SetMatchWidthOrHeight(1.f);
    }
}

}  // namespace island
