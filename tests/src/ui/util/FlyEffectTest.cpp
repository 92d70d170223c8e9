/*
 * Checks the icons that fly from a point on the screen to a counter, and the coin burst that
 * scatters first. ShowFly takes icons from the object pool and puts them on the system canvas,
 * each with a later start than the one before; on arrival they go back to the pool. The tests read
 * the icons' fields and positions while stepping through the frames. The pool has to be
 * initialised before a burst, and the UI root must exist because its system canvas is searched for
 * icons.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiWidgetFixture.h"
#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "ui/util/BezierObj.h"
#include "ui/util/BezierUiFlyProxy.h"
#include "ui/util/CoinAnimProxy.h"
#include "ui/util/ToolMgr.h"

namespace island::widget_test {
namespace {

// Diamonds from the middle of the screen to a counter near its top.
class FlyEffectTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ObjectPool::Instance().Init();
        counter = MakeUi("fish", Canvas(), {-250, 600}, {60, 60});
        fly = std::make_unique<BezierUiFlyProxy>("UI", "FlyDiamond", counter);
    }
    // The icons flying now, oldest first.
    std::vector<BezierObj*> Flying() const {
        // Pooled icons are left out because they are inactive or no longer under this canvas.
        // Children come in sibling order, and a new icon is added last, which gives the order by
        // age.
        std::vector<BezierObj*> out;
        engine::Transform& canvas = UIRootTwoD::Instance()->systemCanvas->transform();
        for (engine::Transform* child : canvas.Children()) {
            if (auto* b = child->gameObject().GetComponent<BezierObj>();
                b && child->gameObject().ActiveSelf())
                out.push_back(b);
        }
        return out;
    }
    // The icon's root stays active during its delay so that its clock can run; only the first
    // child, which holds the picture, is hidden.
    static bool Shown(const BezierObj* b) {
        return b->transform().GetChild(0)->gameObject().ActiveSelf();
    }

    engine::RectTransform* counter = nullptr;
    std::unique_ptr<BezierUiFlyProxy> fly;
    // The middle of a 750 by 1334 screen.
    const glm::vec3 start{375.f, 667.f, 0.f};
};

TEST_F(FlyEffectTest, TheCountIsClampedToOneToFifteenIcons) {
    const std::pair<int, std::size_t> cases[] = {{0, 1}, {-3, 1},  {1, 1},
                                                 {9, 9}, {15, 15}, {40, 15}};
    for (const auto& [count, icons] : cases) {
        fly->ShowFly(start, count);
        EXPECT_EQ(Flying().size(), icons) << count;
        // Longer than the largest burst: the 15th icon starts after 1.4 s and lands at 2.4 s. The
        // canvas is then empty for the next case.
        Seconds(3.0);
        EXPECT_TRUE(Flying().empty()) << "every icon is back in the pool";
    }
}

TEST_F(FlyEffectTest, IconsStartATenthOfASecondApartAndEachFliesForOneSecond) {
    fly->ShowFly(start, 9);
    std::vector<BezierObj*> icons = Flying();
    ASSERT_EQ(icons.size(), 9u);
    const glm::vec3 end = counter->Position();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // A negative clock is the delay: icon 8 begins at -0.8 and sets off when it reaches zero.
        EXPECT_FLOAT_EQ(icons[i]->curTime, -0.1f * static_cast<float>(i));
        EXPECT_EQ(icons[i]->finalPos, end);
        EXPECT_EQ(icons[i]->transform().GetSiblingIndex(), static_cast<int>(i))
            << "each new icon above the ones before";
    }
    EXPECT_FALSE(Shown(icons[0])) << "not before its first frame";

    // Now the clock of icon 4 stands at 0.05 and that of icon 5 at -0.05, so exactly the first
    // five are visible.
    Seconds(0.45);
    for (std::size_t i = 0; i < icons.size(); ++i)
        EXPECT_EQ(Shown(icons[i]), i <= 4) << "icon " << i << " waits out its delay hidden";

    Seconds(1.0);  // 1.45 s: icons 0 to 4 have arrived
    EXPECT_EQ(Flying().size(), 4u);
    // Icon 7 landed at 1.7 s, and icon 8 has flown for 0.98 s.
    Seconds(0.33);  // 1.78 s: the last is still on its way
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_EQ(Flying()[0], icons[8]);
    Seconds(0.05);  // 1.83 s
    EXPECT_TRUE(Flying().empty()) << "the last icon arrives 1.8 s after the call";
}

TEST_F(FlyEffectTest, IconsOfOneBurstBendDifferentlyBetweenTheSameEnds) {
    fly->ShowFly(start, 2);
    std::vector<BezierObj*> icons = Flying();
    ASSERT_EQ(icons.size(), 2u);
    // The offset is what bends the path, so equal offsets would put both icons on one curve.
    EXPECT_NE(icons[0]->randomOffset, icons[1]->randomOffset);
    for (BezierObj* b : icons) {
        EXPECT_GE(b->randomOffset, -1.f);
        EXPECT_LE(b->randomOffset, 1.f);
        EXPECT_EQ(b->startPos, start);
    }
    // Both at the same point of their flight: half-way.
    Seconds(0.6);
    // Icon 0 has flown for 0.6 s. Icon 1 started 0.1 s later and reaches the same point of its
    // flight after the next wait, so the two positions can be compared.
    const glm::vec3 a = icons[0]->transform().Position();
    Seconds(0.1);
    const glm::vec3 b = icons[1]->transform().Position();
    EXPECT_NE(a.x, b.x) << "sideways bends differ";
    EXPECT_NEAR(a.y, b.y, 1e-3f) << "only along x";
}

TEST_F(FlyEffectTest, ABurstFansOutAcrossATenthOfTheScreenNotInSingleFile) {
    fly->ShowFly(start, 15);
    const std::vector<BezierObj*> icons = Flying();
    ASSERT_EQ(icons.size(), 15u);
    const glm::vec3 end = counter->Position();
    const glm::vec3 dir = end - start;
    // Each icon's widest sideways step from the unbent curve, over its flight.
    std::vector<float> widest(icons.size(), 0.f);
    // 150 frames are 2.5 s, which covers the last landing at 2.4 s.
    for (int frame = 0; frame < 150; ++frame) {
        Step(1);
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const BezierObj* b = icons[i];
            // Waiting icons have not left the start, and those that arrived may already be back in
            // the pool, so neither has a place on the curve to measure.
            if (b->curTime <= 0.f || b->progress >= 1.f)
                continue;
            // The same curve without a bend: its inner control points lie on the straight line, at
            // 0.2 and 0.8 of the way.
            const glm::vec3 straight = ToolMgr::BezierPoint(b->progress, start, start + 0.2f * dir,
                                                            start + 0.8f * dir, end);
            const float side = b->transform().Position().x - straight.x;
            if (std::abs(side) > std::abs(widest[i]))
                widest[i] = side;
        }
    }
    // On the overlay canvas a world unit is a pixel: the screen's width.
    const float width = static_cast<float>(engine::Screen::Width());
    float left = 0.f, right = 0.f;
    for (float w : widest) {
        // Moving both inner control points of a cubic curve sideways by s moves the curve by
        // 3t(1-t)s, at most 0.75s at t = 0.5. With s a tenth of a 750 pixel width that is 56.25
        // pixels, plus one for rounding.
        EXPECT_LE(std::abs(w), 0.1f * 0.75f * width + 1.f) << "at most a tenth of the width";
        left = std::min(left, w);
        right = std::max(right, w);
    }
    EXPECT_GT(right - left, 0.08f * width) << "the burst spreads out sideways";
    // Both extremes start at 0, so these two hold only if some icon bent to each side.
    EXPECT_LT(left, 0.f);
    EXPECT_GT(right, 0.f);
}

TEST_F(FlyEffectTest, TheTargetIsReadOnceAndIconsAreReused) {
    fly->ShowFly(start, 3);
    const glm::vec3 end = counter->Position();
    // Moved after the burst began, so the icons in the air must keep the old end point.
    counter->SetAnchoredPosition({250, 600});
    Seconds(0.5);
    for (BezierObj* b : Flying())
        EXPECT_EQ(b->finalPos, end) << "the icons do not follow the moved target";
    // 2 s after the call the three icons, the last due at 1.2 s, are back in the pool. The object
    // count taken now must not grow with the next burst.
    Seconds(1.5);
    const std::size_t objects = GetScene().ObjectCount();
    fly->ShowFly(start, 3);
    EXPECT_EQ(GetScene().ObjectCount(), objects) << "taken from the pool";
    for (BezierObj* b : Flying())
        EXPECT_EQ(b->finalPos, counter->Position()) << "the new burst reads the moved target";
    // Without a real change of position the two checks on finalPos could not tell the old target
    // from the new one.
    EXPECT_NE(end, counter->Position());
}

TEST_F(FlyEffectTest, AMissingIconTemplateFliesNothing) {
    BezierUiFlyProxy missing("UI", "NoSuchIcon", counter);
    missing.ShowFly(start, 5);
    EXPECT_TRUE(Flying().empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Prefab/UI/NoSuchIcon"));
}

TEST_F(FlyEffectTest, ACoinBurstScattersThenFliesAndCallsBackOnce) {
    engine::RectTransform* burst = MakeUi("Coins", Canvas(), {0, 0}, {100, 100});
    for (int i = 0; i < 4; ++i)
        MakeUi("coin" + std::to_string(i), *burst, {0, 0}, {40, 40});
    auto* coins = burst->gameObject().AddComponent<CoinAnimProxy>();
    // Init gathers the coins from the children, so they have to be in place by now.
    coins->Init();
    ASSERT_EQ(coins->coins.size(), 4u);
    int calls = 0;
    const glm::vec3 target = counter->Position();
    coins->Play(target, [&calls] { ++calls; });
    // The coins are still scattered around the middle of the burst, where their anchored positions
    // count from.
    Seconds(0.5);
    for (const auto& c : coins->coins)
        EXPECT_LE(glm::length(c->AnchoredPosition()), coins->radius + 1e-3f) << "within the radius";
    // 1.5 s after Play all coins have landed but the callback is still pending; by 1.62 s it must
    // have run, and only once.
    Seconds(1.0);
    for (const auto& c : coins->coins)
        EXPECT_NEAR(glm::distance(c->Position(), target), 0.f, 1e-3f);
    EXPECT_EQ(calls, 0) << "a tenth of a second after the first coin arrived";
    Seconds(0.12);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace island::widget_test
