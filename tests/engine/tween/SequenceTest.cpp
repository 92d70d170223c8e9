/*
 * Plays sequences frame by frame in a headless engine and checks the order and time of what
 * happens. A sequence lays tweens, pauses and callbacks out on one timeline; each nested tween
 * reads its start value when the timeline first reaches it, not when it is added. Most tests build
 * a sequence, run some frames, and compare the values or a trace of names written by the
 * callbacks. The rest cover loops, killing and completing, objects that are destroyed midway, and
 * building calls that are refused with a warning.
 */
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"

namespace engine {
namespace {

// Adds times to the fixture's plain trace, for tests where the exact frame matters as well as the
// order.
class SequenceTest : public TweenTest {
  protected:
    // Records the trace with the game time of each entry, to the frame.
    std::function<void()> At(std::string name) {
        // The clock is read when the callback runs, not when it is made.
        return [this, name] { timed.push_back({name, Time::TimeSinceStart()}); };
    }
    struct Entry {
        std::string name;
        float time;
    };
    std::vector<Entry> timed;
};

TEST_F(SequenceTest, TimelinePlacesAppendJoinInsertIntervalAndCallbacks) {
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    int done = 0;
    Sequence s = tween::NewSequence();
    // Append adds at the current end, Join starts together with the last appended tween, and
    // Insert uses a time counted from the start. D ends at 0.75, well within the timeline, so it
    // does not lengthen it.
    s.Append(Traced("A", a, 1.f, 1.f))             // 0 .. 1
        .Join(Traced("B", b, 1.f, 0.5f))           // 0 .. 0.5
        .AppendInterval(0.5f)                      // 1 .. 1.5
        .AppendCallback(Mark("callback 1.5"))      // 1.5
        .Append(Traced("C", c, 1.f, 0.5f))         // 1.5 .. 2
        .Insert(0.25f, Traced("D", d, 1.f, 0.5f))  // 0.25 .. 0.75
        .InsertCallback(0.1f, Mark("callback 0.1"))
        .OnComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(s.Duration(), 2.f);

    Run(0.05);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start B"}));
    // 1.45 s in all, just before C's place at 1.5.
    Run(1.4);
    EXPECT_EQ(c, 0.f) << "C waits for its place";
    Run(0.55);
    EXPECT_EQ(done, 1);
    // The entries are in timeline order, not in the order of the building calls. A start entry is
    // written when a tween reads its start value, so it also shows when that happened.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"start A", "start B", "callback 0.1", "start D", "end B",
                                        "end D", "end A", "callback 1.5", "start C", "end C"}));
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 1.f);
    EXPECT_EQ(d, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, EventsHappenOnTheFrameTheTimelineReachesThem) {
    float a = 0.f, b = 0.f;
    tween::NewSequence()
        .Append(Value(a, 1.f, 1.f).OnComplete(At("first")))
        .Append(Value(b, 1.f, 1.f).OnComplete(At("second")))
        .InsertCallback(0.5f, At("half"))
        .OnComplete(At("all"));
    // Runs a second longer than the sequence, so a callback that came twice would show up in the
    // count.
    Run(3.0);
    ASSERT_EQ(timed.size(), 4u);
    const float expected[] = {0.5f, 1.f, 2.f, 2.f};
    // Half a frame of tolerance means each callback must fall on the very frame that reaches its
    // time.
    for (std::size_t i = 0; i < timed.size(); ++i)
        EXPECT_NEAR(timed[i].time, expected[i], 0.5f / kFps) << timed[i].name;
    // Both happen at 2 s, so only the names show that the last tween completes before the sequence
    // does.
    EXPECT_EQ(timed[2].name, "second");
    EXPECT_EQ(timed[3].name, "all");
}

TEST_F(SequenceTest, EachTweenReadsItsStartWhenTheTimelineReachesIt) {
    Transform& t = GameObject::Create("t")->transform();
    tween::NewSequence()
        .Append(tween::Move(t, {1, 0, 0}, 1.f).SetEase(Ease::Linear))
        .Append(tween::Move(t, {3, 0, 0}, 1.f).SetEase(Ease::Linear));
    // The second tween is halfway from 1 to 3. Had it read its start while being built, it would
    // go from 0 to 3 and stand at 1.5.
    Run(1.5);
    EXPECT_FLOAT_EQ(t.Position().x, 2.f);
    Run(0.5);
    EXPECT_EQ(t.Position(), glm::vec3(3, 0, 0));
}

TEST_F(SequenceTest, ANestedDelayShiftsTheTweenWithinTheTimeline) {
    float a = 0.f;
    Sequence s =
        tween::NewSequence().Append(Value(a, 1.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear));
    // The delay of 0.5 counts as part of the tween's place: 0.5 + 1 = 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.45);
    EXPECT_EQ(a, 0.f);
    // 1 s in all, so the tween has played for 0.5 s after its delay.
    Run(0.55);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(SequenceTest, TheSequenceEaseShapesItsWholeTimeline) {
    float a = 0.f;
    // The outer ease bends the time given to the nested tween. Halfway through, InQuad gives 0.5 *
    // 0.5 = 0.25, and the linear tween shows that value unchanged.
    tween::NewSequence().Append(Value(a, 1.f, 1.f).SetEase(Ease::Linear)).SetEase(Ease::InQuad);
    Run(0.5);
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartAndEndExactly) {
    // A colour that flashes to another and back, five times.
    const Color origin{0.2f, 0.4f, 0.6f, 1.f};
    const Color flash{1.f, 0.f, 0.f, 1.f};
    Color color = origin;
    auto get = [&] { return color; };
    auto set = [&](Color v) { color = v; };
    int done = 0;
    tween::NewSequence()
        .Append(tween::To(get, set, flash, 0.15f))
        .Append(tween::To(get, set, origin, 0.15f))
        .SetLoops(5)
        .OnComplete([&] { ++done; });
    // Used at the joins between tweens, where rounding of the time may leave the colour slightly
    // off. The final value is compared exactly.
    auto near = [](const Color& a, const Color& b) { return glm::length(a - b) < 1e-4f; };
    Run(0.15);
    EXPECT_TRUE(near(color, flash));
    Run(0.15);
    EXPECT_TRUE(near(color, origin));
    Run(0.15);
    EXPECT_TRUE(near(color, flash)) << "the second loop flashes again";
    // Brings the total to 1.5 s, which is five loops of 0.3 s.
    Run(1.05);
    EXPECT_EQ(color, origin);
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, ARestartPutsTweensBackBeforeALeadingPause) {
    float x = 0.f;
    int callbacks = 0;
    tween::NewSequence()
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++callbacks; })
        .Append(Value(x, 1.f, 0.5f))
        .SetLoops(2);
    // One loop lasts 1 s, so the tween is 0.4 s into its 0.5 s.
    Run(0.9);
    EXPECT_GT(x, 0.5f);
    // 1.25 s in all, in the middle of the second loop's pause. The value must already be back at
    // its start, though the tween itself begins again only at 1.5 s.
    Run(0.35);
    EXPECT_EQ(x, 0.f) << "rewound while the second loop waits";
    Run(0.75);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackAndPassesCallbacksBothWays) {
    float x = 0.f;
    int passes = 0, atStart = 0;
    int done = 0;
    tween::NewSequence()
        .Append(Value(x, 1.f, 1.f).SetEase(Ease::Linear))
        .InsertCallback(0.5f, [&] { ++passes; })
        .InsertCallback(0.f, [&] { ++atStart; })
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    // A quarter of the way back from 1, hence 0.75. The callback at 0.5 was passed once going
    // forward and is passed again at 1.5 s.
    Run(1.25);
    EXPECT_FLOAT_EQ(x, 0.75f);
    EXPECT_EQ(passes, 1);
    Run(0.75);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(atStart, 2) << "leaving the start and coming back to it";
    EXPECT_EQ(done, 1);
}

TEST_F(SequenceTest, KillStopsEverythingWithoutCallbacks) {
    float a = 0.f, b = 0.f;
    // The handle is kept, so the test can see that killing the sequence also ends the tweens
    // inside it.
    Tween first = Traced("A", a, 1.f, 1.f);
    Sequence s = tween::NewSequence()
                     .Append(first)
                     .AppendCallback(Mark("callback"))
                     .Append(Traced("B", b, 1.f, 1.f))
                     .OnComplete(Mark("done"));
    Run(0.5);
    EXPECT_TRUE(first.IsActive());
    s.Kill();
    EXPECT_FALSE(first.IsActive());
    const float frozen = a;
    Run(2.0);
    EXPECT_EQ(a, frozen);
    // Neither "end A" nor "done" appears: a kill is not a completion.
    EXPECT_EQ(trace, (std::vector<std::string>{"start A"}));
}

TEST_F(SequenceTest, CompleteRunsWhatIsLeftInOrderAndEndsAtTheEndValues) {
    float a = 0.f, b = 0.f;
    Sequence s = tween::NewSequence()
                     .Append(Traced("A", a, 1.f, 1.f))
                     .AppendCallback(Mark("callback"))
                     .Append(Traced("B", b, 2.f, 1.f))
                     .OnComplete(Mark("done"));
    Run(0.5);
    // No frame runs after this, so the remaining callbacks must all run inside the call. B still
    // reads its start value first, although it never had a frame of its own.
    s.Complete();
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "end A", "callback", "start B", "end B",
                                               "done"}));
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 2.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ANestedTweenBelongsToItsSequence) {
    float a = 0.f;
    Tween inner = Value(a, 1.f, 1.f).SetEase(Ease::Linear);
    tween::NewSequence().Append(inner);
    Run(0.5);
    // The sequence owns the tween's time, so both calls leave it playing and its value where it
    // was.
    inner.Kill();
    inner.Complete();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(Tweens().ActiveCount(), 1u) << "only the sequence is a tween of its own";
    Run(0.5);
    EXPECT_EQ(a, 1.f);
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, ACallbackMayKillOrCompleteItsOwnSequence) {
    float a = 0.f, b = 0.f;
    // Declared before it is assigned because the callback captures it by reference. The callback
    // runs only in later frames, when the handle has been set.
    Sequence killed;
    killed = tween::NewSequence()
                 .Append(Traced("A", a, 1.f, 0.5f))
                 .AppendCallback([&] { killed.Kill(); })
                 .Append(Traced("B", b, 1.f, 0.5f))
                 .OnComplete(Mark("killed done"));
    float c = 0.f, d = 0.f;
    Sequence completed;
    completed = tween::NewSequence()
                    .Append(Traced("C", c, 1.f, 0.5f))
                    .AppendCallback([&] { completed.Complete(); })
                    .Append(Traced("D", d, 1.f, 0.5f))
                    .OnComplete(Mark("completed done"));
    // Both callbacks run at 0.5 s. The kill stops B from ever starting and silences the
    // completion, while Complete plays D to its end and then completes once.
    Run(2.0);
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "start C", "end A", "end C", "start D",
                                               "end D", "completed done"}));
    EXPECT_EQ(b, 0.f);
    EXPECT_EQ(d, 1.f);
}

TEST_F(SequenceTest, ATweenWhoseObjectIsGoneIsSkippedAndTheRestPlays) {
    GameObject* go = GameObject::Create("doomed");
    float after = 0.f;
    // Shared by the nested tween and the sequence, so the final count shows that the tween cut off
    // by its object does not report completion.
    int done = 0;
    tween::NewSequence()
        .Append(tween::Move(go->transform(), {1, 0, 0}, 1.f).OnComplete([&] { ++done; }))
        .Append(Value(after, 1.f, 1.f))
        .OnComplete([&] { ++done; });
    Run(0.5);
    GetScene().Destroy(go);
    // 2.5 s in all, enough for the second tween to play at its usual place from 1 s to 2 s.
    Run(2.0);
    EXPECT_EQ(after, 1.f);
    EXPECT_EQ(done, 1) << "only the sequence's own completion";
}

TEST_F(SequenceTest, ASequenceTiedToAnObjectDiesWithIt) {
    GameObject* go = GameObject::Create("owner");
    float x = 0.f;
    int done = 0;
    // The tween writes to a plain float and knows no object, so SetTarget is the sequence's only
    // tie to the owner. IsTweening also finds the sequence through that target.
    Sequence s = tween::NewSequence()
                     .Append(Value(x, 1.f, 1.f))
                     .AppendCallback([&] { ++done; })
                     .SetTarget(go)
                     .OnComplete([&] { ++done; });
    EXPECT_TRUE(tween::IsTweening(go));
    Run(0.5);
    GetScene().Destroy(go);
    Run(1.0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(done, 0);
    EXPECT_LT(x, 1.f);
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    float a = 0.f, b = 0.f, c = 0.f;
    Sequence inner = tween::NewSequence()
                         .Append(Traced("A", a, 1.f, 0.5f))
                         .Append(Traced("B", b, 1.f, 0.5f))
                         .SetLoops(2);
    Sequence outer = tween::NewSequence()
                         .Append(inner)
                         .Append(Traced("C", c, 1.f, 0.5f))
                         .OnComplete(Mark("outer"));
    // The inner sequence lasts 1 s and plays twice, and C adds 0.5 s: 2 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.5f);
    Run(2.5);
    // "start A" and "start B" appear once because the second loop reuses the start values read in
    // the first, while the completion callbacks run in both loops.
    EXPECT_EQ(trace, (std::vector<std::string>{"start A", "end A", "start B", "end B", "end A",
                                               "end B", "start C", "end C", "outer"}));
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 1.f);
}

TEST_F(SequenceTest, PrependIntervalMovesEverythingLater) {
    float a = 0.f;
    // The interval is added last but moves what is already there, even the callback at time 0,
    // which now runs at 0.5 s.
    Sequence s = tween::NewSequence()
                     .Append(Value(a, 1.f, 1.f))
                     .InsertCallback(0.f, Mark("at start"))
                     .PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.25);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(a, 0.f);
    Run(0.5);
    EXPECT_EQ(trace, (std::vector<std::string>{"at start"}));
    EXPECT_GT(a, 0.f);
}

TEST_F(SequenceTest, ACallbackOnlySequenceRunsInItsFirstFrame) {
    // The timeline has no length, yet the callback still runs, and it runs before the completion
    // in the same frame.
    tween::NewSequence().AppendCallback(Mark("now")).OnComplete(Mark("done"));
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"now", "done"}));
}

TEST_F(SequenceTest, AnUnscaledSequenceRunsAtTimeScaleZero) {
    float a = 0.f;
    // SetUnscaled is set on the sequence alone; the nested tween follows because it gets its time
    // from there.
    tween::NewSequence().Append(Value(a, 1.f, 0.5f)).AppendInterval(0.5f).SetUnscaled();
    Time::SetTimeScale(0.f);
    // The frames still pass, but they add no game time.
    Run(0.5);
    EXPECT_EQ(a, 1.f);
}

// A music cross-fade: down, switch the clip when silent, then up again.
TEST_F(SequenceTest, ANestedCompletionRunsBetweenItsNeighbours) {
    float volume = 1.f;
    std::string clip = "old";
    std::vector<std::pair<float, std::string>> heard;
    auto get = [&] { return volume; };
    // Records each volume together with the clip playing at that moment, so a late or early switch
    // can be spotted afterwards.
    auto set = [&](float v) {
        volume = v;
        heard.emplace_back(v, clip);
    };
    tween::NewSequence()
        .Append(tween::To(get, set, 0.f, 1.f).OnComplete([&] { clip = "new"; }))
        .Append(tween::To(get, set, 1.f, 2.f));
    Run(3.0);
    EXPECT_EQ(volume, 1.f);
    std::size_t silent = 0;
    // Finds the first write of exactly zero. The fade must land on it, or the clip would change
    // while it can still be heard.
    while (silent < heard.size() && heard[silent].first != 0.f)
        ++silent;
    ASSERT_LT(silent, heard.size()) << "the fade reaches silence exactly";
    // Everything up to the silent write belongs to the old clip. If the completion ran after the
    // next tween's first write, that write would still carry the old one.
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_EQ(heard[i].second, i <= silent ? "old" : "new") << i;
}

TEST_F(SequenceTest, BuildingMistakesAreLoggedAndChangeNothing) {
    float x = 0.f, y = 0.f;
    // Runs for one frame on its own before the sequence asks for it, which is why it is refused
    // below. It keeps playing and reaches its end by itself.
    Tween running = Value(x, 1.f, 1.f);
    Step();
    Sequence s = tween::NewSequence();
    s.Append(running);  // already playing on its own
    // The log keeps growing during this test, so every check looks for a different piece of text.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has started"));
    s.Append(s);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "itself"));
    // An empty handle is treated like a tween that has ended.
    s.Append(Tween());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has ended"));
    // A tween without an end would leave no place for what follows it. It is still accepted, but
    // takes up a single pass of 0.5 s.
    Tween forever = Value(y, 1.f, 0.5f).SetLoops(-1);
    s.Append(forever);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "loops forever"));
    // Once a tween is in a sequence its timing cannot change, since the places of later entries
    // depend on it. Both settings are refused.
    forever.SetLoops(3).SetDelay(1.f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "fixed"));
    Sequence other = tween::NewSequence();
    other.Append(forever);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "already in a sequence"));
    // Accepted: from here on s is part of other, so its own timeline is closed and the interval is
    // refused.
    other.Append(s);
    s.AppendInterval(1.f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "inside another sequence"));
    // Just the one pass of the looping tween. The refused loops, delay and interval have added
    // nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

    Run(1.0);
    EXPECT_EQ(x, 1.f) << "the refused tween played on its own";
    EXPECT_EQ(y, 1.f);
    EXPECT_FALSE(forever.IsActive());
    // The sequence has ended along with its parent; adding to it must neither crash nor bring it
    // back to life.
    s.AppendCallback([] {});
    EXPECT_FALSE(s.IsActive());
    Sequence started = tween::NewSequence().AppendInterval(5.f);
    // After its first frame a sequence takes no more entries, so the tween is refused and the
    // duration stays at 5.
    Step();
    started.Append(Value(y, 0.f, 1.f));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "sequence that has started"));
    EXPECT_FLOAT_EQ(started.Duration(), 5.f);
}

}  // namespace
}  // namespace engine
