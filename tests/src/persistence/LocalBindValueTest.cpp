/*
 * Pins down what one assignment to a bound value does, and in which order: the value changes, the
 * listeners run, then a value with a key is written to LocalDataBuffer. The tests record calls in
 * a list or a counter and read the buffer with a default of -1, which stands for "not written".
 * They also cover the awkward cases within that sequence: listeners that add, remove, assign again
 * or throw while they are being called.
 */
#include <gtest/gtest.h>

#include "core/TarnelException.h"
#include "persistence/LocalBindValue.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using LocalBindValueTest = testing_support::GameTest;

TEST_F(LocalBindValueTest, AssignmentNotifiesBothKindsThenWritesTheBufferEvenWhenEqual) {
    LocalBindIntValue level("GameLevel", 0);
    EXPECT_EQ(level.Value(), 0);
    EXPECT_TRUE(LocalDataBuffer::Ints().empty()) << "construction writes nothing";
    std::vector<std::string> seen;
    level.AddListener(LocalBindIntValue::Handler([&](int v) {
                          // Reads the buffer from inside the listener. The -1 in the expected text
                          // shows that the write has not happened yet.
                          seen.push_back("new " + std::to_string(v) + " buffer " +
                                         std::to_string(LocalDataBuffer::GetInt("GameLevel", -1)));
                      }),
                      false);
    level.AddListener(LocalBindIntValue::DiffHandler([&](int o, int n) {
                          seen.push_back("diff " + std::to_string(o) + "->" + std::to_string(n));
                      }),
                      false);
    // Assigns the value it already holds: the listeners still run, with 0->0 for the pair, and the
    // buffer still gets its entry.
    level.SetValue(0);
    EXPECT_EQ(seen, (std::vector<std::string>{"new 0 buffer -1", "diff 0->0"}))
        << "listeners run before the write";
    EXPECT_EQ(LocalDataBuffer::GetInt("GameLevel", -1), 0);
}

TEST_F(LocalBindValueTest, LoadsFromTheStoreAndUnkeyedValuesNeverTouchTheBuffer) {
    Eng().Prefs().SetInt("Game_Wood", 42);
    LocalBindIntValue wood("Game_Wood", 10);
    EXPECT_EQ(wood.Value(), 42);
    LocalBindIntValue plain(5);
    plain.SetValue(9);
    EXPECT_EQ(plain.Value(), 9);
    // The one entry is Game_Wood, which was cached when it was loaded from the store. Neither the
    // unkeyed value nor its assignment added another.
    EXPECT_EQ(LocalDataBuffer::Ints().size(), 1u);
}

TEST_F(LocalBindValueTest, ExecuteNowCallsAtOnceWithTheCurrentValue) {
    LocalBindBoolValue unlocked("UnlockState_world0_id1", true);
    std::vector<std::pair<bool, bool>> calls;
    // There is no old value on registration, so a handler that takes a pair gets the current value
    // twice. The second listener passes false and adds no call.
    unlocked.AddListener(LocalBindBoolValue::DiffHandler([&](bool o, bool n) {
                             calls.push_back({o, n});
                         }),
                         true);
    unlocked.AddListener(LocalBindBoolValue::Handler([&](bool n) {
                             calls.push_back({n, n});
                         }),
                         false);
    EXPECT_EQ(calls, (std::vector<std::pair<bool, bool>>{{true, true}}));
}

TEST_F(LocalBindValueTest, AHandlerAddedTwiceRunsTwiceAndOneRemovalLeavesOne) {
    LocalBindIntValue v(0);
    int calls = 0;
    // Kept in a variable because RemoveListener needs the same handler again to find what to
    // remove.
    LocalBindIntValue::Handler h([&](int) { ++calls; });
    v.AddListener(h, false);
    v.AddListener(h, false);
    v.SetValue(1);
    EXPECT_EQ(calls, 2);
    v.RemoveListener(h);
    v.SetValue(2);
    // Two calls from the first change and one from the second, as a single removal takes out one
    // of the two registrations.
    EXPECT_EQ(calls, 3);
}

TEST_F(LocalBindValueTest, ListenersPresentAtTheChangeAreEachCalledOnceWhateverTheyAddOrRemove) {
    LocalBindIntValue v(0);
    std::vector<std::string> calls;
    LocalBindIntValue::Handler second(
        [&](int n) { calls.push_back("second " + std::to_string(n)); });
    LocalBindIntValue::Handler late([&](int n) { calls.push_back("late " + std::to_string(n)); });
    LocalBindIntValue::Handler first([&](int n) {
        calls.push_back("first " + std::to_string(n));
        if (n == 1) {
            v.RemoveListener(second);  // removes a listener not yet called
            v.AddListener(late, false);
        }
    });
    // Declared before it is assigned, because its lambda captures the variable itself in order to
    // remove it.
    LocalBindIntValue::Handler self;
    self = LocalBindIntValue::Handler([&](int n) {
        calls.push_back("self " + std::to_string(n));
        v.RemoveListener(self);
    });
    v.AddListener(self, false);
    v.AddListener(first, false);
    v.AddListener(second, false);
    // The change goes to the listeners registered when it began. First removes second, yet second
    // is still called, and late, added on the way, has to wait for the next change.
    v.SetValue(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "first 1", "second 1"}))
        << "a listener removing itself does not make the next one miss the change";
    calls.clear();
    // By now self and second are gone and late has joined, so first and late remain.
    v.SetValue(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 2", "late 2"}));
}

TEST_F(LocalBindValueTest, DuplicateKeyIsRefusedButDirectBufferUseOfTheKeyIsFine) {
    LocalBindIntValue wood("Game_Wood", 10);
    try {
        LocalBindIntValue again("Game_Wood", 10);
        FAIL() << "a second bound value with the same key must not be made";
    } catch (const TarnelException& e) {
        // The text is compared in full, so its exact wording is part of what is checked.
        EXPECT_STREQ(e.what(), "the key:[Game_Wood] has be used!");
    }
    LocalDataBuffer::SetInt("Game_Wood", 3);
    EXPECT_EQ(LocalDataBuffer::GetInt("Game_Wood", 0), 3);
}

TEST_F(LocalBindValueTest, NestedAssignmentRunsFullyBeforeTheOuterGoesOn) {
    LocalBindIntValue exp("GameExp", 0);
    std::vector<std::string> log;
    exp.AddListener(LocalBindIntValue::Handler([&](int v) {
                        log.push_back("a" + std::to_string(v));
                        // The inner assignment of 30 does not pass this test again, which ends the
                        // nesting.
                        if (v > 100)
                            exp.SetValue(v - 100);  // level up wraps the experience
                    }),
                    false);
    exp.AddListener(
        LocalBindIntValue::Handler([&](int v) { log.push_back("b" + std::to_string(v)); }), false);
    // The listener a assigns 30 while 130 is being announced. The inner change reaches a and b in
    // full, then the outer one goes on and hands b its 130. The last argument a listener receives
    // may therefore be older than Value().
    exp.SetValue(130);
    EXPECT_EQ(log, (std::vector<std::string>{"a130", "a30", "b30", "b130"}));
    EXPECT_EQ(exp.Value(), 30);
    // The outer assignment ends last but must not put its 130 over the 30.
    EXPECT_EQ(LocalDataBuffer::GetInt("GameExp", -1), 30)
        << "the save matches the value the game holds";
}

TEST_F(LocalBindValueTest, AThrowingListenerStopsTheAssignmentBeforeTheBufferWrite) {
    LocalBindIntValue v("k", 1);
    int later = 0;
    v.AddListener(LocalBindIntValue::Handler([](int) { throw std::runtime_error("listener"); }),
                  false);
    v.AddListener(LocalBindIntValue::Handler([&](int) { ++later; }), false);
    EXPECT_THROW(v.SetValue(2), std::runtime_error);
    // The value changes before the listeners run, so it keeps the new 2 although the assignment
    // threw. The buffer has no entry, and value and save differ until the next successful
    // assignment.
    EXPECT_EQ(v.Value(), 2);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(LocalDataBuffer::GetInt("k", -1), -1);
}

}  // namespace
}  // namespace island
