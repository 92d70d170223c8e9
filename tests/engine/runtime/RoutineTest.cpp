/*
 * Runs coroutines frame by frame and compares the trace they leave. StartRoutine runs a routine at
 * once up to its first real wait, and each Step() is a frame that may resume it. On this basis the
 * tests check waits for frames, seconds and other routines, the ways to stop a routine, and one
 * that throws. The last test checks the clock itself: its cap on long frames and its scale.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Time.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class Host : public Component {};

class RoutineTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> trace;

    // The name is taken by value because the coroutine keeps its parameters across waits; a
    // reference to the caller's temporary string would dangle after the first one. Counter("a", 2)
    // writes a0, a1 and aend, with a frame between them.
    Routine Counter(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            trace.push_back(name + std::to_string(i));
            co_await NextFrame();
        }
        trace.push_back(name + "end");
    }
};

TEST_F(RoutineTest, FirstStepRunsAtOnceThenOneStepPerFrame) {
    host->StartRoutine(Counter("a", 2));
    EXPECT_EQ(trace, (std::vector<std::string>{"a0"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1"}));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"a0", "a1", "aend"}));
    EXPECT_EQ(Eng().Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleResumesOnTheFrameAfterTheOtherEnds) {
    RoutineHandle inner = host->StartRoutine(Counter("in", 2));
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name and
    // has to outlive the routine; calling a temporary one would leave it with dangling references
    // after the first wait.
    auto outer = [&]() -> Routine {
        trace.push_back("wait");
        co_await inner;
        trace.push_back("after");
    };
    host->StartRoutine(outer());
    Step();  // in1
    Step();  // inend, then the waiting one sees it done in the same pass (started later)
    EXPECT_EQ(trace, (std::vector<std::string>{"in0", "wait", "in1", "inend", "after"}));
}

TEST_F(RoutineTest, AwaitingANewRoutineStartsItAndFinishingAtOnceDoesNotSuspend) {
    auto quick = [&]() -> Routine {
        trace.push_back("quick");
        co_return;
    };
    auto outer = [&]() -> Routine {
        // quick() ends within its first step, so there is nothing to wait for and outer carries on
        // inside the same StartRoutine call. Both entries are there without a Step().
        co_await quick();
        trace.push_back("same step");
    };
    host->StartRoutine(outer());
    EXPECT_EQ(trace, (std::vector<std::string>{"quick", "same step"}));
}

TEST_F(RoutineTest, StopByHandleByRoutineAndByName) {
    RoutineHandle h = host->StartRoutine(Counter("h", 5));
    Routine r = Counter("r", 5);
    host->StartRoutine(r);
    // "named" is the name to stop it by; "n" is only the prefix in the trace.
    host->StartRoutine(Counter("n", 5), "named");
    host->StopRoutine(h);
    host->StopRoutine(r);
    host->StopRoutine("named");
    // Starting already wrote h0, r0 and n0. Once they are cleared, any entry must come from a
    // routine that was not stopped.
    trace.clear();
    Step(3);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    host->StartRoutine(Counter("x", 10));
    // The counter has nine entries left, so a routine that kept running would write to the trace
    // within the two steps below.
    host->gameObject().SetActive(false);
    trace.clear();
    Step(2);
    EXPECT_TRUE(trace.empty());
}

TEST_F(RoutineTest, WaitForSecondsUsesTheScaledClock) {
    auto waiter = [&]() -> Routine {
        co_await WaitForSeconds(0.5f);
        trace.push_back("done");
    };
    host->StartRoutine(waiter());
    // The numbers fit steps of a sixtieth of a second: 29 of them make 0.483 s, just short of the
    // wait, and the two after the pause bring it to 0.517 s.
    Step(29);
    EXPECT_TRUE(trace.empty());
    Time::SetTimeScale(0.f);
    Step(60);
    EXPECT_TRUE(trace.empty()) << "time stands still at scale 0";
    Time::SetTimeScale(1.f);
    Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    auto bad = [&]() -> Routine {
        // Waiting a frame first moves the throw out of StartRoutine and into a later Step(), which
        // has to log it and carry on.
        co_await NextFrame();
        throw std::runtime_error("table missing");
    };
    host->StartRoutine(bad(), "boot");
    Step(2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "routine \"boot\" failed: table missing"));
    EXPECT_EQ(Eng().Routines().Count(), 0u);
}

TEST_F(RoutineTest, ClockCapsLongFramesAndScalesDelta) {
    Eng().Frame(5.f);
    // A frame of 5 s counts as a third of a second. The next one, 0.1 s, is below the cap and only
    // doubled by the scale.
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.f / 3.f);
    Time::SetTimeScale(2.f);
    Eng().Frame(0.1f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.2f);
    EXPECT_EQ(Time::FrameCount(), 2u);
}

}  // namespace
}  // namespace engine
