/*
 * Checks where the camera stands for a given share of unlocked land and a given screen shape. The
 * share goes through a blend curve, and the result places the camera between a low and a high
 * pose, in position and angles alike. The screen size adjusts the poses themselves, so the tests
 * set it before booting the game. Saved unlock flags must likewise be written before Boot, which
 * starts the managers in order with the camera last.
 */
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "assets/ObjectPool.h"
#include "boot/GameApp.h"
#include "core/Send.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/resources/Resources.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "persistence/LocalDataBuffer.h"
#include "support/GameFixture.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

// The expected poses of an unadjusted screen: position and Euler angles in degrees, with x the
// downward pitch.
const glm::vec3 kLowPos{-20.88f, 14.13f, -20.38f}, kLowRot{50.f, 40.f, 0.f};
const glm::vec3 kHighPos{-28.5f, 57.9f, -33.9f}, kHighRot{63.6f, 36.6f, 0.f};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The night-island scene: a camera with the default poses over a home world
// of four land tiles (H0, H1 unlocked by default; H2, H3 of stage 1).
class CameraMgrTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        // Registration comes before the load, so the registry already holds the game's components
        // when the scene's objects are created.
        GameApp::RegisterComponents(Eng().Registry());
        ASSERT_TRUE(Eng().GetResources().LoadSceneObjects("scenes/NightIsland"));
    }
    // The camera comes last because its starting pose depends on how much of the current world's
    // land is unlocked.
    CameraMgr& Boot() {
        ObjectPool::Instance().Init();
        RewardMgr::Instance().Init();
        SceneMgr::Instance()->Init();
        GameMgr::Instance()->Init();
        CameraMgr::Instance()->Init();
        return *CameraMgr::Instance();
    }
    // Starts with none of the home world's land unlocked.
    void NoLand() {
        // Tiles 0 and 1 are the ones unlocked by default, so clearing these two flags leaves a
        // share of zero. The tests call this before Boot.
        LocalDataBuffer::SetBool("UnlockState_world0_id0", false);
        LocalDataBuffer::SetBool("UnlockState_world0_id1", false);
    }
    static World& Home() { return *SceneMgr::Instance()->CurWorld(); }
    static glm::vec3 Position() { return CameraMgr::Instance()->transform().Position(); }
};

TEST_F(CameraMgrTest, TheBlendRisesFasterEarlyAndReachesTheTopAtAboutThreeQuarters) {
    struct Case {
        float progress, blend;
    };
    // The gain shrinks with each quarter: 0.4975 over the first, 0.3525 over the second, and less
    // than 0.15 over the third.
    for (const Case c : {Case{0.f, 0.f}, Case{0.25f, 0.4975f}, Case{0.5f, 0.85f}, Case{0.762f, 1.f},
                         Case{0.9f, 1.f}, Case{1.f, 1.f}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_NEAR(CameraMgr::BlendOf(c.progress), c.blend, 5e-4f);
    }
    // These two pin down where the curve flattens: not yet at the top at 0.75, fully there at
    // 0.77.
    EXPECT_LT(CameraMgr::BlendOf(0.75f), 1.f);
    EXPECT_FLOAT_EQ(CameraMgr::BlendOf(0.77f), 1.f);
}

TEST_F(CameraMgrTest, NoLandShowsTheLowPoseAndAllLandTheHighOne) {
    NoLand();
    CameraMgr& c = Boot();
    EXPECT_EQ(c.MainCamera, c.GetComponent<engine::Camera>());
    EXPECT_EQ(engine::Camera::Main(), c.MainCamera);
    EXPECT_EQ(Position(), kLowPos);
    EXPECT_EQ(c.CurEuler(), kLowRot);
    // The angles read back from the transform get a tolerance, while CurEuler must match exactly.
    ExpectNear(c.transform().EulerAngles(), kLowRot, 1e-3f);
    EXPECT_EQ(c.camCenter, glm::vec3(0.f, 10.f, -10.f)) << "where the scene put it";
    Home().UnlockAllFloor();
    // The pose is refreshed by hand here after the whole world is unlocked in one call.
    c.RefreshHeight();
    EXPECT_EQ(Position(), kHighPos);
    EXPECT_EQ(c.CurEuler(), kHighRot);
}

TEST_F(CameraMgrTest, HalfTheLandIsEightyFivePercentOfTheWay) {
    Boot();  // H0 and H1 of four tiles: p = 0.5
    // For x this gives -20.88 - 7.62 * 0.85 = -27.357, and for y 14.13 + 43.77 * 0.85 = 51.3345.
    ExpectNear(Position(), kLowPos + (kHighPos - kLowPos) * 0.85f);
    ExpectNear(CameraMgr::Instance()->CurEuler(), kLowRot + (kHighRot - kLowRot) * 0.85f);
}

TEST_F(CameraMgrTest, EveryUnlockMovesTheCameraAtOnceAndABuildObjectLeavesItWhereItIs) {
    NoLand();
    Boot();
    GameMgr::Instance()->Sand->SetValue(1000);
    BuildObj* h2 = Home().BuildList()[2];
    // One of four tiles is now unlocked, a share of 0.25. No frame is stepped and no refresh is
    // called, so the move has to happen within the unlock itself.
    ASSERT_TRUE(h2->TryUnlock());
    const glm::vec3 quarter = Position();
    ExpectNear(quarter, kLowPos + (kHighPos - kLowPos) * CameraMgr::BlendOf(0.25f));
    // Another message of the kind, for something that is no land.
    Send::SendWith(SendType::BuildUnlock, h2);
    EXPECT_EQ(Position(), quarter);
}

TEST_F(CameraMgrTest, ATallScreenPutsTheHighPoseThreeUnitsFurtherOut) {
    struct Case {
        int width, height;
        float push;
    };
    // Height over width decides: 1920/1080 and 1334/750 are both about 1.78 and get no push, while
    // 2160/1080 = 2 and 2340/1080 = 2.17 get the full 3 units.
    for (const Case s : {Case{1080, 1920, 0.f}, Case{1080, 2160, 3.f}, Case{750, 1334, 0.f},
                         Case{1080, 2340, 3.f}}) {
        SCOPED_TRACE(s.height);
        TearDown();  // a fresh game for each screen
        SetUp();
        // The size goes in after the fresh SetUp and before Boot, so the camera's Init works with
        // it.
        engine::Screen::SetSize(s.width, s.height);
        Boot();
        // A unit vector from the low to the high pose, so the push is a plain distance in world
        // units along that line.
        const glm::vec3 out = glm::normalize(kHighPos - kLowPos);
        ExpectNear(CameraMgr::Instance()->highPos, kHighPos + out * s.push);
        EXPECT_EQ(CameraMgr::Instance()->lowPos, kLowPos);
    }
}

// Where a pose's view ray meets the land's top.
glm::vec3 GroundFocus(const glm::vec3& pos, const glm::vec3& rot) {
    const glm::vec3 forward = engine::QuatFromEuler(rot) * glm::vec3(0.f, 0.f, 1.f);
    // Scales the ray until its height equals GroundY. This needs a pose that is not level: at a
    // pitch of 50 degrees forward.y is about -0.766, so a camera above the ground gets a positive
    // distance.
    return pos + forward * ((CameraMgr::GroundY - pos.y) / forward.y);
}

TEST_F(CameraMgrTest, AWideScreenSeesBothPosesFromCloserInLookingAtTheSameGround) {
    struct Case {
        int width, height;
        float share;  // of each pose's distance to the ground it looks at
    };
    // The share falls as width over height grows: 0.5625 keeps the full distance, 0.625 gives
    // 0.9192, 0.75 gives 0.7944 and 1.33 gives 0.7.
    for (const Case s : {Case{1080, 1920, 1.f}, Case{1536, 2048, 0.7944f},
                         Case{1200, 1920, 0.9192f}, Case{2048, 1536, 0.7f}}) {
        SCOPED_TRACE(s.width);
        TearDown();
        SetUp();
        engine::Screen::SetSize(s.width, s.height);
        const CameraMgr& rig = Boot();
        for (const auto& [pos, rot, original] : {std::tuple{rig.lowPos, rig.lowRot, kLowPos},
                                                 std::tuple{rig.highPos, rig.highRot, kHighPos}}) {
            const glm::vec3 focus = GroundFocus(original, rot);
            // An unchanged focus under the same rotation means the camera moved along its own view
            // ray, so the middle of the picture stays on the same ground.
            ExpectNear(GroundFocus(pos, rot), focus, 1e-3f);
            EXPECT_NEAR(glm::length(pos - focus) / glm::length(original - focus), s.share, 1e-4f);
        }
    }
}

// PointerDown records the start and previous positions without marking a press. PointerPress marks
// it and moves only the current position, and PointerUp clears the mark.
TEST_F(CameraMgrTest, PointerBookkeeping) {
    CameraMgr& c = Boot();
    c.PointerDown({10.f, 20.f, 0.f});
    EXPECT_EQ(c.prevMousePos, glm::vec3(10.f, 20.f, 0.f));
    EXPECT_EQ(c.startMousePosition, glm::vec3(10.f, 20.f, 0.f));
    EXPECT_FALSE(c.isPress);
    c.PointerPress({12.f, 25.f, 0.f});
    EXPECT_EQ(c.curMousePosition, glm::vec3(12.f, 25.f, 0.f));
    EXPECT_TRUE(c.isPress);
    EXPECT_EQ(c.startMousePosition, glm::vec3(10.f, 20.f, 0.f));
    c.PointerUp({12.f, 25.f, 0.f});
    EXPECT_FALSE(c.isPress);
    const glm::vec3 pose = Position();
    c.ChangeRatio(2.f);
    EXPECT_EQ(Position(), pose) << "no zoom";
}

}  // namespace
}  // namespace island
