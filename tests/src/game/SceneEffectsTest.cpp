/*
 * Steps frames by hand to check two small animated things against exact figures: the pop-up that
 * shows a gained resource and the rocking of a boat. The pop-up comes from the object pool, rises
 * from where it is shown, and goes back to the pool when done. The boat's phase runs on while the
 * world is not drawn, but its position is written only while it is. Frames are a sixtieth of a
 * second, so the expected values follow from frame counts.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "boot/GameApp.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/BoatProxy.h"
#include "game/ResAddEffect.h"
#include "support/GameFixture.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

// The shipped pop-up and sprites.
class SceneEffectsTest : public testing_support::GameTest {
  protected:
    // The base setup comes first, then the pool is filled, since the tests take the shipped pop-up
    // and sprites from it.
    void SetUp() override {
        GameTest::SetUp();
        ObjectPool::Instance().Init();
    }
    static ResAddEffect* TakePopUp() {
        engine::GameObject* o = ObjectPool::Instance().Get("UI", "ResAddEffect");
        EXPECT_NE(o, nullptr);
        if (!o)
            return nullptr;
        // The template may come without the component, which is then added. A reused object keeps
        // it, so none is added twice.
        auto* e = o->GetComponent<ResAddEffect>();
        if (!e)
            e = o->AddComponent<ResAddEffect>();
        e->Init();
        return e;
    }
};

TEST_F(SceneEffectsTest, APopUpShowsTheIconAndAmountFacesTheCameraRisesAndGoesBack) {
    // A turned camera makes the facing check mean something: the pop-up has to take over both
    // angles.
    CameraMgr::Instance()->transform().SetEulerAngles({50.f, 40.f, 0.f});
    ResAddEffect* e = TakePopUp();
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->imgIcon.Get(), nullptr);
    ASSERT_NE(e->txtAdd.Get(), nullptr);
    e->Show(EnumResType::Sand, 45, {1.f, -1.f, 2.f});
    EXPECT_EQ(e->txtAdd->GetText(), "+45");
    ASSERT_NE(e->imgIcon->GetSprite(), nullptr);
    EXPECT_EQ(e->imgIcon->GetSprite(), ObjectPool::GetSprite("UI", "Sand"));
    const glm::vec3 euler = e->transform().EulerAngles();
    EXPECT_NEAR(euler.x, 50.f, 1e-3f);
    EXPECT_NEAR(euler.y, 40.f, 1e-3f);
    Step(30);  // half-way: ease-out cubic has covered 7/8 of the rise
    // -1 + 2 x 0.875 = 0.75.
    EXPECT_NEAR(e->transform().Position().y, -1.f + 2.f * 0.875f, 0.02f);
    EXPECT_TRUE(e->gameObject().ActiveSelf());
    // Together 61 frames, one past the 60 of the rise, so the end position is set and the object
    // is already switched off.
    Step(31);
    EXPECT_FLOAT_EQ(e->transform().Position().y, 1.f);
    EXPECT_FLOAT_EQ(e->transform().Position().x, 1.f);
    EXPECT_FALSE(e->gameObject().ActiveSelf()) << "back in the pool";
    ResAddEffect* again = TakePopUp();
    // The same object must come back, and the next checks make sure the icon and amount of its
    // first use are replaced.
    EXPECT_EQ(again, e) << "reused";
    again->Show(EnumResType::Wood, 7, {0.f, 0.f, 0.f});
    EXPECT_EQ(again->txtAdd->GetText(), "+7");
    EXPECT_EQ(again->imgIcon->GetSprite(), ObjectPool::GetSprite("UI", "Wood"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 0u) << "the template reads cleanly";
}

TEST_F(SceneEffectsTest, ABoatRocksOnAnEllipseAroundWhereItStartedOnlyWhileTheWorldIsDrawn) {
    engine::GameObject* boat = engine::GameObject::Create("Boat");
    boat->transform().SetLocalPosition({5.f, -1.f, 3.f});
    auto* proxy = boat->AddComponent<BoatProxy>();
    engine::RenderWorld::Current()->SetDrawn(false);
    // The first frame must run before the fields are read: the speed is then between 1 and 1.5,
    // and the start position is recorded.
    Step(1);
    EXPECT_GE(proxy->speed, 1.f);
    EXPECT_LE(proxy->speed, 1.5f);
    EXPECT_EQ(proxy->originalPos, glm::vec3(5.f, -1.f, 3.f));
    // Undrawn, only the phase moves on.
    Step(59);
    EXPECT_EQ(boat->transform().LocalPosition(), glm::vec3(5.f, -1.f, 3.f));
    EXPECT_NEAR(proxy->timer, 60.f / 60.f * proxy->speed, 1e-3f);
    // Drawn again, it is where it would have rocked to all along.
    engine::RenderWorld::Current()->SetDrawn(true);
    Step(30);
    const float t = proxy->timer;
    // 90 frames count, not just the 30 drawn ones, so the boat does not resume from where it was
    // hidden.
    EXPECT_NEAR(t, 90.f / 60.f * proxy->speed, 1e-3f);
    const glm::vec3 expected =
        glm::vec3(5.f, -1.f, 3.f) +
        glm::vec3(0.2f * std::sin(t), 0.1f * std::cos(t) * std::sin(t), 0.2f * std::cos(t));
    // The comparison is exact, so the expected value uses the same timer and float arithmetic.
    EXPECT_EQ(boat->transform().LocalPosition(), expected);
}

}  // namespace
}  // namespace island
