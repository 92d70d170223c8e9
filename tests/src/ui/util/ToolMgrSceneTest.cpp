/*
 * Checks the ToolMgr helpers that work on scene objects: setting a layer through a whole hierarchy
 * and returning an object to the pool after a delay. The fixture initialises the pool over the
 * test data's own resources, and the frames are stepped by hand to pass the delay.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "core/CoDelegator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "support/GameFixture.h"
#include "ui/util/ToolMgr.h"

namespace island {
namespace {

using engine::GameObject;

class ToolMgrSceneTest : public testing_support::GameTest {
  protected:
    // Makes the pool load "Stone" from the test data instead of the game's resources.
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    void SetUp() override {
        GameTest::SetUp();
        ObjectPool::Instance().Init();
    }
};

TEST_F(ToolMgrSceneTest, ChangeLayerReachesEveryDescendant) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    GameObject* grandchild = GameObject::Create("grandchild");
    child->transform().SetParent(&root->transform());
    grandchild->transform().SetParent(&child->transform());
    ToolMgr::ChangeLayer(root, 5);
    EXPECT_EQ(root->Layer(), 5);
    EXPECT_EQ(child->Layer(), 5);
    EXPECT_EQ(grandchild->Layer(), 5);
    ToolMgr::ChangeLayer(nullptr, 3);  // harmless
}

TEST_F(ToolMgrSceneTest, RecycleObjReturnsTheObjectToThePoolAfterItsGameTime) {
    GameObject* stone = ObjectPool::Instance().Get("Res", "Stone");
    ASSERT_NE(stone, nullptr);
    // Taken out of any parent, so that finding it under the pool later shows that recycling put it
    // there.
    stone->transform().SetParent(nullptr);
    ToolMgr::RecycleObj(stone, 0.5f);
    Step(20);  // a third of a second at 60 frames a second
    EXPECT_TRUE(stone->ActiveSelf());
    // 40 frames in all, about 0.67 s, which is past the delay of 0.5 s.
    Step(20);
    EXPECT_FALSE(stone->ActiveSelf());
    EXPECT_EQ(stone->transform().Parent(), ObjectPool::Instance().GetTrans());
    EXPECT_EQ(ObjectPool::Instance().Get("Res", "Stone"), stone) << "reused from the pool";
}

TEST_F(ToolMgrSceneTest, RecycleObjLeavesAnObjectDestroyedMeanwhileAlone) {
    GameObject* stone = ObjectPool::Instance().Get("Res", "Stone");
    ASSERT_NE(stone, nullptr);
    ToolMgr::RecycleObj(stone, 0.1f);
    GetScene().Destroy(stone);
    // Half a second, so the delay of 0.1 s runs out after the stone is gone; the pending recycle
    // must then do nothing and log no error.
    Step(30);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace island
