/*
 * Steps the booted island frame by frame and follows what the sea releases: when a float appears
 * and of what kind, where it stops, how a worker fetches it, when it is paid and how its object
 * returns to the pool. The thread through this is ResObj's State, which runs from Move over
 * CanCollect, ToCollect and Collecting to Collected. Resource floats are kept in floatList and
 * raise floatCount, which survives a restart; diamond boxes are kept apart in Boxes() and do
 * neither. Tests that place floats themselves call StopWaves first, so that no timed release mixes
 * in.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "SeaFixture.h"
#include "assets/ObjectPool.h"
#include "engine/object/GameObject.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/ResAddEffect.h"
#include "game/ResObj.h"
#include "game/WaveMgr.h"
#include "game/Worker.h"
#include "game/WorkerMgr.h"

namespace island {
namespace {

// The booted island's sea: the floats the waves release, followed frame by frame.
class WaveMgrTest : public SeaTest {
  protected:
    // Compares addresses only, so it also works for a float that has already gone back to the
    // pool.
    static bool Listed(const ResObj* obj) {
        const auto& list = Waves().floatList;
        return std::find(list.begin(), list.end(), obj) != list.end();
    }
    // The kinds of the floats released while stepping `frames` frames.
    std::vector<EnumResType> KindsReleased(int frames) {
        std::vector<EnumResType> kinds;
        int count = Waves().floatCount->Value();
        for (int i = 0; i < frames; ++i) {
            Step();
            // A release is noticed as a change of the count, and its kind is read from the end of
            // the list. This relies on at most one release per frame and on the new float still
            // being listed when the frame ends.
            if (Waves().floatCount->Value() != count) {
                count = Waves().floatCount->Value();
                kinds.push_back(Waves().floatList.back()->ResType);
            }
        }
        return kinds;
    }
    // The pop-up showing `text`, if one is up.
    ResAddEffect* PopUpShowing(const std::string& text) {
        std::vector<ResAddEffect*> all;
        for (engine::Transform* t : ObjectPool::Instance().GetTrans()->Children())
            t->gameObject().GetComponentsInChildren<ResAddEffect>(all);
        for (ResAddEffect* e : all) {
            // txtAdd may be null, so it is tested before its text is read. The text is all that
            // tells pop-ups apart, and the first match is returned.
            if (e->txtAdd && e->txtAdd->GetText() == text)
                return e;
        }
        return nullptr;
    }
};

TEST_F(WaveMgrTest, AFloatDriftsInWaitsIsFetchedDeliveredAndPaidASecondLater) {
    Boot();
    Step();  // the first timed float, out at sea
    ResObj* f = Waves().floatList.back();
    ASSERT_EQ(f->State, EnumResObjState::Move);
    EXPECT_FLOAT_EQ(f->transform().Position().y, -1.f);
    EXPECT_FLOAT_EQ(f->CollectPos.y, -1.f);
    // Floats are released 10 to 15 from CollectPos; the lower bound gives way by 0.1 for what the
    // float has drifted already.
    const float out = glm::distance(f->transform().Position(), f->CollectPos);
    EXPECT_GE(out, 10.f - 0.1f);
    EXPECT_LE(out, 15.f);
    EXPECT_LT(f->transform().LocalScale().x, 0.1f) << "it grows from nothing";

    // Heard before the worker hears it, so the waiting state shows even
    // when an idle worker claims the float at once.
    std::vector<EnumResObjState> states{f->State};
    // Bound again from the same method and object, this matches the callback the worker
    // registered, so it can be taken off. Adding it back after `seen` puts the worker last, since
    // callbacks run in the order they were registered.
    const auto worker = BroadcastCallBack::Bind<&Worker::OnResStateChange>(&FirstWorker());
    Send::UnregisterMsg(SendType::ResStateChange, worker);
    MessageLog waiting(SendType::ResStateChange);
    const BroadcastCallBack seen([&](Payload) {
        if (f->State != states.back())
            states.push_back(f->State);
    });
    Send::RegisterMsg(SendType::ResStateChange, seen);
    Send::RegisterMsg(SendType::ResStateChange, worker);
    const int exp0 = GameMgr::Instance()->Exp->Value();
    LocalBindIntValue& stock = *GameMgr::Instance()->GetRes(f->ResType);
    int stock0 = stock.Value();
    int kept = 0;
    // Negative until the delivery; the end condition of the loop depends on that.
    int collectedFrame = -1;
    int frame = 0;
    // The lambda runs before each Step and so sees the state a frame left behind. States that come
    // and go within one frame are caught by `seen`; both compare with the last entry, so no state
    // is noted twice.
    ASSERT_TRUE(StepUntil([&] {
        ++frame;
        if (f->State != states.back()) {
            states.push_back(f->State);
            if (f->State == EnumResObjState::ToCollect) {
                EXPECT_EQ(waiting.Count(), 1u) << "sent once, as it arrived";
                // The float stops in the first frame that brings it closer than 5, so it lies at
                // most one small step inside that distance.
                EXPECT_LT(glm::distance(f->transform().Position(), f->CollectPos), 5.f);
                EXPECT_GT(glm::distance(f->transform().Position(), f->CollectPos), 4.9f);
                EXPECT_FLOAT_EQ(f->transform().LocalScale().x, 0.4f) << "grown";
            }
            if (f->State == EnumResObjState::Collecting) {
                EXPECT_EQ(f->worker.Get(), &FirstWorker());
                stock0 = stock.Value();  // the start-up float has been paid by now
            }
            if (f->State == EnumResObjState::Collected) {
                collectedFrame = frame;
                // Copied now, because the object is back in the pool by the time the payment is
                // checked.
                kept = f->ResCount;
                EXPECT_FALSE(Listed(f)) << "off the list at delivery";
            }
        }
        if (f->State == EnumResObjState::Collecting) {
            const glm::vec3 carrier = FirstWorker().transform().Position();
            EXPECT_NEAR(f->transform().Position().y, carrier.y + 0.5f, 1e-4f);
        }
        // Only a change of stock after the delivery ends the loop; the payment for the start-up
        // float may reach the same stock earlier.
        return collectedFrame > 0 && stock.Value() != stock0;
    }));
    // The callback refers to locals of this test, so it has to go before they do.
    Send::UnregisterMsg(SendType::ResStateChange, seen);
    EXPECT_EQ(states, (std::vector{EnumResObjState::Move, EnumResObjState::CanCollect,
                                   EnumResObjState::ToCollect, EnumResObjState::Collecting,
                                   EnumResObjState::Collected}));
    // Paid a second after the delivery: the load, 5 experience, the pop-up.
    EXPECT_NEAR((frame - collectedFrame) / Fps, 1.f, 2.f / Fps);
    EXPECT_EQ(stock.Value(), stock0 + kept);
    // Each float pays 5 experience, so the total stays a multiple of 5, and two floats make the 10
    // checked next.
    EXPECT_EQ(GameMgr::Instance()->Exp->Value() % 5, 0);
    EXPECT_GE(GameMgr::Instance()->Exp->Value(), exp0 + 10) << "both floats paid";
    EXPECT_FALSE(f->gameObject().ActiveSelf()) << "back in the pool";
    EXPECT_NEAR(glm::distance(f->transform().Position(), f->CollectPos + glm::vec3(0, 1, 0)), 0.f,
                0.05f)
        << "it flew onto the shore";
    ResAddEffect* popUp = PopUpShowing("+" + std::to_string(kept));
    ASSERT_NE(popUp, nullptr);
    EXPECT_NEAR(popUp->transform().Position().y, -1.f + 2.f, 0.2f);

    // Filed for the next float of its kind.
    const auto& pooled = ObjectPool::Instance().poolDic[f->gameObject().Name()];
    EXPECT_NE(
        std::find(pooled.begin(), pooled.end(), engine::Ref<engine::GameObject>(&f->gameObject())),
        pooled.end());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0u);
}

TEST_F(WaveMgrTest, AFloatsModelBobsOnlyWhileTheWorldIsDrawnAndTheFloatDriftsTheSame) {
    Boot();
    Step();  // the first timed float, out at sea
    ResObj* f = Waves().floatList.back();
    ASSERT_EQ(f->State, EnumResObjState::Move);
    ASSERT_GT(f->transform().ChildCount(), 0u);
    const engine::Transform& model = *f->transform().GetChild(0);
    // Runs 20 frames with drawing on or off and returns two measures: the spread between the
    // model's lowest and highest local y, and the distance the float covered. Taking the height
    // relative to the float keeps the bobbing apart from the drift.
    auto drift = [&](bool drawn) {
        engine::RenderWorld::Current()->SetDrawn(drawn);
        std::vector<float> heights;
        // Holds the starting position until the loop is over, then the difference from it.
        glm::vec3 moved = f->transform().Position();
        for (int i = 0; i < 20; ++i) {
            Step();
            heights.push_back(model.LocalPosition().y);
        }
        moved = f->transform().Position() - moved;
        const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
        return std::pair(*hi - *lo, glm::length(moved));
    };
    const auto [bobbed, drawnDrift] = drift(true);
    EXPECT_GT(bobbed, 0.005f) << "drawn, the model bobs";
    const auto [rested, undrawnDrift] = drift(false);
    // Compared exactly, because a model at rest keeps the very same height in all 20 frames.
    EXPECT_EQ(rested, 0.f) << "undrawn, it rests";
    EXPECT_NEAR(undrawnDrift, drawnDrift, 1e-5f) << "the float itself drifts in at the same pace";
    // Still drifting after both runs, so neither distance was cut short by an arrival.
    ASSERT_EQ(f->State, EnumResObjState::Move);
    engine::RenderWorld::Current()->SetDrawn(true);
}

TEST_F(WaveMgrTest, TheFirstFiveFloatsOfAPlayersHistoryAreSandSandSandStoneWoodAcrossARestart) {
    Boot();
    // The boot itself puts out one float at the shore, before any timed release.
    EXPECT_EQ(Waves().floatCount->Value(), 1);
    ASSERT_EQ(Waves().floatList.size(), 1u);
    EXPECT_EQ(Waves().floatList[0]->ResType, EnumResType::Sand);
    EXPECT_EQ(Waves().floatList[0]->State, EnumResObjState::ToCollect) << "the worker took it";
    // The first frame releases one, the next comes 5 s later.
    EXPECT_EQ(KindsReleased(static_cast<int>(5.5f * Fps)),
              (std::vector{EnumResType::Sand, EnumResType::Sand}));
    EXPECT_EQ(Waves().floatCount->Value(), 3);

    // Three floats were counted before the restart, so the new start-up float is the fourth and
    // takes the fourth kind. The floats then at sea are not brought back; only their number is.
    Restart(At("2026-12-22 13:00:00"));
    EXPECT_EQ(Waves().floatCount->Value(), 4) << "the count was kept";
    ASSERT_EQ(Waves().floatList.size(), 1u);
    EXPECT_EQ(Waves().floatList[0]->ResType, EnumResType::Stone);
    EXPECT_EQ(KindsReleased(1), (std::vector{EnumResType::Wood}));
    EXPECT_EQ(Waves().floatCount->Value(), 5);
}

TEST_F(WaveMgrTest, SurvivorsBoughtBeforeTheStartWaitTwoFloatsEachAtTheShore) {
    Load(At("2026-12-22 12:00:00"));
    // Planted before FinishBoot, so the boot finds level 3, whose effect of 1 + 3 gives four
    // workers.
    LocalDataBuffer::SetInt("UpgradeLevel2", 3);
    FinishBoot();
    // One start-up float and two for each of the three bought survivors: 1 + 2 * 3 = 7.
    ASSERT_EQ(Waves().floatList.size(), 7u);
    EXPECT_EQ(WorkerMgr::Instance()->workerList.size(), 4u);
    for (const ResObj* f : Waves().floatList) {
        // These start at the waiting distance of 5 and do not drift in from the open sea.
        EXPECT_NEAR(glm::distance(f->transform().Position(), f->CollectPos), 5.f, 1e-3f);
        EXPECT_TRUE(f->State == EnumResObjState::CanCollect ||
                    f->State == EnumResObjState::ToCollect);
    }
    const auto claimed =
        std::count_if(Waves().floatList.begin(), Waves().floatList.end(),
                      [](const ResObj* f) { return f->State == EnumResObjState::ToCollect; });
    EXPECT_EQ(claimed, 4) << "each new worker takes one at once";
}

TEST_F(WaveMgrTest, TheDiamondBoxComesEveryMinuteStopsCloserAndWaitsForATap) {
    Boot();
    RunFor(60.0);
    EXPECT_TRUE(Waves().Boxes().empty()) << "not before a full minute";
    // The minute has to be passed, not just reached, so the box comes within the next few frames.
    ASSERT_TRUE(StepUntil([] { return !Waves().Boxes().empty(); }, 0.1f));
    // Keeps a timed box from joining the one released by hand, which would upset the counts below.
    StopWaves();
    // Released by hand too: neither counted nor listed.
    const int count = Waves().floatCount->Value();
    const std::size_t listed = Waves().floatList.size();
    // The first argument asks for a diamond box instead of a resource float.
    ASSERT_NE(Waves().AddFloat(true, false), nullptr);
    EXPECT_EQ(Waves().floatCount->Value(), count);
    EXPECT_EQ(Waves().floatList.size(), listed);
    ASSERT_EQ(Waves().Boxes().size(), 2u);
    ResObj* box = Waves().Boxes().front();
    EXPECT_TRUE(box->IsDiamondBox());
    EXPECT_EQ(box->gameObject().Name(), "DiamondBox(Clone)");
    EXPECT_FALSE(Listed(box));

    ASSERT_TRUE(StepUntil([&] { return box->State == EnumResObjState::CanCollect; }));
    const float left = glm::distance(box->transform().Position(), box->CollectPos);
    // A box drifts on to within 3 of its CollectPos, where a resource float stops at 5.
    EXPECT_LT(left, 3.f);
    EXPECT_GT(left, 2.9f);
    // Workers never come for it, even idle with nothing else to fetch.
    ASSERT_TRUE(StepUntil([] { return Waves().floatList.empty(); }, 120.f));
    // The message a float sends when it starts to wait; it gives the idle worker a reason to look
    // again.
    Send::SendMsg(SendType::ResStateChange);
    RunFor(5.0);
    EXPECT_EQ(box->State, EnumResObjState::CanCollect);
    EXPECT_EQ(FirstWorker().targetCollect.Get(), nullptr);

    // The tap takes the box straight from CanCollect to Collected, with no worker in between.
    box->OnClick();
    EXPECT_EQ(box->State, EnumResObjState::Collected);
    EXPECT_FALSE(box->gameObject().ActiveSelf());
    EXPECT_EQ(Waves().Boxes().size(), 1u);
    box->OnClick();  // a second tap on the pooled box changes nothing
    EXPECT_FALSE(box->gameObject().ActiveSelf());
}

TEST_F(WaveMgrTest, TappingAResourceFloatDoesNothing) {
    Boot();
    Step();
    ResObj* f = Waves().floatList.back();
    const EnumResObjState before = f->State;
    f->OnClick();
    EXPECT_EQ(f->State, before);
    EXPECT_TRUE(f->gameObject().ActiveSelf());
    EXPECT_TRUE(Listed(f));
}

TEST_F(WaveMgrTest, TheNearestWaitingFloatIsOfferedAndMovingClaimedOrCarriedOnesAreNot) {
    Boot();
    // The start-up float is already claimed by the worker, so with the waves stopped only the
    // floats placed here can be offered.
    StopWaves();
    ResObj* a = Waves().AddFloat(false, false);
    ResObj* b = Waves().AddFloat(false, false);
    ResObj* c = Waves().AddFloat(false, false);
    ASSERT_TRUE(a && b && c);
    a->SetPosAndState(EnumResObjState::CanCollect, {0.f, 0.f, 10.f});
    b->SetPosAndState(EnumResObjState::CanCollect, {0.f, 0.f, -10.f});
    // The closest of the three, at distance 1, but passed over because it is still moving.
    c->SetPosAndState(EnumResObjState::Move, {0.f, 0.f, 1.f});
    EXPECT_EQ(Waves().GetCanCollectClosestRes({0.f, 0.f, 0.f}), a) << "a tie: the earlier";
    // From z = -1, b is 9 away and a is 11.
    EXPECT_EQ(Waves().GetCanCollectClosestRes({0.f, 0.f, -1.f}), b);
    for (EnumResObjState s : {EnumResObjState::ToCollect, EnumResObjState::Collecting}) {
        // Claimed or carried, b no longer counts and the farther a is offered, until a is claimed
        // too and nothing is left.
        b->ChangeState(s);
        EXPECT_EQ(Waves().GetCanCollectClosestRes({0.f, 0.f, -1.f}), a);
    }
    a->ChangeState(EnumResObjState::ToCollect);
    EXPECT_EQ(Waves().GetCanCollectClosestRes({0.f, 0.f, 0.f}), nullptr);
}

// The wave timer at 64 frames a second, where frame times add up exactly.
class WaveIntervalTest : public WaveMgrTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaveIntervalTest, AFloatComesOnceTheIntervalIsStrictlyPassedAndTheOvershootIsDropped) {
    const int level = GetParam();
    Load(At("2026-12-22 12:00:00"));
    LocalDataBuffer::SetInt("UpgradeLevel0", level);
    // Replaced between Load and FinishBoot, so that the boot's own frames run at 64 a second as
    // well.
    driver = std::make_unique<engine::HeadlessDriver>(*game, 64.f);
    FinishBoot();
    // At level 5 this is 5 / 2 = 2.5 s, at level 50 it is 5 / 11, about 0.45 s.
    const float interval = 5.f / (1.f + 0.2f * static_cast<float>(level));
    ASSERT_FLOAT_EQ(Waves().GetWaveInternal(), interval);
    // Frames of 1/64 s until the timer is past the interval; the first
    // release happens on the first frame and every wait after is the same.
    int expected = 1;
    // With <= a frame that lands exactly on the interval does not count as past it. Level 0 takes
    // 5 s or 320 frames, so 321 are expected; level 50 takes 29.09 frames, so 30.
    while (static_cast<float>(expected) / 64.f <= interval)
        ++expected;
    std::vector<int> gaps;
    int count = Waves().floatCount->Value();
    int since = 0;
    // Six gaps are gathered because the first, from the boot to the first frame's float, is
    // dropped below and five are compared.
    while (gaps.size() < 6) {
        Step();
        ++since;
        if (Waves().floatCount->Value() != count) {
            count = Waves().floatCount->Value();
            gaps.push_back(since);
            since = 0;
        }
    }
    gaps.erase(gaps.begin());  // the first frame's float
    // At level 1 the interval is 266.67 frames. If the leftover third of a frame were carried
    // over, a wait of 266 would turn up among those of 267.
    EXPECT_EQ(gaps, std::vector<int>(5, expected));
}

// Level 5: 2.5 s is 160 frames exactly, so the 160th frame is not enough.
// Level 1: 4.1666 s; each wait overshoots, and dropping it keeps waits equal.
INSTANTIATE_TEST_SUITE_P(Levels, WaveIntervalTest, ::testing::Values(0, 1, 5, 50));

}  // namespace
}  // namespace island
