#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "boot/GameApp.h"
#include "core/TimerUpdate.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/BuildObj.h"
#include "game/FishAi.h"
#include "game/GameMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "persistence/LocalDataBuffer.h"
#include "support/GameFixture.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

using engine::Color;

// Two worlds ("Home" with a World, "Other" without), water at height 3, a
// tinted light, four fires that play by themselves when loaded.
class SceneMgrTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(Eng().GetResources().LoadSceneObjects("scenes/NightIsland"));
    }
    // The managers the scene manager reads, then the scene manager.
    SceneMgr& Init() {
        ObjectPool::Instance().Init();
        RewardMgr::Instance().Init();
        SceneMgr::Instance()->Init();
        GameMgr::Instance()->Init();
        return *SceneMgr::Instance();
    }
    static RewardData& Boost() {
        return *RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    }
    static Color LightColor() { return SceneMgr::Instance()->envLight->color; }
    static bool Lit(std::size_t i) {
        const auto& fires = SceneMgr::Instance()->fireList;
        const bool self = fires[i]->IsPlaying();
        const auto* sparks = fires[i]
                                 ->transform()
                                 .Find("Sparks")
                                 ->gameObject()
                                 .GetComponent<engine::ParticleSystem>();
        EXPECT_EQ(sparks->IsPlaying(), self) << "children follow their fire";
        return self;
    }
    void RunFor(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }
};

TEST_F(SceneMgrTest, InitSetsTheSeaLevelTheWorldsTheLightAndPutsTheFiresOut) {
    SceneMgr& s = Init();
    const glm::vec3 water = GetScene().Find("water")->transform().Position();
    EXPECT_FLOAT_EQ(water.y, -1.f);
    EXPECT_FLOAT_EQ(water.x, -12.f);
    EXPECT_FLOAT_EQ(water.z, -11.f);
    ASSERT_EQ(s.worldList.size(), 2u);
    EXPECT_EQ(s.worldList[0]->gameObject().Name(), "Home");
    EXPECT_EQ(s.worldList[1]->WorldId, 1);
    EXPECT_EQ(s.CurWorld(), s.worldList[0]);
    // The world without a component got one, and its objects their state.
    EXPECT_EQ(s.worldList[1]->BuildList().size(), 2u);
    EXPECT_FALSE(s.worldList[1]->BuildList()[1]->gameObject().ActiveSelf());
    EXPECT_EQ(s.worldList[1]->BuildList()[1]->IsUnlock->SaveKey(), "UnlockState_world1_id1");
    ASSERT_EQ(s.fireList.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Lit(i)) << i;
    // No boost: the light keeps the scene's colour.
    EXPECT_FALSE(s.isPlayDark);
    EXPECT_EQ(LightColor(), Color(0.9f, 0.8f, 0.7f, 1.f));
}

TEST_F(SceneMgrTest, ABoostDimsTheLightAndLightsTheFiresOneAfterAnother) {
    Init();
    Boost().AddReward(30);
    EXPECT_TRUE(SceneMgr::Instance()->isPlayDark);
    EXPECT_EQ(LightColor(), Color(0.4f, 0.4f, 0.4f, 0.4f));
    // Fire i lights i x 0.2 s after the boost starts, give or take a frame.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int due = static_cast<int>(i) * 12;  // frames at 60 fps
        const int now = static_cast<int>(Eng().GetTime().frameCount);
        if (due - 1 > now) {
            Step(due - 1 - now);
            EXPECT_FALSE(Lit(i));
        }
        Step(2);
        EXPECT_TRUE(Lit(i));
    }
    // The boost running down changes nothing more.
    const std::size_t timers = TimerUpdate::Instance()->Count();
    Boost().SetRewardValue(29);
    Boost().SetRewardValue(28);
    EXPECT_EQ(TimerUpdate::Instance()->Count(), timers);
    EXPECT_EQ(LightColor(), Color(0.4f, 0.4f, 0.4f, 0.4f));
}

TEST_F(SceneMgrTest, TheBoostEndingBringsTheLightBackAndPutsEveryFireOutAtOnce) {
    Init();
    Boost().AddReward(30);
    RunFor(1.f);
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(Lit(i));
    Boost().SetRewardValue(0);
    EXPECT_FALSE(SceneMgr::Instance()->isPlayDark);
    EXPECT_EQ(LightColor(), engine::colors::white);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Lit(i)) << i;
}

TEST_F(SceneMgrTest, FiresStillToLightStayOutWhenTheBoostEndsFirst) {
    Init();
    Boost().AddReward(30);
    RunFor(0.1f);
    Boost().SetRewardValue(0);
    RunFor(1.f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(Lit(i)) << i;
    // A new boost lights them all again, each once.
    Boost().AddReward(30);
    RunFor(1.f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Lit(i)) << i;
}

TEST_F(SceneMgrTest, AGameStartedDuringABoostIsDarkFromTheStart) {
    LocalDataBuffer::SetFloat("RewardTimeKey_typeDoubleSpeed", 12.f);
    Init();
    EXPECT_TRUE(SceneMgr::Instance()->isPlayDark);
    EXPECT_EQ(LightColor(), Color(0.4f));
    RunFor(0.7f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(Lit(i)) << i;
}

// A fish of the test pool's kind, with its collider, at a world point.
FishAi* FishAt(const glm::vec3& at) {
    engine::GameObject* go = engine::GameObject::Create("Minnow");
    go->transform().SetPosition(at);
    go->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    auto* fish = go->AddComponent<FishAi>();
    fish->fishName = "Minnow";
    return fish;
}

// Something solid that is not a fish: a float, a marker, a tile.
engine::GameObject* BoxAt(const glm::vec3& at, const char* tag) {
    engine::GameObject* go = engine::GameObject::Create("Box");
    go->SetTag(tag);
    go->transform().SetPosition(at);
    go->AddComponent<engine::BoxCollider>()->SetSize({1.f, 0.4f, 1.f});
    return go;
}

TEST_F(SceneMgrTest, TheNetCatchesTheNearestFishUnderThePressButNeverThroughLand) {
    Init();
    CameraMgr::Instance()->Init();
    const engine::Camera& camera = *CameraMgr::Instance()->MainCamera;
    const glm::vec3 fishPoint{0.f, -1.3f, 8.f};
    FishAi* fish = FishAt(fishPoint);
    const glm::vec3 onFish = camera.WorldToScreenPoint(fishPoint);
    // Sea, land and a press beside the fish by more than the net's width.
    SceneMgr::Instance()->CatchFish(camera.WorldToScreenPoint({-6.f, -1.f, 4.f}));
    SceneMgr::Instance()->CatchFish(camera.WorldToScreenPoint({3.f, -0.7f, 0.f}));
    SceneMgr::Instance()->CatchFish(onFish + glm::vec3(40.f, 0.f, 0.f));
    EXPECT_TRUE(fish->gameObject().ActiveSelf());
    // A float drifting between the camera and the fish does not stop the net.
    const glm::vec3 eye = camera.transform().Position();
    BoxAt(glm::mix(eye, fishPoint, 0.7f), "Untagged");
    SceneMgr::Instance()->CatchFish(onFish);
    EXPECT_FALSE(fish->gameObject().ActiveSelf()) << "caught: hidden";

    // The nearest of two fish on one line goes first; the hidden one is out of reach.
    FishAi* near = FishAt(glm::mix(eye, fishPoint, 0.5f));
    FishAi* far = FishAt(fishPoint);
    SceneMgr::Instance()->CatchFish(onFish);
    EXPECT_FALSE(near->gameObject().ActiveSelf());
    EXPECT_TRUE(far->gameObject().ActiveSelf());
    SceneMgr::Instance()->CatchFish(onFish);
    EXPECT_FALSE(far->gameObject().ActiveSelf());

    // Under land the fish is safe; a switched-off fish is no fish.
    FishAi* underLand = FishAt({0.f, -3.f, 0.f});
    SceneMgr::Instance()->CatchFish(camera.WorldToScreenPoint({0.f, -3.f, 0.f}));
    EXPECT_TRUE(underLand->gameObject().ActiveSelf());
    FishAi* off = FishAt({-6.f, -1.3f, 4.f});
    off->SetEnabled(false);
    SceneMgr::Instance()->CatchFish(camera.WorldToScreenPoint({-6.f, -1.3f, 4.f}));
    EXPECT_TRUE(off->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace island
