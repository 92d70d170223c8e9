/*
 * Builds a JSON snapshot of what the HUD displays. HudReport finds the window in the manager's
 * list without opening it, then copies its label texts, and CardReport does the same for each
 * build card. The values are the strings on screen, not the economy's numbers, so a label that
 * lags behind is reported as it stands.
 */
#include "ui/windows/HudReport.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/WindowMgr.h"
#include "ui/windows/BuildItem.h"
#include "ui/windows/GameWindow.h"

namespace island {

namespace {

nlohmann::ordered_json Label(const engine::Text* text) {
    return text ? nlohmann::ordered_json(text->GetText()) : nlohmann::ordered_json();
}

// A missing card gives an empty object, without even "usable".
nlohmann::ordered_json CardReport(const BuildItem* card) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (!card)
        return j;
    const struct {
        const char* key;
        const engine::GameObject* line;
        const engine::Text* text;
    } lines[] = {{"wood", card->goWood, card->txtWoodNeed},
                 {"stone", card->goStone, card->txtStoneNeed},
                 {"sand", card->goSand, card->txtSandNeed},
                 {"diamond", card->goDiamond, card->txtDiamondNeed}};
    for (const auto& l : lines) {
        // A hidden cost line leaves its key out. A card showing only a wood line that reads "10"
        // on a usable background gives {"wood": "10", "usable": true}.
        if (l.line && l.line->ActiveSelf())
            j[l.key] = Label(l.text);
    }
    const engine::Image* background = card->imgBtn;
    // Usability is read from the background's sprite name, so renaming that sprite would turn this
    // false with no error. A missing image or sprite also counts as not usable.
    j["usable"] = background && background->GetSprite() &&
                  background->GetSprite()->name.ends_with("Btn_bg@2x");
    return j;
}

}  // namespace

nlohmann::ordered_json HudReport() {
    const auto& windows = WindowMgr::Instance().allList;
    const auto it = windows.find("GameWindow");
    const auto* hud = it == windows.end() ? nullptr : dynamic_cast<GameWindow*>(it->second.Get());
    // The nullptr returned here becomes a JSON null, which a reader can tell from a HUD with empty
    // labels.
    if (!hud || !hud->IsAwake())
        return nullptr;
    nlohmann::ordered_json j;
    j["wood"] = Label(hud->txtWood);
    j["stone"] = Label(hud->txtStone);
    j["sand"] = Label(hud->txtSand);
    j["diamond"] = Label(hud->txtDiamond);
    j["level"] = Label(hud->txtLevel);
    j["cards"] = {{"land", CardReport(hud->land)},
                  {"build", CardReport(hud->build)},
                  {"survivors", CardReport(hud->survivors)}};
    return j;
}

}  // namespace island
