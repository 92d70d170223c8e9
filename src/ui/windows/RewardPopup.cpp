/*
 * Helper functions behind the reward pop-ups: reading the level, showing the amount, covering the
 * ad button, wiring clicks and paying. They keep no state of their own; the window passes in its
 * nodes and amounts, and missing nodes are skipped.
 */
#include "ui/windows/RewardPopup.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/DiamondAward.h"
#include "game/DiamondLedger.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"
#include "services/AdManager.h"
#include "ui/util/Util.h"

namespace island::reward_popup {

int PlayerLevel() {
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->IsInit()) {
        engine::Log::Error("a reward pop-up opened before the economy was set up: level 1 is used");
        return 1;
    }
    return GameMgr::Instance()->Level->Value();
}

void RefreshCover(engine::GameObject* goNone) {
    if (goNone)
        goNone->SetActive(!AdManager::Instance().IsRewardADReady());
}

void ShowAmount(engine::Text* txtGet, int reward) {
    if (txtGet)
        txtGet->SetText(std::to_string(reward));
}

void Pay(int count) {
    // Recorded under the pop-up source at once, before the award is handed on.
    DiamondLedger::Instance().Record(DiamondSource::Popup, count);
    DiamondAward::Give(count);
}

int Times(int times, int reward) {
    // The arguments are base, step and factor: 0 + 30 x 3 = 90 for a reward of 30 taken three
    // times.
    return LinearClamped(0, reward, times);
}

engine::Button* WireButton(engine::GameObject& root, std::string_view path,
                           engine::Delegate<void()> onClick) {
    auto* button = Util::GetChildControl<engine::Button>(&root, path);
    if (button)
        button->onClick().AddListener(std::move(onClick));
    return button;
}

}  // namespace island::reward_popup
