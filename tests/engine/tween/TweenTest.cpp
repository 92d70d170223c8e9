/*
 * Plays tweens in a running engine and checks what they leave behind: values, callback counts,
 * handle state and log entries. A test makes a tween with Value or a tween function, chains its
 * settings, then lets Step and Run drive frames of 1/60 second before it reads the results.
 * Setters and callbacks refer to test locals, so a tween must have ended, or get no more frames,
 * before those locals go out of scope. Several tests kill, complete or create tweens from inside
 * the tween pass itself.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Routine.h"

namespace engine {
namespace {

using TweenValueTest = TweenTest;

// The comparisons are exact because the last frame has to write the end value itself; start + (end
// - start) * 1 can round to a neighbouring float. The loop stops at Ease::InOutBounce, so an ease
// numbered after it would go untested.
TEST_F(TweenValueTest, EndValuesAreExactWithEveryEase) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        Transform& mover = GameObject::Create("mover")->transform();
        mover.SetPosition({0.1f, 0.2f, 0.3f});
        Transform& parent = GameObject::Create("parent")->transform();
        // Under a parent scaled by 3, local and world positions differ, so a LocalMove that wrote
        // world positions would fail below.
        parent.SetLocalScale(glm::vec3(3.f));
        Transform& child = GameObject::Create("child", &parent)->transform();
        Transform& riser = GameObject::Create("riser")->transform();
        riser.SetPosition({5.f, 0.1f, -5.f});
        float f = 0.1f;
        glm::vec2 v2{0.1f, 0.7f};
        Color c{0.1f, 0.2f, 0.3f, 0.4f};

        tween::Move(mover, {1.7f, -2.3f, 0.9f}, 0.7f).SetEase(ease);
        tween::Scale(mover, 0.3f, 1.1f).SetEase(ease);
        tween::LocalMove(child, {0.3f, 0.6f, 0.9f}, 0.9f).SetEase(ease);
        tween::MoveY(riser, 2.1f, 0.5f).SetEase(ease);
        Value(f, 0.3f, 0.4f).SetEase(ease);
        tween::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(-0.3f, 1.9f), 0.6f)
            .SetEase(ease);
        tween::To([&] { return c; }, [&](Color v) { c = v; }, colors::white, 0.8f).SetEase(ease);
        Run(1.2);

        const char* name = tween::EaseName(ease);
        EXPECT_EQ(mover.Position(), glm::vec3(1.7f, -2.3f, 0.9f)) << name;
        EXPECT_EQ(mover.LocalScale(), glm::vec3(0.3f)) << name;
        EXPECT_EQ(child.LocalPosition(), glm::vec3(0.3f, 0.6f, 0.9f)) << name;
        EXPECT_EQ(riser.Position(), glm::vec3(5.f, 2.1f, -5.f)) << name;
        EXPECT_EQ(f, 0.3f) << name;
        EXPECT_EQ(v2, glm::vec2(-0.3f, 1.9f)) << name;
        EXPECT_EQ(c, colors::white) << name;
        EXPECT_EQ(Tweens().ActiveCount(), 0u) << name;
    }
}

// Counts frames up to the edge: 30 frames give 0.5, 59 leave the tween active, and the 60th ends
// it. The ten extra frames show that the callback doesn't fire twice.
TEST_F(TweenValueTest, AdvancesInTheFrameItIsMadeAndCompletesWhenItsTimeIsUp) {
    float x = 0.f;
    int completions = 0;
    Tween t = Value(x, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Step();
    EXPECT_FLOAT_EQ(x, 1.f / 60.f);
    Step(29);
    EXPECT_FLOAT_EQ(x, 0.5f);
    Step(29);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsActive());
    Step();
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.IsActive());
    Step(10);
    EXPECT_EQ(completions, 1);
}

// At half time InQuad gives 0.5 * 0.5 = 0.25, times 2 is 0.5; OutCubic gives 1 - 0.125 = 0.875,
// times 2 is 1.75. Without SetEase the tween has to match tween::DefaultEase.
TEST_F(TweenValueTest, ProgressFollowsTheEase) {
    float linear = 0.f, in = 0.f, out = 0.f, def = 0.f;
    Value(linear, 2.f, 1.f).SetEase(Ease::Linear);
    Value(in, 2.f, 1.f).SetEase(Ease::InQuad);
    Value(out, 2.f, 1.f).SetEase(Ease::OutCubic);
    Value(def, 2.f, 1.f);
    Run(0.5);
    EXPECT_FLOAT_EQ(linear, 1.f);
    EXPECT_FLOAT_EQ(in, 0.5f);
    EXPECT_FLOAT_EQ(out, 1.75f);
    EXPECT_FLOAT_EQ(def, 2.f * tween::Evaluate(tween::DefaultEase, 0.5f));
}

TEST_F(TweenValueTest, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
    float x = 0.f;
    int reads = 0;
    tween::To(
        [&] {
            ++reads;
            return x;
        },
        [&](float v) { x = v; }, 10.f, 1.f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear);
    Run(0.25);
    x = 4.f;  // moved by someone else while it waits
    // 15 frames have run, so these 14 stop at 29/60 second, one frame short of the delay.
    Step(14);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(x, 4.f);
    Step();  // 0.5 s
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(x, 4.f) << "starts from the value it found";
    // Halfway from the 4 it found is 4 + 6 * 0.5 = 7; a start read at creation would give 5.
    Run(0.5);
    EXPECT_FLOAT_EQ(x, 7.f);
    Run(0.5);
    EXPECT_EQ(x, 10.f);
    EXPECT_EQ(reads, 1);
}

struct LoopCase {
    int loops;
    LoopType type;
    double at;  // seconds after the start
    float value;
    bool active;
};

// Every second Yoyo loop runs backwards: at 1.25 the second loop is a quarter done, so the value
// is 1 - 0.25 = 0.75, and two loops finish at 0. Restart begins each loop at 0 but rests at 1
// after the last. Zero loops play like one, and -1 loops without end.
TEST_F(TweenValueTest, LoopsRestartOrGoBackAndForth) {
    const LoopCase cases[] = {
        {3, LoopType::Restart, 0.25, 0.25f, true},   {3, LoopType::Restart, 1.5, 0.5f, true},
        {3, LoopType::Restart, 2.75, 0.75f, true},   {3, LoopType::Restart, 3.0, 1.f, false},
        {2, LoopType::Yoyo, 1.25, 0.75f, true},      {2, LoopType::Yoyo, 2.0, 0.f, false},
        {3, LoopType::Yoyo, 2.5, 0.5f, true},        {3, LoopType::Yoyo, 3.0, 1.f, false},
        {-1, LoopType::Restart, 10.25, 0.25f, true}, {-1, LoopType::Yoyo, 11.25, 0.75f, true},
        {0, LoopType::Yoyo, 1.0, 1.f, false},
    };
    for (const LoopCase& c : cases) {
        float x = 0.f;
        int completions = 0;
        Tween t =
            Value(x, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completions;
            });
        Run(c.at);
        const std::string label = std::to_string(c.loops) +
                                  (c.type == LoopType::Yoyo ? " yoyo at " : " restart at ") +
                                  std::to_string(c.at);
        EXPECT_NEAR(x, c.value, 1e-4f) << label;
        EXPECT_EQ(t.IsActive(), c.active) << label;
        EXPECT_EQ(completions, c.active ? 0 : 1) << label;
        if (!c.active) {
            EXPECT_EQ(x, c.value) << label << ": a finished loop ends exactly";
        }
        // The endless rows are still active here, and they refer to x and completions, which die
        // with this iteration.
        t.Kill();
    }
}

TEST_F(TweenValueTest, KillStopsWhereItIsWithoutCallbacks) {
    float x = 0.f;
    int completions = 0;
    Tween t = Value(x, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Run(1.0);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(completions, 0);
}

struct CompleteCase {
    const char* name;
    int loops;
    LoopType type;
    float delay;
    double after;      // seconds played before Complete
    bool endsAtStart;  // a yoyo that has to end where it began
};

// A finite tween jumps to where its last loop would end, so two yoyo loops finish at the start and
// three at the end. An endless one finishes its current loop: at 1.5 seconds a yoyo is coming back
// and ends at 0.25. A delay still running is skipped.
TEST_F(TweenValueTest, CompleteJumpsToTheFinalStateAndCallsBack) {
    const CompleteCase cases[] = {
        {"plain", 1, LoopType::Restart, 0.f, 0.5, false},
        {"still waiting", 1, LoopType::Restart, 5.f, 0.5, false},
        {"never advanced", 1, LoopType::Restart, 0.f, 0.0, false},
        {"restart loops", 4, LoopType::Restart, 0.f, 1.5, false},
        {"even yoyo, going out", 2, LoopType::Yoyo, 0.f, 0.5, true},
        {"odd yoyo, coming back", 3, LoopType::Yoyo, 0.f, 1.5, false},
        {"endless yoyo, coming back", -1, LoopType::Yoyo, 0.f, 1.5, true},
        {"endless restart", -1, LoopType::Restart, 0.f, 2.5, false},
    };
    for (const CompleteCase& c : cases) {
        float x = 0.25f;
        int completions = 0;
        Tween t = Value(x, 1.f, 1.f).SetDelay(c.delay).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        Run(c.after);
        t.Complete();
        EXPECT_EQ(x, c.endsAtStart ? 0.25f : 1.f) << c.name;
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
        Run(0.5);
        EXPECT_EQ(completions, 1) << c.name;
    }
}

TEST_F(TweenValueTest, KillTweensOfTakesOnlyThatTargetsTweens) {
    Transform& a = GameObject::Create("a")->transform();
    Transform& b = GameObject::Create("b")->transform();
    int completions = 0;
    tween::Move(a, {1, 0, 0}, 1.f).OnComplete([&] { ++completions; });
    tween::Scale(a, 2.f, 1.f).OnComplete([&] { ++completions; });
    Tween other = tween::Move(b, {0, 0, 1}, 1.f);
    Run(0.5);
    EXPECT_TRUE(tween::IsTweening(&a));

    // With true each tween jumps to its end and calls back. The result counts the tweens taken:
    // the Move and the Scale of a.
    EXPECT_EQ(tween::KillTweensOf(&a, true), 2);
    EXPECT_EQ(a.Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(a.LocalScale(), glm::vec3(2.f));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tween::IsTweening(&a));
    EXPECT_TRUE(other.IsActive());

    const glm::vec3 halfway = b.Position();
    EXPECT_EQ(tween::KillTweensOf(&b), 1);
    Run(1.0);
    EXPECT_EQ(b.Position(), halfway);
}

TEST_F(TweenValueTest, TweenDiesSilentlyWithItsObject) {
    GameObject* go = GameObject::Create("doomed");
    int completions = 0;
    Tween move = tween::Move(go->transform(), {3, 0, 0}, 1.f).OnComplete([&] { ++completions; });

    // A component's own value: its setter must never run on a freed component.
    struct Gauge : Component {
        float fill = 0.f;
    };
    Gauge* gauge = go->AddComponent<Gauge>();
    int writes = 0;
    // The first argument ties the tween to the component. Both lambdas hold a raw Gauge pointer,
    // so a write after the component is freed would go through a dangling pointer.
    tween::To(
        *gauge, [gauge] { return gauge->fill; },
        [gauge, &writes](float v) {
            ++writes;
            gauge->fill = v;
        },
        1.f, 1.f)
        .OnComplete([&] { ++completions; });

    Run(0.5);
    GetScene().Destroy(go);
    Step();  // still alive in this frame's tween phase; freed at its end
    const int writesBeforeFree = writes;
    Run(1.0);
    EXPECT_EQ(writes, writesBeforeFree);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
    EXPECT_EQ(Log::Count(LogLevel::Error) + Log::Count(LogLevel::Warning), 0u);
}

TEST_F(TweenValueTest, UnscaledTweensRunWhileTheGameIsPaused) {
    float scaled = 0.f, unscaled = 0.f;
    Value(scaled, 1.f, 1.f).SetEase(Ease::Linear);
    int done = 0;
    Value(unscaled, 1.f, 1.f).SetEase(Ease::Linear).SetUnscaled().OnComplete([&] { ++done; });
    Time::SetTimeScale(0.f);
    Run(1.0);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_EQ(unscaled, 1.f);
    EXPECT_EQ(done, 1);

    Time::SetTimeScale(2.f);
    Run(0.25);
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

// All the loops of a zero length tween are over in one frame and give one completion, however many
// were asked for.
TEST_F(TweenValueTest, ZeroDurationEndsInItsFirstFrame) {
    float x = 0.f;
    int done = 0;
    Value(x, 3.f, 0.f).SetLoops(1000000).OnComplete([&] { ++done; });
    Step();
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(done, 1);
}

// The negative duration and the NaN delay give one warning each, logged before any frame runs.
// With both taken as zero, the first Step finishes the tween.
TEST_F(TweenValueTest, BadSecondsAreLoggedAndTakenAsZero) {
    float x = 0.f;
    Value(x, 1.f, -2.f).SetDelay(std::nanf(""));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
    Step();
    EXPECT_EQ(x, 1.f);
}

// The callback runs in frame 30 and makes the second tween during the tween pass. It is active at
// once, but x stays 1 until the next frame, which plays 1/60 of its 0.5 seconds: 1/30 of the way
// down.
TEST_F(TweenValueTest, ACallbackMayChainAFreshTweenWhichStartsNextFrame) {
    float x = 0.f;
    Tween second;
    Value(x, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        second = Value(x, 0.f, 0.5f).SetEase(Ease::Linear);
    });
    Run(0.5);
    EXPECT_EQ(x, 1.f);
    ASSERT_TRUE(second.IsActive());
    Step();
    EXPECT_FLOAT_EQ(x, 1.f - 1.f / 30.f) << "the successor's first frame moves it on";
    Run(0.5);
    EXPECT_EQ(x, 0.f);
}

TEST_F(TweenValueTest, CallbacksMayKillTweensIncludingTheirOwn) {
    float a = 0.f, b = 0.f, self = 0.f;
    Tween later;
    int laterDone = 0;
    // Ends first and kills a tween made after it, in the same pass.
    Value(a, 1.f, 0.25f).OnComplete([&] { later.Kill(); });
    later = Value(b, 1.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++laterDone; });
    // Kills itself from its own setter.
    Tween suicidal;
    suicidal = tween::To([&] { return self; },
                         [&](float v) {
                             self = v;
                             if (v > 0.5f)
                                 suicidal.Kill();
                         },
                         1.f, 1.f);
    suicidal.SetEase(Ease::Linear);

    Run(0.25);
    EXPECT_FALSE(later.IsActive());
    const float frozen = b;
    Run(1.0);
    EXPECT_EQ(b, frozen);
    EXPECT_EQ(laterDone, 0);
    EXPECT_FALSE(suicidal.IsActive());
    // The first linear value clearly above 0.5 is 31/60, about 0.517, and the kill there keeps
    // self below 0.6.
    EXPECT_GT(self, 0.5f);
    EXPECT_LT(self, 0.6f);
}

// Complete writes the end value through the same setter that called it. The v < 1.f test keeps
// this inner write from calling Complete again, and the interrupted update must not call back a
// second time.
TEST_F(TweenValueTest, CompletingItselfFromItsSetterFinishesOnce) {
    float x = 0.f;
    int done = 0;
    Tween t;
    t = tween::To([&] { return x; },
                  [&](float v) {
                      x = v;
                      if (v > 0.1f && v < 1.f)
                          t.Complete();
                  },
                  1.f, 1.f);
    t.OnComplete([&] { ++done; });
    Run(0.5);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t.IsActive());
}

// The first callback makes 299 tweens while the pass is running, so the pool may have to grow
// under it. The first of them to finish kills the rest where they stand, so the values are only
// known to be above 0.
TEST_F(TweenValueTest, CallbacksThatMakeManyTweensGrowThePoolSafely) {
    std::vector<float> values(300, 0.f);
    Value(values[0], 1.f, 0.1f).OnComplete([&] {
        for (std::size_t i = 1; i < values.size(); ++i)
            Value(values[i], 1.f, 0.1f).OnComplete([&] { Tweens().KillAll(); });
    });
    Run(0.5);
    for (float v : values)
        EXPECT_GT(v, 0.f);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenValueTest, KillAllWithCompleteFromACallbackFinishesTheOthers) {
    float first = 0.f, second = 0.f;
    // The tween whose callback is running no longer counts, so KillAll finds just the other one
    // and returns 1.
    Value(first, 1.f, 0.1f).OnComplete([&] { EXPECT_EQ(Tweens().KillAll(true), 1); });
    int done = 0;
    Value(second, 1.f, 1.f).OnComplete([&] { ++done; });
    Run(0.1);
    EXPECT_EQ(second, 1.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenValueTest, StaleHandlesNeverReachTheTweenThatReusesTheirSlot) {
    float x = 0.f, y = 0.f;
    Tween old = Value(x, 1.f, 0.1f);
    Run(0.2);
    ASSERT_FALSE(old.IsActive());
    const std::size_t pool = Tweens().PoolSize();
    Tween fresh = Value(y, 1.f, 1.f);
    EXPECT_EQ(Tweens().PoolSize(), pool) << "the finished slot is reused";
    // old and fresh share a slot, so each call through old has to be recognised as stale.
    // Otherwise fresh would be killed, loop forever, wait 9 seconds or reach FAIL when it
    // completes.
    old.Kill();
    old.OnComplete([] { FAIL(); }).SetLoops(-1).SetDelay(9.f);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    Run(1.0);
    EXPECT_EQ(y, 1.f);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenValueTest, AThrowingSetterStopsOnlyItsTween) {
    float x = 0.f;
    Tween bad =
        tween::To([] { return 0.f; }, [](float) { throw std::runtime_error("broken"); }, 1.f, 1.f);
    Value(x, 1.f, 0.5f);
    Run(0.5);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "broken"));
    EXPECT_EQ(x, 1.f);
}

// Update, then routines, then tweens: a tween made in Update already reads
// what a routine set in the same frame.
TEST_F(TweenValueTest, TweensAdvanceAfterUpdatesAndRoutines) {
    std::vector<std::string> order;
    struct Mover : Component {
        std::vector<std::string>* order = nullptr;
        float value = 0.f;
        int frame = 0;
        void Update() override {
            if (++frame == 2) {
                order->push_back("update");
                // The getter runs when the tween first advances, not here, so its entry shows what
                // value holds by then.
                tween::To(
                    *this,
                    [this] {
                        order->push_back("start at " + std::to_string(static_cast<int>(value)));
                        return value;
                    },
                    [this](float v) { value = v; }, 10.f, 1.f);
            }
        }
    };
    Mover* m = GameObject::Create("m")->AddComponent<Mover>();
    m->order = &order;
    // A coroutine reads its captures from the lambda object, so the lambda is a named local that
    // outlives the frames below. Two waits bring it to frame 2, where Update makes the tween.
    auto routine = [&]() -> Routine {
        co_await NextFrame();
        co_await NextFrame();
        order.push_back("routine");
        m->value = 5.f;
    };
    m->StartRoutine(routine());
    Step(3);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "routine", "start at 5"}));
    EXPECT_EQ(Eng().GetSystem<TweenSystem>()->GetPhase(), EngineSystem::Phase::AfterRoutines);
}

TEST_F(TweenValueTest, HandlesOfAnEngineThatIsGoneAreInactive) {
    float x = 0.f;
    Tween t = Value(x, 1.f, 1.f);
    // Replaces the engine under a live handle. SetUp has to follow because GoogleTest calls
    // TearDown once more after the body.
    TearDown();
    SetUp();
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    EXPECT_EQ(x, 0.f);
}

}  // namespace
}  // namespace engine
