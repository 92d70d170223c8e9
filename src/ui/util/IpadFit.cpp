#include "ui/util/IpadFit.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace island {

void IpadFit::Awake() {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    const glm::ivec2 screen = ui ? ui->ScreenSize() : engine::UiSystem::kDefaultScreenSize;
    if (screen.y <= 0 || static_cast<float>(screen.x) / static_cast<float>(screen.y) < kWideAspect)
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
