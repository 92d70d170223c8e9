/*
 * Checks on a booted island how workers choose, fetch and deliver floats, how the speed boost acts
 * on them and how purchases add more of them. The float tests share one path: boot, stop the
 * waves, wait until the first worker sleeps, place floats by hand, then send ResStateChange. The
 * worker has its target by the time that message returns, while walking, swimming and delivery
 * need stepped frames.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SeaFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/Worker.h"
#include "game/WorkerMgr.h"
#include "game/World.h"

namespace island {
namespace {

// The booted island's survivors, with the waves stopped so each test puts
// the floats where it wants them.
class WorkerMgrTest : public SeaTest {
  protected:
    // Stopping the waves leaves the start-up float in place, and the worker is already on its way
    // to it. A test that needs an idle worker calls SettleFirstWorker next.
    void BootQuietSea() {
        Boot();
        StopWaves();
    }
    static Worker& First() { return FirstWorker(); }
    // Lets the worker bring the start-up float home and lie down.
    void SettleFirstWorker() {
        // Both conditions count: after its last delivery the worker passes through GoSleep, so an
        // empty float list alone does not mean that it is lying down.
        ASSERT_TRUE(StepUntil([] {
            return Waves().floatList.empty() && First().State == EnumWorkerState::Sleeping;
        }));
    }
    // A float waiting at `pos` (sea level), announced as the sea announces it.
    static ResObj* WaitingFloatAt(const glm::vec3& pos) {
        ResObj* f = Waves().AddFloat(false, false);
        EXPECT_NE(f, nullptr);
        f->SetPosAndState(EnumResObjState::CanCollect, pos);
        return f;
    }
    // Drops the height, because a worker's y changes between land (-0.7) and water (-1.2) and
    // would distort distances along the ground.
    static glm::vec3 Flat(glm::vec3 p) { return {p.x, 0.f, p.z}; }
    static const engine::Animator& Anim(const Worker& w) { return *w.anim.Get(); }
};

TEST_F(WorkerMgrTest, ANewGameHasOneWorkerWhoTakesTheStartUpFloatAtOnce) {
    Boot();
    ASSERT_EQ(WorkerMgr::Instance()->workerList.size(), 1u);
    Worker& w = First();
    EXPECT_EQ(w.gameObject().Name(), "Worker0(Clone)");
    EXPECT_EQ(w.State, EnumWorkerState::GoCollect);
    EXPECT_EQ(w.targetCollect.Get(), Waves().floatList.at(0));
    EXPECT_TRUE(w.OnLand());
    EXPECT_FLOAT_EQ(w.transform().Position().y, -0.7f);
    EXPECT_EQ(w.hits.size(), 30u);
    EXPECT_TRUE(Anim(w).GetBool("Walk"));
    EXPECT_FALSE(w.goTrail->ActiveSelf());
    ASSERT_NE(w.ps.Get(), nullptr);
    EXPECT_FALSE(w.ps->IsPlaying()) << "no splashing on land";
    // The animator's MoveSpeed equals the walking speed in units per second: the boost test
    // measures a stride of 1.5 / Fps at this same value.
    EXPECT_FLOAT_EQ(Anim(w).GetFloat("MoveSpeed"), 1.5f);
}

TEST_F(WorkerMgrTest, OfTwoWaitingFloatsTheIdleWorkerTakesTheNearerAndTheOtherWaitsItsTurn) {
    BootQuietSea();
    SettleFirstWorker();
    Worker& w = First();
    const glm::vec3 at = w.transform().Position();
    ResObj* far = WaitingFloatAt(at + glm::vec3(-7.f, 0.f, 0.f));
    // The nearer float, 6 units away against 7, is added second, so a worker that simply took the
    // first one in the list would fail here.
    ResObj* near = WaitingFloatAt(at + glm::vec3(0.f, 0.f, -6.f));
    Send::SendMsg(SendType::ResStateChange);
    EXPECT_EQ(w.targetCollect.Get(), near);
    EXPECT_EQ(near->State, EnumResObjState::ToCollect);
    EXPECT_EQ(far->State, EnumResObjState::CanCollect);
    EXPECT_EQ(w.State, EnumWorkerState::GoCollect);
    // A second message changes nothing for a worker who has a float.
    Send::SendMsg(SendType::ResStateChange);
    EXPECT_EQ(far->State, EnumResObjState::CanCollect);

    // The test sends no further message. The delivery itself must make the worker look for its
    // next float, and far is already taken when near is first seen as Collected.
    ASSERT_TRUE(StepUntil([&] { return near->State == EnumResObjState::Collected; }));
    EXPECT_EQ(far->State, EnumResObjState::ToCollect) << "taken right after the delivery";
    EXPECT_EQ(w.targetCollect.Get(), far);
    ASSERT_TRUE(StepUntil([&] { return far->State == EnumResObjState::Collected; }));
    EXPECT_EQ(w.State, EnumWorkerState::GoSleep) << "nothing left: back to rest";
    ASSERT_TRUE(StepUntil([&] { return w.State == EnumWorkerState::Sleeping; }));
    EXPECT_FALSE(Anim(w).GetBool("Walk"));
}

TEST_F(WorkerMgrTest, AWorkerSwimsOutAndStepsAshoreWithTheFloatWhichIsDeliveredThere) {
    BootQuietSea();
    SettleFirstWorker();
    Worker& w = First();
    World& world = *SceneMgr::Instance()->CurWorld();
    // A float beyond the island's edge, whose shore point lies far inland:
    // the worker delivers where it first steps on land, not there.
    ResObj* f = WaitingFloatAt({-12.f, -1.f, -1.f});
    f->CollectPos = {-12.f, -1.f, -14.f};
    Send::SendMsg(SendType::ResStateChange);
    ASSERT_EQ(w.targetCollect.Get(), f);
    ASSERT_TRUE(StepUntil([&] { return !w.OnLand(); }));
    EXPECT_FLOAT_EQ(w.transform().Position().y, -1.f) << "the frame it enters the water";
    EXPECT_TRUE(w.ps->IsPlaying());
    EXPECT_FALSE(Anim(w).GetBool("OnLand"));
    Step();
    EXPECT_FLOAT_EQ(w.transform().Position().y, -1.2f) << "swimming from the next frame";

    ASSERT_TRUE(StepUntil([&] { return w.State == EnumWorkerState::CollectBack; }));
    // The float is picked up within reach, not at an exact point. Heights are left out because the
    // swimming worker lies lower than a float at sea level.
    EXPECT_LT(glm::distance(Flat(w.transform().Position()), Flat(f->transform().Position())), 0.6f);
    ASSERT_TRUE(StepUntil([&] { return w.OnLand(); }));
    EXPECT_EQ(f->State, EnumResObjState::Collected);
    // More than 5 units from CollectPos shows that stepping on land ended the trip, not arrival at
    // the float's shore point.
    EXPECT_GT(glm::distance(w.transform().Position(), f->CollectPos), 5.f);
    EXPECT_FLOAT_EQ(w.transform().Position().y, -0.7f);
    EXPECT_FALSE(w.ps->IsPlaying());
    EXPECT_NE(world.GetClosestUnlockBuildObj(EnumBuildType::Sand, w.transform().Position()),
              nullptr);
}

TEST_F(WorkerMgrTest, TheBoostDoublesSpeedAndAnimationAndShowsTheTrailUntilItEnds) {
    BootQuietSea();
    SettleFirstWorker();
    Worker& w = First();
    RewardData& boost = *RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    // Distance covered in one frame heading for a far float.
    const auto stride = [&] {
        const glm::vec3 before = Flat(w.transform().Position());
        Step();
        return glm::distance(Flat(w.transform().Position()), before);
    };
    // The float is 20 units off, far more than the three measured frames cover, so the worker
    // keeps heading for it through every stride.
    WaitingFloatAt(w.transform().Position() + glm::vec3(0.f, 0.f, 20.f));
    Send::SendMsg(SendType::ResStateChange);
    ASSERT_EQ(w.State, EnumWorkerState::GoCollect);
    EXPECT_NEAR(stride(), 1.5f / Fps, 1e-4f);

    boost.SetRewardValue(30.f);
    // No frame runs between setting the reward and these checks: the trail and the animator follow
    // the value change itself.
    EXPECT_TRUE(w.goTrail->ActiveSelf());
    EXPECT_FLOAT_EQ(Anim(w).GetFloat("MoveSpeed"), 3.f);
    EXPECT_NEAR(stride(), 3.f / Fps, 1e-4f);

    // A faster worker under the boost: both factors apply.
    NormalUpgradeData& speed = *WorkerMgr::Instance()->WorkerSpeed;
    speed.LevelUp();
    // One level raises the base speed from 1.5 to 1.54, and the boost doubles that to 3.08.
    EXPECT_FLOAT_EQ(Anim(w).GetFloat("MoveSpeed"), 2.f * 1.54f);

    boost.SetRewardValue(0.f);
    EXPECT_FALSE(w.goTrail->ActiveSelf());
    // Ending the boost takes away only the doubling. The bought level stays, so the speed returns
    // to 1.54 and not to 1.5.
    EXPECT_FLOAT_EQ(Anim(w).GetFloat("MoveSpeed"), 1.54f);
    EXPECT_NEAR(stride(), 1.54f / Fps, 1e-4f);
}

TEST_F(WorkerMgrTest, EachSurvivorsPurchaseAddsExactlyOneWorkerInTheOtherModel) {
    BootQuietSea();
    NormalUpgradeData& survivors = *WorkerMgr::Instance()->WorkerCount;
    auto& list = WorkerMgr::Instance()->workerList;
    // The boot made a Worker0, so three purchases give models 1, 0, 1 and the list grows from one
    // worker to four.
    for (const char* model : {"Worker1(Clone)", "Worker0(Clone)", "Worker1(Clone)"}) {
        const std::size_t before = list.size();
        // Refilled before each purchase, so that a lack of diamonds cannot make TryLevelUp fail.
        GameMgr::Instance()->Diamond->SetValue(100000);
        ASSERT_TRUE(survivors.TryLevelUp());
        ASSERT_EQ(list.size(), before + 1);
        EXPECT_EQ(list.back()->gameObject().Name(), model);
        EXPECT_TRUE(list.back()->OnLand());
        Step(10);
        EXPECT_EQ(list.size(), before + 1) << "and none later";
    }
    // At the top the level is not written again, so no worker comes.
    survivors.Level.SetValue(survivors.MaxLevel);
    // Counted after the direct write of the top level, so that whatever this write adds is not
    // mistaken for an effect of LevelUp.
    const std::size_t atTop = list.size();
    survivors.LevelUp();
    EXPECT_EQ(list.size(), atTop);
}

}  // namespace
}  // namespace island
