/*
 * Plays the fish part of the booted game: the school that follows a common goal, the single fish
 * that wander, and what happens when one is caught. A catch hides the fish and counts it, sends a
 * pooled copy leaping to the nearest unlocked land tile, and pays one diamond some time after the
 * copy has landed; the fish itself comes back later. The cases advance the game with Step in
 * frames and RunFor in seconds, and set manager fields directly where a random choice would blur
 * the result. Land tiles matter twice, as landing places and as the measure of how far the school
 * roams.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "boot/StateReport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/BuildObj.h"
#include "game/FishAi.h"
#include "game/FishMgr.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "src/game/GameBootFixture.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

// The real game, booted on a memory store.
class FishMgrTest : public GameBootTest {
  protected:
    // The base fixture has to be set up before Boot, and the game has to be booted before the
    // helpers below can reach its managers.
    void SetUp() override {
        GameBootTest::SetUp();
        Boot(At("2026-12-22 12:00:00"), false);
    }
    static FishMgr& Fish() { return *FishMgr::Instance(); }
    static World& CurWorld() { return *SceneMgr::Instance()->CurWorld(); }
    static int Diamonds() { return GameMgr::Instance()->Diamond->Value(); }
    static float Now() { return engine::Engine::Current().GetTime().time; }

    // Unlocks the first `count` land tiles and locks the rest.
    static void SetLandUnlocked(std::size_t count) {
        // Tiles are taken in the order GetBuildObj lists them. Every tile is written, locked or
        // unlocked, so a call does not depend on what an earlier one left behind.
        std::size_t i = 0;
        for (BuildObj* land : CurWorld().GetBuildObj(EnumBuildType::Sand))
            land->IsUnlock->SetValue(i++ < count);
    }
    static std::size_t LandCount() { return CurWorld().GetBuildObj(EnumBuildType::Sand).size(); }

    // The leaping copies taken from the pool and not yet given back.
    static int LeapingCopies() {
        int n = 0;
        // Copies in flight and copies given back are both children of the pool's transform; only
        // the active flag tells them apart.
        for (const engine::Transform* t : ObjectPool::Instance().GetTrans()->Children()) {
            const auto* ai = t->gameObject().GetComponent<FishAi>();
            if (ai && t->gameObject().ActiveSelf())
                ++n;
        }
        return n;
    }
};

TEST_F(FishMgrTest, TheSchoolIsFortyFishOfTheFourKindsRidingOnGroupInTheFishingBand) {
    FishMgr& fish = Fish();
    ASSERT_EQ(fish.groupList.size(), 40u);
    engine::Transform* group = fish.tranGroupTarget.Get();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject().Name(), "group");
    std::set<std::string> kinds;
    for (FishAi* f : fish.groupList) {
        EXPECT_TRUE(f->isGroup);
        EXPECT_EQ(f->transform().Parent(), group);
        EXPECT_NE(f->gameObject().GetComponent<engine::Collider>(), nullptr)
            << "the net can hit it";
        const float s = f->transform().LocalScale().x;
        EXPECT_GE(s, 1.f);
        EXPECT_LE(s, 2.5f);
        // Only x and z are measured: seen from above, a ball of radius 3.5 is a disc of the same
        // radius.
        EXPECT_LE(glm::length(glm::vec2(f->offset.x, f->offset.z)), 3.5f) << "a ball of 3.5";
        kinds.insert(f->fishName);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"chaetodon_collare", "longnose", "zanclus_cornutus",
                                            "zebrasoma"}));
    // The scene's single fish wander on their own.
    ASSERT_EQ(fish.fishList.size(), 4u);
    for (FishAi* f : fish.fishList)
        EXPECT_FALSE(f->isGroup);

    // A minute of swimming keeps every fish in the band, the school's own point at sea level.
    std::vector<glm::vec3> starts;
    // The wandering radius is measured from these points, so they are noted before the fish swim
    // on.
    for (FishAi* f : fish.fishList)
        starts.push_back(f->startPos);
    for (int second = 0; second < 60; ++second) {
        RunFor(1.0);
        EXPECT_FLOAT_EQ(group->Position().y, 0.f);
        for (FishAi* f : fish.groupList) {
            const float y = f->transform().Position().y;
            EXPECT_TRUE(y >= FishAi::MinHeight - 1e-4f && y <= FishAi::MaxHeight + 1e-4f) << y;
        }
        for (std::size_t i = 0; i < fish.fishList.size(); ++i) {
            const glm::vec3 p = fish.fishList[i]->transform().Position();
            EXPECT_TRUE(p.y >= FishAi::MinHeight - 1e-4f && p.y <= FishAi::MaxHeight + 1e-4f);
            // The radius is 8; the extra 0.01 only absorbs rounding. Height is left out because
            // the band check above covers it.
            EXPECT_LE(glm::length(glm::vec2(p.x - starts[i].x, p.z - starts[i].z)), 8.01f)
                << "a single fish stays within its wandering radius";
        }
    }
}

TEST_F(FishMgrTest, TheSchoolSwimsStraightToItsGoalAndThenPicksAnother) {
    FishMgr& fish = Fish();
    engine::Transform& group = *fish.tranGroupTarget.Get();
    group.SetPosition({0.f, 0.f, 0.f});
    // With x = 6 and z = 8 the distance is the root of 36 + 64, which is 10. At 2 units a second,
    // 60 frames cover 2 units, and x / z stays 6 / 8 = 0.75 on the straight line.
    fish.target = {6.f, 0.f, 8.f};  // 10 units away
    fish.moveSpeed = 2.f;
    Step(60);
    EXPECT_NEAR(glm::length(group.Position()), 2.f, 0.05f) << "2 units in a second";
    EXPECT_NEAR(group.Position().x / group.Position().z, 0.75f, 1e-3f) << "straight at it";
    // Together with the first second this makes 5 s at 2 units a second, just the 10 units to the
    // goal.
    RunFor(4.0);
    EXPECT_NE(fish.target, glm::vec3(6.f, 0.f, 8.f)) << "arrived: a new goal";
    EXPECT_GE(fish.moveSpeed, 1.5f);
    EXPECT_LE(fish.moveSpeed, 2.5f);
    // Every fish faces where its place will be at the new goal.
    for (FishAi* f : fish.groupList) {
        // The offset is a fish's fixed place within the school, so adding the common goal gives
        // its own target. Height is not compared.
        EXPECT_FLOAT_EQ(f->target.x, f->offset.x + fish.target.x);
        EXPECT_FLOAT_EQ(f->target.z, f->offset.z + fish.target.z);
    }
}

TEST_F(FishMgrTest, TheSchoolsGoalsSpreadWithTheIslandsLand) {
    struct Case {
        double landShare;  // of the tiles unlocked
        float minX, maxX, minZ, maxZ;
    };
    // Each bound is its value at share 0 times 1 + 2 * share, with the factor held at 2 from half
    // the land on. For minX, share 0.25 gives -15.5 * 1.5 = -23.25, and shares 0.5 and 1 both give
    // -31.
    const Case cases[] = {
        {0.0, -15.5f, 9.f, -16.5f, 5.5f},
        {0.25, -23.25f, 13.5f, -24.75f, 8.25f},
        {0.5, -31.f, 18.f, -33.f, 11.f},
        {1.0, -31.f, 18.f, -33.f, 11.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landShare);
        // Rounds the share to a whole number of tiles, so the real progress can differ a little;
        // the check below keeps that difference within 0.02.
        SetLandUnlocked(static_cast<std::size_t>(std::lround(c.landShare * LandCount())));
        const float progress = CurWorld().GetLandUnlockProgress();
        ASSERT_NEAR(progress, c.landShare, 0.02);
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        // The goals are random, so many draws are needed before the extremes come close to the
        // edges of the area.
        for (int i = 0; i < 2000; ++i) {
            Fish().RefreshTarget();
            const glm::vec3 t = Fish().target;
            EXPECT_EQ(t.y, 0.f);
            minX = std::min(minX, t.x), maxX = std::max(maxX, t.x);
            minZ = std::min(minZ, t.z), maxZ = std::max(maxZ, t.z);
        }
        // Within the area, and filling it (the progress of a whole tile
        // count is a hair off the share, so the bounds too).
        const float slack = 0.02f * 33.f + 0.01f;
        EXPECT_GE(minX, c.minX - slack);
        EXPECT_LE(maxX, c.maxX + slack);
        EXPECT_GE(minZ, c.minZ - slack);
        EXPECT_LE(maxZ, c.maxZ + slack);
        // These four checks are the other half: the draws must reach at least 95 percent of each
        // bound, so an area that failed to grow would be noticed.
        EXPECT_LT(minX, c.minX * 0.95f);
        EXPECT_GT(maxX, c.maxX * 0.95f);
        EXPECT_LT(minZ, c.minZ * 0.95f);
        EXPECT_GT(maxZ, c.maxZ * 0.95f);
    }
}

TEST_F(FishMgrTest, ACaughtFishHidesTenToNineteenSecondsAndItsLeapPaysOneDiamondTwoSecondsLater) {
    std::set<int> hidden;
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        FishAi* f = Fish().groupList[k];
        const int before = Diamonds();
        const int caught = Fish().fishCaught;
        // Every moment below is measured in game time from this catch. The loops step one frame at
        // a time to just before and just after each expected change: 0.8 s for the landing and 0.8
        // + 1.2 = 2 s for the diamond.
        const float start = Now();
        f->OnCatch();
        EXPECT_FALSE(f->gameObject().ActiveSelf());
        EXPECT_EQ(Fish().fishCaught, caught + 1);
        EXPECT_EQ(LeapingCopies(), 1) << "a copy leaps ashore";
        // The copy flies 0.8 s, the diamond arrives 1.2 s after it lands.
        while (Now() - start < 0.75f)
            Step(1);
        EXPECT_EQ(LeapingCopies(), 1);
        while (Now() - start < 0.85f)
            Step(1);
        EXPECT_EQ(LeapingCopies(), 0) << "back in the pool";
        while (Now() - start < 1.95f)
            Step(1);
        EXPECT_EQ(Diamonds(), before);
        while (Now() - start < 2.05f)
            Step(1);
        EXPECT_EQ(Diamonds(), before + 1);
        // Away for a whole number of seconds from 10 to 19.
        while (!f->gameObject().ActiveSelf() && Now() - start < 25.f)
            Step(1);
        const float away = Now() - start;
        EXPECT_GE(away, 10.f - 0.02f);
        EXPECT_LE(away, 19.f + 0.05f);
        // The return is noticed only on a frame, so the time may be slightly off the whole second.
        EXPECT_NEAR(away, std::round(away), 0.05f);
        hidden.insert(static_cast<int>(std::lround(away)));
        EXPECT_EQ(f->transform().Parent(), Fish().tranGroupTarget.Get()) << "back in the school";
        EXPECT_EQ(Diamonds(), before + 1) << "one diamond a fish";
    }
    // Ten different times are possible, and eight catches that gave only one or two of them would
    // point to a fixed time.
    EXPECT_GE(hidden.size(), 3u) << "the time away is drawn per catch";
    EXPECT_EQ(Fish().fishDiamonds, 8);
    EXPECT_EQ(BuildStateReport()["fishCaught"], 8);
    EXPECT_EQ(BuildStateReport()["diamondsBySource"]["fish"], 8);
}

TEST_F(FishMgrTest, TheLeapArcsFromTheFishOntoTheNearestUnlockedTile) {
    FishAi* f = Fish().fishList[0];
    // Taken before the catch, while the fish is still in the water; both the nearest tile and the
    // length of the leap are worked out from here.
    const glm::vec3 from = f->transform().Position();
    const BuildObj* anchor = CurWorld().GetClosestUnlockBuildObj(EnumBuildType::Sand, from);
    ASSERT_NE(anchor, nullptr);
    // The leap aims at a point 1.5 above the tile's position.
    const glm::vec3 end = anchor->transform().Position() + glm::vec3(0.f, 1.5f, 0.f);
    f->OnCatch();
    engine::GameObject* copy = nullptr;
    for (engine::Transform* t : ObjectPool::Instance().GetTrans()->Children()) {
        if (t->gameObject().ActiveSelf() && t->gameObject().GetComponent<FishAi>())
            copy = &t->gameObject();
    }
    ASSERT_NE(copy, nullptr);
    // The copy carries the same component as a real fish, so it has to be switched off, or the
    // copy would swim while it is being moved along the arc.
    EXPECT_FALSE(copy->GetComponent<FishAi>()->Enabled());
    EXPECT_FALSE(copy->GetComponent<engine::Collider>()->Enabled()) << "the net cannot catch it";
    float highest = -100.f;
    // 47 frames are about 0.783 s, just short of the 0.8 s flight. One more frame would reach its
    // end, where the copy goes back to the pool and can no longer be measured.
    for (int i = 0; i < 47; ++i) {
        Step(1);
        highest = std::max(highest, copy->transform().Position().y);
    }
    // Up out of the sea, over the point above the tile, and down just short of it.
    EXPECT_GT(highest, end.y + 0.2f);
    // Close to the end means within a quarter of the straight distance, as the copy is still
    // moving on this last frame.
    EXPECT_LT(glm::length(copy->transform().Position() - end), 0.25f * glm::length(end - from));
}

TEST_F(FishMgrTest, WithNoUnlockedLandACatchHidesTheFishButNothingLeapsOrPays) {
    // With every tile locked there is no nearest unlocked tile to leap to.
    SetLandUnlocked(0);
    FishAi* f = Fish().groupList[0];
    const int before = Diamonds();
    f->OnCatch();
    EXPECT_FALSE(f->gameObject().ActiveSelf());
    EXPECT_EQ(LeapingCopies(), 0);
    // Three seconds go past the 2 s mark at which a diamond would have come.
    RunFor(3.0);
    EXPECT_EQ(Diamonds(), before);
    EXPECT_EQ(Fish().fishCaught, 1);
    EXPECT_EQ(Fish().fishDiamonds, 0);
    // 3 + 17 = 20 s since the catch, beyond the longest absence of 19 s.
    RunFor(17.0);
    EXPECT_TRUE(f->gameObject().ActiveSelf());
}

TEST_F(FishMgrTest, AHiddenFishIsOutOfTheNetsReachUntilItReturns) {
    // One single fish alone on open sea, the school far away.
    Fish().tranGroupTarget->SetPosition({200.f, 0.f, 200.f});
    Fish().target = {300.f, 0.f, 300.f};
    // At zero speed the school stays at its far position and cannot drift back into the line of
    // the net.
    Fish().moveSpeed = 0.f;
    FishAi* f = Fish().fishList[0];
    const glm::vec3 at{-8.f, -3.2f, 6.f};
    // The position and the centre of wandering are set together, and the speed of 0 keeps the fish
    // there, so the screen point worked out below stays on it.
    f->transform().SetPosition(at);
    f->startPos = at;
    f->moveSpeed = 0.f;
    f->target = at + glm::vec3(5.f, 0.f, 0.f);
    const engine::Camera& camera = *CameraMgr::Instance()->MainCamera;
    const glm::vec3 screen = camera.WorldToScreenPoint(at);
    engine::RaycastHit hit;
    // Makes sure the ray through that screen point hits this fish first; otherwise the catches
    // below would prove nothing.
    ASSERT_TRUE(engine::Physics::Raycast(camera.ScreenPointToRay(screen), hit));
    ASSERT_EQ(hit.gameObject(), &f->gameObject()) << "nothing else lies on the line";

    SceneMgr::Instance()->CatchFish(screen);
    EXPECT_EQ(Fish().fishCaught, 1);
    // Nine seconds of frames, less than the shortest absence of 10 s, with a new attempt on each
    // frame.
    for (int frame = 0; frame < 9 * 60; ++frame) {
        SceneMgr::Instance()->CatchFish(screen);
        Step(1);
    }
    EXPECT_EQ(Fish().fishCaught, 1) << "no second catch while it is away";
    // 9 + 11 = 20 s in all, past the longest absence.
    RunFor(11.0);
    ASSERT_TRUE(f->gameObject().ActiveSelf());
    // The screen point is worked out again from where the fish is now, since it need not have come
    // back to the old place.
    SceneMgr::Instance()->CatchFish(camera.WorldToScreenPoint(f->transform().Position()));
    EXPECT_EQ(Fish().fishCaught, 2);
}

}  // namespace
}  // namespace island
