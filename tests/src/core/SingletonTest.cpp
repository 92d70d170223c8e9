/*
 * Exercises the singletons that come into being on first access, both plain objects and components
 * living on a scene object, and then the managers reached through them: state switching, routine
 * hosting and asynchronous scene loading. Effects that need a frame, such as destruction or the
 * next part of a routine, are checked after Step has moved the engine on. Checks placed before a
 * Step cover what must happen inside the call itself.
 */
#include <gtest/gtest.h>

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/LoadSceneMgr.h"
#include "core/Send.h"
#include "core/TimerUpdate.h"
#include "support/GameFixture.h"

namespace island {
namespace {

class Boss : public SingletonMonoBehavior<Boss> {
  public:
    int awakeAfterCheck = 0;
    void Awake() override {
        // The base Awake has to run first, because IsDuplicate is asked right after it. A
        // duplicate leaves at that check, so its awakeAfterCheck stays 0, while the kept instance
        // reaches 1.
        SingletonMonoBehavior::Awake();
        if (IsDuplicate())
            return;
        ++awakeAfterCheck;
    }
};

struct Counter : Singleton<Counter> {
    int value = 0;
};

using SingletonTest = testing_support::GameTest;

TEST_F(SingletonTest, PlainSingletonIsMadeOnceOnFirstAccess) {
    // Must come before any Instance() call, which would make the object.
    EXPECT_FALSE(Counter::Exists());
    Counter::Instance().value = 4;
    EXPECT_EQ(Counter::Instance().value, 4);
    EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
}

TEST_F(SingletonTest, FirstAccessCreatesAnObjectNamedAfterTheType) {
    TimerUpdate* t = TimerUpdate::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().Name(), "TimerUpdate");
    EXPECT_EQ(TimerUpdate::Instance(), t);
    // A single root shows that the repeated access made no further object.
    EXPECT_EQ(GetScene().Roots().size(), 1u);
}

TEST_F(SingletonTest, ExistingComponentInTheSceneIsFoundAndADuplicateRemovesItself) {
    auto* first = engine::GameObject::Create("Keep")->AddComponent<Boss>();
    EXPECT_EQ(Boss::Instance(), first);
    auto* dupObject = engine::GameObject::Create("Second");
    auto* dup = dupObject->AddComponent<Boss>();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has instance destory Boss"));
    // The warning and this count are checked before any Step, so Awake has already run inside
    // AddComponent. The duplicate is gone from the scene only after the Step, so dup is not to be
    // used beyond it.
    EXPECT_EQ(dup->awakeAfterCheck, 0);
    Step();
    EXPECT_EQ(GetScene().Find("Second"), nullptr);
    EXPECT_EQ(Boss::Instance(), first);
    EXPECT_EQ(first->awakeAfterCheck, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedOnNextAccess) {
    auto* first = Boss::Instance();
    GetScene().Destroy(&first->gameObject());
    Step();
    auto* second = Boss::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(engine::Ref<Boss>(second), engine::Ref<Boss>());
}

TEST_F(SingletonTest, SwitchStateRecordsAndLogsSameAndUndefinedStates) {
    auto& m = GameStateMgr::Instance();
    m.SwitchState(GameState::Main);
    EXPECT_EQ(m.preState, GameState::None);
    m.SwitchState(GameState::Main);
    EXPECT_TRUE(
        engine::Log::Contains(engine::LogLevel::Error, "The Same State, Please Check Code"));
    EXPECT_EQ(m.curState, GameState::Main);
    // A repeated switch is logged as an error but still recorded: the old current state, Main,
    // moves into preState, so both fields now hold Main.
    EXPECT_EQ(m.preState, GameState::Main);
    // A value outside the listed states is also logged, by its number, and stored all the same.
    m.SwitchState(static_cast<GameState>(7));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Undefined:7"));
    EXPECT_EQ(static_cast<int>(m.curState), 7);
}

TEST_F(SingletonTest, EnumHelperListsValuesInOrder) {
    EXPECT_EQ(EnumHelper<GameState>::Length(), 5u);
    EXPECT_EQ(EnumHelper<GameState>::Iterator()[4].first, GameState::GameOver);
    // The flag makes the lookup ignore case: "main" finds Main with true and nothing with false.
    EXPECT_EQ(EnumHelper<GameState>::Parse("main", true), GameState::Main);
    EXPECT_EQ(EnumHelper<GameState>::Parse("main", false), std::nullopt);
}

TEST_F(SingletonTest, CoDelegatorRunsRoutinesForPlainObjects) {
    int steps = 0;
    // The coroutine reaches steps through the closure object, so routine has to stay alive until
    // the coroutine has finished.
    auto routine = [&]() -> engine::Routine {
        ++steps;
        co_await engine::NextFrame();
        ++steps;
    };
    CoDelegator::StartRoutine(routine(), "r");
    // The part before the first co_await runs inside StartRoutine; the rest waits for the next
    // frame.
    EXPECT_EQ(steps, 1);
    Step();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(CoDelegator::Instance()->gameObject().Name(), "CoDelegator");
}

TEST_F(SingletonTest, AsyncSceneLoadSendsProgressThenSwitchesState) {
    std::vector<float> progress;
    struct Probe {
        std::vector<float>* out;
        // any_cast throws unless the first payload entry is exactly a float; a double would fail
        // too.
        void On(Payload p) { out->push_back(std::any_cast<float>(p[0])); }
    } probe{&progress};
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack::Bind<&Probe::On>(&probe));
    // The routine host lives on an object that survives scene loads, as in the game.
    GetScene().DontDestroyOnLoad(&CoDelegator::Instance()->gameObject());
    LoadSceneMgr::Instance().LoadScene("Main", GameState::Main, false);
    // The Loading state is set during the call, before any frame has run.
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Loading);
    Step(4);
    EXPECT_EQ(GameStateMgr::Instance().curState, GameState::Main);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(progress.empty());
    for (float p : progress)
        EXPECT_LT(p, 1.f);
}

}  // namespace
}  // namespace island
