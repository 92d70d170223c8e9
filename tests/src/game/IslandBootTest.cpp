/*
 * Boots the real island and checks it at three points: right after a first boot, after a restart
 * with purchases made, and with everything bought. Purchases go through the offers of World, as
 * GetNextBuildObj hands them out, and the tests then compare the objects, the camera pose and the
 * report with the unlock progress. The error log has to stay empty in the first and the last case.
 */
#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "boot/StateReport.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/BuildObj.h"
#include "game/BuildTip.h"
#include "game/GameMgr.h"
#include "game/GroundMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "view/CameraMgr.h"

namespace island {
namespace {

// The real island, booted as the executable boots it.
class IslandBootTest : public GameBootTest {
  protected:
    // Asked for anew at each use, since a reference taken before a Restart belongs to the run that
    // ended.
    static World& Island() { return *SceneMgr::Instance()->CurWorld(); }
    // Buys the next land and build offers a few times over, with plenty to pay.
    static void BuyOffers(int rounds) {
        GameMgr& g = *GameMgr::Instance();
        // A round buys at most one land and one building. The stock is refilled each time, so a
        // refused unlock can't be a matter of price, and a kind with no offer left is skipped.
        for (int i = 0; i < rounds; ++i) {
            g.Wood->SetValue(10000000);
            g.Stone->SetValue(10000000);
            g.Sand->SetValue(10000000);
            for (bool land : {true, false}) {
                if (BuildObj* next = Island().GetNextBuildObj(1, land)) {
                    // A failed ASSERT leaves only this helper; the calling test goes on with its
                    // own checks.
                    ASSERT_TRUE(next->TryUnlock()) << next->gameObject().Name();
                }
            }
        }
    }
};

TEST_F(IslandBootTest, TheBootSetsTheIslandUpWithTheStartShowingAndStageOneMarked) {
    Boot();
    ASSERT_TRUE(SceneMgr::Instance()->IsInit());
    World& w = Island();
    EXPECT_EQ(w.GetUnlockCount(true), 5);
    EXPECT_EQ(w.GetUnlockCount(false), 0);
    EXPECT_EQ(GroundMgr::Instance()->gridList.size(),
              static_cast<std::size_t>(w.GetTotalCount(true)));
    for (const BuildObj* b : w.BuildList()) {
        SCOPED_TRACE(b->gameObject().Name());
        // Stage 0 is the start and stands from the beginning; stage 1 is for sale and carries a
        // tip but is not shown yet; later stages have neither.
        EXPECT_EQ(b->gameObject().ActiveSelf(), b->UnlockIndex == 0);
        EXPECT_EQ(b->Tip() != nullptr, b->UnlockIndex == 1);
    }
    // The camera stands where the start's share of the land puts it.
    const CameraMgr& c = *CameraMgr::Instance();
    // The blend runs from the low pose at 0 to the high pose at 1, so the expected position is the
    // weighted mean of the two.
    const float f = CameraMgr::BlendOf(w.GetLandUnlockProgress());
    const glm::vec3 expected = c.lowPos * (1.f - f) + c.highPos * f;
    EXPECT_NEAR(glm::distance(c.transform().Position(), expected), 0.f, 1e-4f);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);

    const auto state = BuildStateReport();
    ASSERT_EQ(state["worlds"].size(), 1u);
    const auto& report = state["worlds"][0];
    EXPECT_EQ(report["landUnlocked"], 5);
    EXPECT_EQ(report["landTotal"], w.GetTotalCount(true));
    EXPECT_EQ(report["lastUnlockIndex"], 1);
    EXPECT_EQ(report["nextLand"]["stage"], 1);
    EXPECT_EQ(report["nextLand"]["type"], "Sand");
    EXPECT_EQ(report["nextLand"]["sand"], w.GetNextBuildObj(1, true)->SandNeed);
    EXPECT_NE(report["nextBuild"]["type"], "Sand");
    EXPECT_EQ(state["camera"]["position"].size(), 3u);
}

TEST_F(IslandBootTest, ARestartShowsWhatWasBuiltAtFullSizeWithoutGrowingIt) {
    Boot();
    BuyOffers(6);
    // Gives the growing objects time to reach their full size before their scale is recorded.
    RunFor(1.0);
    std::vector<std::pair<int, glm::vec3>> built;
    for (const BuildObj* b : Island().BuildList()) {
        // Pieces of stage 0 stand in every run and would prove nothing about what was saved.
        if (b->Unlocked() && b->UnlockIndex > 0)
            built.emplace_back(b->Id, b->transform().LocalScale());
    }
    // Six rounds buy at most 12 objects; the lower bound keeps the comparison below from passing
    // on an empty list.
    ASSERT_GE(built.size(), 10u);
    const int stage = Island().LastUnlockIndex->Value();
    const glm::vec3 pose = CameraMgr::Instance()->transform().Position();

    Restart(At("2026-12-22 13:00:00"));
    World& w = Island();
    EXPECT_EQ(w.LastUnlockIndex->Value(), stage);
    for (const auto& [id, scale] : built) {
        // The lookup relies on an object's Id being its position in the build list.
        const BuildObj* b = w.BuildList()[id];
        SCOPED_TRACE(b->gameObject().Name());
        EXPECT_TRUE(b->gameObject().ActiveSelf());
        EXPECT_EQ(b->transform().LocalScale(), scale);
        // Only the two boot frames have run, so the full scale must have been set directly; a
        // running tween would mean that the object is growing again.
        EXPECT_FALSE(engine::tween::IsTweening(&b->transform()));
        EXPECT_EQ(b->Tip(), nullptr);
    }
    EXPECT_NEAR(glm::distance(CameraMgr::Instance()->transform().Position(), pose), 0.f, 1e-4f);
}

TEST_F(IslandBootTest, BuyingEveryOfferFinishesTheIslandAndTheCameraEndsAtTheHighPose) {
    Boot();
    // More rounds than there are offers; once both kinds are sold out, the remaining rounds only
    // refill the stock.
    BuyOffers(80);
    World& w = Island();
    EXPECT_EQ(w.GetUnlockCount(true), w.GetTotalCount(true));
    EXPECT_EQ(w.GetUnlockCount(false), w.GetTotalCount(false));
    EXPECT_EQ(w.GetNextBuildObj(1, true), nullptr);
    EXPECT_EQ(w.GetNextBuildObj(1, false), nullptr);
    const CameraMgr& c = *CameraMgr::Instance();
    // No frame runs after the purchases, so the camera must already stand at its final pose when
    // the last one returns, and it is compared exactly, without a tolerance.
    EXPECT_EQ(c.transform().Position(), c.highPos);
    EXPECT_EQ(c.CurEuler(), c.highRot);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace island
