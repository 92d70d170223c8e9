#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "core/TimerUpdate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using engine::GameObject;
using engine::LogLevel;

const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

class ObjectPoolTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        Pool().Init();
    }
    static ObjectPool& Pool() { return ObjectPool::Instance(); }
    static std::size_t Waiting(const std::string& key) {
        auto it = Pool().poolDic.find(key);
        return it == Pool().poolDic.end() ? 0 : it->second.size();
    }
};

TEST_F(ObjectPoolTest, InitMakesThePoolRoot) {
    ASSERT_NE(Pool().GetTrans(), nullptr);
    EXPECT_EQ(Pool().GetTrans()->gameObject().Name(), "Pool");
    Pool().Init();
    EXPECT_EQ(Pool().GetTrans(), &GetScene().Find("Pool")->transform()) << "one root only";
}

TEST_F(ObjectPoolTest, TheFirstFolderLoadsTheTemplateAndLaterRequestsReuseIt) {
    GameObject* a = Pool().Get("Res", "Stone");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "Stone(Clone)");
    EXPECT_EQ(a->Tag(), "Res") << "from Prefab/Res/Stone";
    GameObject* b = Pool().Get("Other", "Stone");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Tag(), "Res") << "the first template of a name serves every folder";
    EXPECT_EQ(a->transform().Parent(), Pool().GetTrans());
    EXPECT_EQ(Pool().goDic.size(), 1u);
}

TEST_F(ObjectPoolTest, AnEmptyFolderLoadsFromPrefabAndTheInstanceIsActive) {
    GameObject* w = Pool().Get("", "Worker");  // the template itself is inactive
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ActiveSelf());
    EXPECT_EQ(w->Name(), "Worker(Clone)");
}

TEST_F(ObjectPoolTest, RecycledInstancesComeBackFirstRecycledFirstReused) {
    GameObject* a = Pool().Get("Res", "Stone");
    GameObject* b = Pool().Get("Res", "Stone");
    GameObject* c = Pool().Get("Res", "Stone");
    Pool().Recycle(b);
    Pool().Recycle(a);
    Pool().Recycle(c);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Pool().Get("Res", "Stone"), b);
    EXPECT_EQ(Pool().Get("Res", "Stone"), a);
    EXPECT_EQ(Pool().Get("Res", "Stone"), c);
    GameObject* d = Pool().Get("Res", "Stone");
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);
    EXPECT_NE(d, c);
    EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(ObjectPoolTest, RecyclingTwiceLeavesOneEntry) {
    GameObject* a = Pool().Get("Res", "Stone");
    Pool().Recycle(a);
    Pool().Recycle(a);
    EXPECT_EQ(Waiting("Stone(Clone)"), 1u);
    EXPECT_EQ(Pool().Get("Res", "Stone"), a);
    EXPECT_NE(Pool().Get("Res", "Stone"), a) << "the second request makes a new clone";
}

TEST_F(ObjectPoolTest, GetPlacesInstancesAtTheAskedPose) {
    auto* parent = GameObject::Create("Island");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    const glm::vec3 at(1.f, 2.f, 3.f);
    const glm::quat turned = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));

    GameObject* posed = Pool().Get("Res", "Wood", at, turned);
    EXPECT_NEAR(glm::distance(posed->transform().Position(), at), 0.f, 1e-4f);
    EXPECT_NEAR(glm::abs(glm::dot(posed->transform().Rotation(), turned)), 1.f, 1e-4f);
    EXPECT_EQ(posed->transform().Parent(), Pool().GetTrans());

    // A new clone with useOriginTran keeps the template's local pose (0, 0.5, 0).
    GameObject* origin = Pool().Get("Res", "Wood", &parent->transform(), true);
    EXPECT_EQ(origin->transform().Parent(), &parent->transform());
    EXPECT_NEAR(glm::distance(origin->transform().Position(), glm::vec3(10.f, 0.5f, 0.f)), 0.f,
                1e-4f);

    // A reused one keeps the world pose it was recycled with...
    origin->transform().SetPosition({4.f, 4.f, 4.f});
    Pool().Recycle(origin);
    GameObject* kept = Pool().Get("Res", "Wood", &parent->transform(), true);
    ASSERT_EQ(kept, origin);
    EXPECT_NEAR(glm::distance(kept->transform().Position(), glm::vec3(4.f)), 0.f, 1e-4f);
    EXPECT_EQ(kept->transform().Parent(), &parent->transform());

    // ... and without it goes to the origin of the world.
    Pool().Recycle(kept);
    GameObject* zeroed = Pool().Get("Res", "Wood", &parent->transform(), false);
    ASSERT_EQ(zeroed, kept);
    EXPECT_NEAR(glm::length(zeroed->transform().Position()), 0.f, 1e-4f);
}

TEST_F(ObjectPoolTest, RecycleMovesUnderThePoolOnlyWhenAsked) {
    auto* parent = GameObject::Create("Island");
    GameObject* a = Pool().Get("Res", "Stone", &parent->transform(), false);
    a->transform().SetPosition({3.f, 0.f, 0.f});
    Pool().Recycle(a, false);
    EXPECT_EQ(a->transform().Parent(), &parent->transform());
    EXPECT_FALSE(a->ActiveSelf());
    GameObject* b = Pool().Get("Res", "Stone", &parent->transform(), false);
    ASSERT_EQ(b, a);
    b->transform().SetPosition({3.f, 0.f, 0.f});
    Pool().Recycle(b, true);
    EXPECT_EQ(b->transform().Parent(), Pool().GetTrans());
    EXPECT_NEAR(b->transform().Position().x, 3.f, 1e-4f) << "world pose kept";
}

TEST_F(ObjectPoolTest, RecycleOfNullChangesNothing) {
    EXPECT_EQ(Pool().Recycle(nullptr), nullptr);
    EXPECT_EQ(Pool().Recycle(nullptr, 1.f), nullptr);
    EXPECT_TRUE(Pool().poolDic.empty());
    EXPECT_EQ(TimerUpdate::Instance()->Count(), 0u);
}

TEST_F(ObjectPoolTest, ZeroOrNegativeDelayRecyclesAtOnce) {
    for (float delay : {0.f, -1.f}) {
        GameObject* a = Pool().Get("Res", "Stone");
        EXPECT_EQ(Pool().Recycle(a, delay), a);
        EXPECT_FALSE(a->ActiveSelf()) << delay;
        EXPECT_EQ(Pool().Get("Res", "Stone"), a) << delay;
    }
    GameObject* b = Pool().Get("Res", "Stone");
    Pool().Recycle(b, 0);  // an integer delay is a delay, not a parent flag
    EXPECT_FALSE(b->ActiveSelf());
}

TEST_F(ObjectPoolTest, APositiveDelayRecyclesThroughATimerAfterThatManySeconds) {
    auto* parent = GameObject::Create("Island");
    GameObject* a = Pool().Get("Res", "Stone", &parent->transform(), false);
    EXPECT_EQ(Pool().Recycle(a, 0.5f), a);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(TimerUpdate::Instance()->Count(), 1u);
    Step(25);  // 0.42 s
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(Waiting("Stone(Clone)"), 0u);
    Step(10);  // 0.58 s
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(Waiting("Stone(Clone)"), 1u);
    EXPECT_EQ(a->transform().Parent(), Pool().GetTrans());
    EXPECT_EQ(TimerUpdate::Instance()->Count(), 0u);
}

TEST_F(ObjectPoolTest, ADelayedRecycleOfADestroyedObjectDoesNothing) {
    GameObject* a = Pool().Get("Res", "Stone");
    Pool().Recycle(a, 0.1f);
    GetScene().Destroy(a);
    Step(20);
    EXPECT_EQ(Waiting("Stone(Clone)"), 0u);
}

TEST_F(ObjectPoolTest, AnInstanceDestroyedWhileWaitingIsSkipped) {
    GameObject* a = Pool().Get("Res", "Stone");
    GameObject* b = Pool().Get("Res", "Stone");
    Pool().Recycle(a);
    Pool().Recycle(b);
    GetScene().Destroy(a);
    Step(1);
    EXPECT_EQ(Pool().Get("Res", "Stone"), b);
}

TEST_F(ObjectPoolTest, AFailedTemplateLoadIsLoggedEachTimeAndNotCached) {
    EXPECT_EQ(Pool().Get("Res", "Missing"), nullptr);
    EXPECT_TRUE(
        engine::Log::Contains(LogLevel::Error, "Failed Load_Prefab from Prefab/Res/Missing"));
    EXPECT_FALSE(Pool().goDic.contains("Missing"));
    EXPECT_EQ(Pool().Get("", "Missing"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Failed Load_Prefab from Prefab/Missing"))
        << "tried again, with the new folder";
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 2u);
}

TEST_F(ObjectPoolTest, ClearForgetsListsAndTemplatesButDestroysNothing) {
    GameObject* a = Pool().Get("Res", "Stone");
    Pool().Recycle(a);
    Pool().Clear();
    EXPECT_TRUE(Pool().poolDic.empty());
    EXPECT_TRUE(Pool().goDic.empty());
    EXPECT_EQ(a->transform().Parent(), Pool().GetTrans());
    GameObject* b = Pool().Get("Other", "Stone");
    EXPECT_NE(b, a);
    EXPECT_EQ(b->Tag(), "Other") << "the template is loaded again";
}

TEST_F(ObjectPoolTest, SpritesAreCachedByPathAndName) {
    engine::SpritePtr coin = ObjectPool::GetSprite("Icons", "Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width, 3);
    EXPECT_EQ(ObjectPool::GetSprite("Icons", "Coin"), coin);
    EXPECT_TRUE(ObjectPool::sptDic().contains("IconsCoin"));
}

TEST_F(ObjectPoolTest, MaterialsAreCachedByResourcePathAndFailuresLogOnce) {
    engine::MaterialPtr sand = ObjectPool::GetMaterial("Sand");
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(ObjectPool::GetMaterial("Sand"), sand);
    EXPECT_TRUE(ObjectPool::materialDic().contains("Material/Sand"));
    EXPECT_EQ(ObjectPool::GetMaterial("Missing"), nullptr);
    EXPECT_EQ(ObjectPool::GetMaterial("Missing"), nullptr);
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 1u);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error, "Material/Missing"));
}

TEST_F(ObjectPoolTest, TheCachesOutliveClear) {
    engine::SpritePtr coin = ObjectPool::GetSprite("Icons", "Coin");
    Pool().Clear();
    EXPECT_EQ(ObjectPool::GetSprite("Icons", "Coin"), coin);
}

// A resource folder of its own, so a sprite can appear after it was asked for.
class SpriteCacheTest : public testing_support::GameTest {
  protected:
    std::filesystem::path ResourceRoot() const override { return resources.Path(); }
    testing_support::TempDir resources;
};

TEST_F(SpriteCacheTest, ASpriteThatFailedOnceStaysNullForTheRun) {
    EXPECT_EQ(ObjectPool::GetSprite("Icons", "Coin"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(LogLevel::Error,
                                      "Load_UISprite: sprite = Atlas/Icons/Coin, failed!"));
    std::filesystem::create_directories(resources.Path() / "Atlas" / "Icons");
    std::filesystem::copy_file(
        std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources/Atlas/Icons/Coin.png",
        resources.Path() / "Atlas/Icons/Coin.png");
    EXPECT_EQ(ObjectPool::GetSprite("Icons", "Coin"), nullptr) << "not retried";
    EXPECT_EQ(engine::Log::Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace island
