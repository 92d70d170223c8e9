/*
 * Boots the game and checks that the guide's pointer stays over a target in the world. ScreenOf
 * projects the target through the main camera and PointerOnScreen reads the pointer's canvas
 * position, so the two can be compared in the same pixels. The pointer catches up when a frame
 * runs, so a camera move is followed by Step before the next comparison.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "src/game/GameBootFixture.h"
#include "ui/WindowMgr.h"
#include "ui/windows/BattleWindow.h"
#include "ui/windows/GuideWindow.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

class GuideWindowTest : public GameBootTest {
  protected:
    void SetUp() override {
        GameBootTest::SetUp();
        Boot(At("2026-12-22 12:00:00"), false);
    }
    static glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(CameraMgr::Instance()->MainCamera->WorldToScreenPoint(world));
    }
    // The system canvas is an overlay: its world is the screen's pixels.
    static glm::vec2 PointerOnScreen() {
        return glm::vec2(GuideWindow::Instance()->rectGuide->transform().Position());
    }
    static bool Open(std::string_view name) {
        const auto& open = WindowMgr::Instance().openList;
        return std::find(open.begin(), open.end(), name) != open.end();
    }
};

TEST_F(GuideWindowTest, ThePointerSitsOverItsTargetFromTheFirstFrameAndFollowsTheCamera) {
    engine::GameObject* node = engine::GameObject::Create("Target");
    node->transform().SetPosition({-12.f, -0.7f, -8.f});
    GuideWindow* guide = GuideWindow::Instance();
    ASSERT_NE(guide, nullptr);
    guide->ShowGuide(&node->transform(), 90.f);
    EXPECT_TRUE(Open("GuideWindow"));
    EXPECT_TRUE(guide->rectGuide->gameObject().ActiveInHierarchy());
    // No frame has run since ShowGuide, so the call itself must have placed the pointer; half a
    // pixel of difference is allowed.
    EXPECT_LT(glm::distance(PointerOnScreen(), ScreenOf(node->transform().Position())), 0.5f);
    // Turning the up vector (0, 1, 0) by 90 degrees about z gives (-1, 0, 0), so x near -1 also
    // fixes the direction of the turn.
    const glm::vec3 turned = guide->imgGuide->Rotation() * glm::vec3(0.f, 1.f, 0.f);
    EXPECT_NEAR(turned.x, -1.f, 1e-4f) << "90 degrees about the screen's axis";

    // The camera moves (the island grew): the pointer stays on the node.
    engine::Transform& cam = CameraMgr::Instance()->MainCamera->transform();
    cam.SetPosition(cam.Position() + glm::vec3(3.f, 6.f, -2.f));
    Step(1);
    EXPECT_LT(glm::distance(PointerOnScreen(), ScreenOf(node->transform().Position())), 0.5f);

    // A target that goes away leaves the pointer where it was.
    const glm::vec2 last = PointerOnScreen();
    game->GetScene().Destroy(node);
    // The frame runs the destruction before the camera moves, so the later exact comparison shows
    // that the camera no longer carries the pointer along.
    Step(1);
    cam.SetPosition(cam.Position() + glm::vec3(-5.f, 0.f, 0.f));
    Step(1);
    EXPECT_EQ(PointerOnScreen(), last);

    guide->HideGuide();
    EXPECT_FALSE(Open("GuideWindow"));
    EXPECT_FALSE(guide->isShow);
    EXPECT_FALSE(guide->rectGuide->gameObject().ActiveSelf());
}

TEST_F(GuideWindowTest, HidingAGuideNeverShownOrOpeningTheEmptyWindowChangesNothingElse) {
    // The boot leaves windows open, so the list is compared with this copy and not with an empty
    // one.
    const std::vector<std::string> before = WindowMgr::Instance().openList;
    GuideWindow::Instance()->HideGuide();
    EXPECT_EQ(WindowMgr::Instance().openList, before);
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    EXPECT_TRUE(Open("BattleWindow"));
    WindowMgr::Instance().CloseWindow<BattleWindow>();
    EXPECT_EQ(WindowMgr::Instance().openList, before);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace island
