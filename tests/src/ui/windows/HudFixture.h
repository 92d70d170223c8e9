#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/sdk/LocalAdKit.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/GuideMgr.h"
#include "src/game/GameBootFixture.h"
#include "ui/util/ToolMgr.h"
#include "ui/windows/GameWindow.h"

namespace island::hud_test {

// The booted game with its HUD, half a second after the boot, on a 750 x 1334 screen, with ads that
// load in a tenth of a second and play for one.
class HudTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Load(At("2026-12-22 12:00:00"), false);
        driver->SetScreenSize(750, 1334);
        Kit().Settings().loadSeconds = 0.1f;
        Kit().Settings().adSeconds = 1.f;
        FinishBoot();
        ASSERT_NE(Hud(), nullptr);
        RunFor(0.5);  // the loading screen has faded out and lets presses through
    }

    static GameWindow* Hud() { return GameWindow::Instance(); }
    static GameMgr& Game() { return *GameMgr::Instance(); }
    static engine::sdk::LocalAdKit& Kit() { return *engine::sdk::LocalAdKit::Current(); }
    static GuideData& Guide(GuideId id) { return *GuideMgr::Instance().GetGuideData(id); }

    // The object at a path below the HUD.
    static engine::GameObject& Obj(std::string_view path) {
        engine::Transform* t = Hud()->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : Hud()->gameObject();
    }
    static bool Shown(std::string_view path) { return Obj(path).ActiveInHierarchy(); }
    static std::string TextAt(std::string_view path) {
        auto* text = Obj(path).GetComponent<engine::Text>();
        return text ? text->GetText() : std::string("<no text>");
    }
    // Where a UI element's middle is drawn, in screen pixels (the HUD is on
    // an overlay canvas, whose world points are screen points).
    static glm::vec2 ScreenPointOf(std::string_view path) {
        auto* rt = Obj(path).GetComponent<engine::RectTransform>();
        const glm::vec3 p = ToolMgr::Instance().GetWidgetWorldPoint(*rt);
        return {p.x, p.y};
    }
    // A finger's tap where the element is drawn, through the event system.
    void TapOn(std::string_view path) {
        driver->Tap(ScreenPointOf(path));
        Step(1);
    }
};

}  // namespace island::hud_test
