/*
 * Drives timers through the TimerUpdate component frame by frame, at 60 frames a second, and
 * counts the callbacks they make. A timer does nothing by itself: it has to be added to the
 * driver, which updates it on each pass and drops it once it has ended, been cancelled or been
 * reset. The later cases change the timer list and the handler list from inside a callback, where
 * the order of calls matters most.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "core/TimerUpdate.h"
#include "engine/runtime/Time.h"
#include "support/GameFixture.h"

namespace island {
namespace {

class TimerTest : public testing_support::GameTest {
  protected:
    TimerUpdate& Driver() { return *TimerUpdate::Instance(); }
    // Makes a timer with f as its end handler and hands it to the driver. The returned pointer
    // lets a test pause, cancel or add handlers before the first Step.
    std::shared_ptr<Timer> Add(float duration, std::function<void()> f, bool repeat = false,
                               float delay = 0.f) {
        auto t = std::make_shared<Timer>(duration, repeat, delay, Timer::Handler(std::move(f)));
        Driver().AddTimer(t);
        return t;
    }
};

TEST_F(TimerTest, OneShotEndsOnTheFirstFrameBeyondItsDurationAndLeaves) {
    int ends = 0;
    Add(0.3f, [&] { ++ends; });
    Step(17);  // 17/60 s: not yet 0.3
    EXPECT_EQ(ends, 0);
    Step(2);  // 19/60 s: beyond
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Driver().Count(), 0u);
    Step(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, RatioRunsFromOneToZero) {
    auto t = Add(1.f, [] {});
    EXPECT_FLOAT_EQ(t->Ratio(), 1.f);
    Step(1);  // the driver's Start frame: it does not tick yet
    Step(30);
    // Thirty ticks use up half of the second, 1 - 30/60 = 0.5; the tolerance is a little over one
    // frame, 1/60.
    EXPECT_NEAR(t->Ratio(), 0.5f, 0.02f);
}

TEST_F(TimerTest, PauseKeepsTheRemainingTimeAndSilencesUpdates) {
    int ends = 0, updates = 0;
    auto t = Add(1.f, [&] { ++ends; });
    t->OnUpdate.Add([&] { ++updates; });
    Step(31);
    t->Pause();
    const int before = updates;
    Step(120);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(ends, 0);
    t->Continue();
    // The 31 frames before the pause and these 29 make 60, which is not strictly beyond one
    // second; three more pass it. Had the pause counted, its 120 frames alone would have ended the
    // timer.
    Step(29);
    EXPECT_EQ(ends, 0);
    Step(3);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, DelayIsConsumedBeforeTheDurationCounts) {
    int ends = 0;
    Add(
        0.5f, [&] { ++ends; }, false, 0.5f);
    // Delay and duration add up to 1 s, or 60 frames: 55 frames fall short and 65 are beyond.
    // Without the delay the timer would have ended long before frame 55.
    Step(55);
    EXPECT_EQ(ends, 0);
    Step(10);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimerTest, RepeatingTimerEndsEverySecondAndStartsOnce) {
    int ends = 0, starts = 0;
    auto t = std::make_shared<Timer>(1.f, true, 0.f, Timer::Handler([&] { ++ends; }));
    t->OnStart.Add([&] { ++starts; });
    Driver().AddTimer(t);
    // A period ends on the first frame strictly beyond it: 61 frames at 60 fps.
    Step(61 * 5);
    EXPECT_EQ(ends, 5);
    // OnStart belongs to the whole life of the timer, not to each of its periods.
    EXPECT_EQ(starts, 1);
}

TEST_F(TimerTest, CancelCallsOnCancelNotOnEndAndResetCallsNeither) {
    int ends = 0, cancels = 0;
    auto a = Add(0.1f, [&] { ++ends; });
    a->OnCancel.Add([&] { ++cancels; });
    auto b = Add(0.1f, [&] { ++ends; });
    b->OnCancel.Add([&] { ++cancels; });
    a->Cancel();
    b->Reset();
    // Half a second is well past both durations, so a timer still in the list would have ended by
    // now.
    Step(30);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(Driver().Count(), 0u);
}

TEST_F(TimerTest, AddingTwiceIsRefusedWithAWarning) {
    auto t = Add(1.f, [] {});
    Driver().AddTimer(t);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "已经添加此计时器，请勿重复添加"));
    EXPECT_EQ(Driver().Count(), 1u);
}

TEST_F(TimerTest, RemovalAndAdditionDuringThePassMissNoUpdate) {
    // The first timer ends and cancels the second; a third, added from the
    // end callback, is updated in the same pass.
    std::vector<std::string> order;
    std::shared_ptr<Timer> second, third;
    Add(0.05f, [&] {
        order.push_back("first-end");
        // second is captured by reference and is still null when this lambda is made. It has to be
        // assigned before the first Step, or this call would go through a null pointer.
        second->Reset();
        third = std::make_shared<Timer>(10.f, Timer::Handler([] {}));
        third->OnUpdate.Add([&] { order.push_back("third-update"); });
        Driver().AddTimer(third);
    });
    second = Add(10.f, [] {});
    auto fourth = Add(10.f, [] {});
    fourth->OnUpdate.Add([&] { order.push_back("fourth-update"); });
    Step(5);
    ASSERT_GE(order.size(), 3u);
    auto it = std::find(order.begin(), order.end(), "first-end");
    ASSERT_NE(it, order.end());
    // fourth stands right behind the timer removed during the pass, so it is the one that would be
    // skipped if removal shifted the list under the loop. third was appended, so its update comes
    // after.
    EXPECT_EQ(*(it + 1), "fourth-update");
    EXPECT_EQ(*(it + 2), "third-update");
}

TEST_F(TimerTest, EndHandlersPresentWhenTheTimerEndsAreCalledOnceEach) {
    std::vector<std::string> calls;
    // The duration is shorter than a frame, 0.01 s against about 0.0167 s, so this repeating timer
    // ends on every frame that ticks it.
    auto t = Add(
        0.01f, [] {}, true);
    Timer::Handler later([&] { calls.push_back("later"); });
    Timer::Handler second([&] { calls.push_back("second"); });
    // Declared before it is assigned because its own lambda names it. The capture is by reference,
    // so Remove sees the finished handler and not the empty one.
    Timer::Handler first;
    first = Timer::Handler([&] {
        calls.push_back("first");
        t->OnEnd.Remove(first);
        t->OnEnd.Add(later);
    });
    t->OnEnd.Add(first);
    t->OnEnd.Add(second);
    Step(2);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2),
              (std::vector<std::string>{"first", "second"}))
        << "the handler after one that removed itself still runs, the one added waits";
    calls.clear();
    Step(2);
    ASSERT_FALSE(calls.empty());
    // By now first has removed itself, so second leads and later follows it.
    EXPECT_EQ(calls.front(), "second");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "first"), 0);
    EXPECT_GT(std::count(calls.begin(), calls.end(), "later"), 0);
}

TEST_F(TimerTest, NothingAdvancesAtTimeScaleZero) {
    int ends = 0;
    Add(0.1f, [&] { ++ends; });
    // Ten seconds' worth of frames follow, a hundred times the duration, so only the zero scale
    // can hold the timer back.
    engine::Time::SetTimeScale(0.f);
    Step(600);
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace island
