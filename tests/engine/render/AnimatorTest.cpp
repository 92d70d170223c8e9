/*
 * Builds a small state machine from JSON, puts it on an Animator and checks which state, blend and
 * time come out as frames pass. The fixture gives a test its own object, Animator and controller;
 * the test sets parameters or calls Play and CrossFade, steps whole frames and reads states back
 * as name hashes, where 0 means there is none. A parameter starts a transition in a later step,
 * while Play and CrossFade show at once, so the order of calls and steps matters. The last two
 * tests run without the fixture and cover name hashing and the loader's handling of broken JSON.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/RenderWorld.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// A worker's states: asleep on land, walking, swimming, and a one-shot wave.
constexpr const char* kWorker = R"({
  "parameters": [
    {"name": "Walk", "type": "Bool"},
    {"name": "OnLand", "type": "Bool", "default": true},
    {"name": "MoveSpeed", "type": "Float", "default": 1},
    {"name": "Wave", "type": "Trigger"},
    {"name": "Mood", "type": "Int"}
  ],
  "defaultState": "Sleep",
  "states": [
    {"name": "Sleep", "pose": "sleep", "length": 2},
    {"name": "Walk", "pose": "walk", "length": 1, "speedParameter": "MoveSpeed"},
    {"name": "Swim", "pose": "swim", "length": 1},
    {"name": "Wave", "pose": "wave", "length": 1, "loop": false},
    {"name": "Stretch", "length": 1}
  ],
  "transitions": [
    {"from": "Sleep", "to": "Walk", "duration": 0.1,
     "conditions": [{"parameter": "Walk", "mode": "If"}, {"parameter": "OnLand", "mode": "If"}]},
    {"from": "Sleep", "to": "Swim", "duration": 0.1,
     "conditions": [{"parameter": "Walk", "mode": "If"}, {"parameter": "OnLand", "mode": "IfNot"}]},
    {"from": "Walk", "to": "Sleep", "duration": 0.2,
     "conditions": [{"parameter": "Walk", "mode": "IfNot"}]},
    {"from": "Swim", "to": "Stretch", "duration": 0, "hasExitTime": true, "exitTime": 0.5,
     "conditions": [{"parameter": "Mood", "mode": "Greater", "threshold": 2}]},
    {"from": "Any", "to": "Wave", "duration": 0, "conditions": [{"parameter": "Wave", "mode": "If"}]},
    {"from": "Wave", "to": "Sleep", "hasExitTime": true, "exitTime": 1, "duration": 0}
  ]
})";

// Insists that the description loads without a single warning, so a state or transition dropped by
// the loader fails here and not as a puzzling result later. warnings.front() is evaluated only
// when the expectation fails, which is when the list has an entry.
AnimatorControllerPtr WorkerController() {
    std::vector<std::string> warnings;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(kWorker), warnings);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    return std::make_shared<const AnimatorController>(std::move(*c));
}

// Leaves one Animator in its controller's default state. SetUp makes no Step, so the frame counts
// in the tests begin with the first Step they take themselves.
class AnimatorTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        model = GameObject::Create("model");
        anim = model->AddComponent<Animator>();
        // Assigning the controller is enough to enter the default state: the first test reads
        // Sleep without a Step.
        anim->controller = WorkerController();
    }
    // Without a controller this is 0, as Next is outside a transition, so both can be compared
    // without a null check.
    int Current() const { return anim->GetCurrentAnimatorStateInfo(0).shortNameHash; }
    int Next() const { return anim->GetNextAnimatorStateInfo(0).shortNameHash; }
    static int H(const char* name) { return Animator::StringToHash(name); }
    // Turns seconds into whole frames of 1/60 s. Adding 0.5 rounds to the nearest, so a product
    // just under a whole number loses no frame: 0.25 s gives 15 frames, and 0.09 s is 5.4, so 5.
    void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }

    GameObject* model = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(Current(), H("Sleep"));
    EXPECT_EQ(Next(), 0);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_TRUE(anim->GetBool("OnLand"));
    EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 1.f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Sleep"));
    // A state answers to its bare name and to its name behind the layer's. The JSON names no
    // layer, so "Base Layer" comes from the loader.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Sleep"));
    EXPECT_EQ(*anim->GetPose(0).current, "sleep");
}

// The first step only starts the 0.1 s transition, at blend 0. The second brings it to (1/60)/0.1,
// about 0.17, and Sleep stays the current state until the blend is complete.
TEST_F(AnimatorTest, ABoolStartsATransitionThatEndsAfterItsDuration) {
    anim->SetBool("Walk", true);
    Step();  // seen in the frame it was set
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(Current(), H("Sleep"));
    EXPECT_EQ(Next(), H("Walk"));
    EXPECT_FLOAT_EQ(anim->GetPose(0).blend, 0.f);
    Step();
    const AnimatorPose pose = anim->GetPose(0);
    EXPECT_EQ(*pose.next, "walk");
    EXPECT_NEAR(pose.blend, (1.f / 60.f) / 0.1f, 1e-4f);
    EXPECT_LT(pose.blend, 1.f);
    // Five more frames make six since the start, which is the full 0.1 s, so Walk has now become
    // the current state.
    Seconds(0.09f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_EQ(Current(), H("Walk"));
    anim->SetBool("Walk", false);
    // 15 frames: one to start the 0.2 s transition back, 12 to run it and two to spare.
    Seconds(0.25f);
    EXPECT_EQ(Current(), H("Sleep"));
}

// Sleep has two ways out that both need Walk. With OnLand false the first one fails on its second
// condition, and the one to Swim is taken. Both parameters are set before the first step, so no
// frame sees Walk true while OnLand still has its default of true.
TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
    anim->SetBool("OnLand", false);
    anim->SetBool("Walk", true);
    Seconds(0.2f);
    EXPECT_EQ(Current(), H("Swim"));
}

TEST_F(AnimatorTest, ATriggerIsUsedOnceAndWaitsUntilATransitionTakesIt) {
    anim->SetBool("Walk", true);
    Step();
    ASSERT_TRUE(anim->IsInTransition(0));
    anim->SetTrigger("Wave");  // no transition starts while one runs
    Step();
    // The trigger has been seen by a frame, but the running transition keeps its target and the
    // trigger stays set.
    EXPECT_EQ(Next(), H("Walk"));
    Seconds(0.1f);  // the transition ends, then the waiting trigger is taken
    EXPECT_EQ(Current(), H("Wave"));
    // 63 frames cover the wave's 60. Walk is still true, so a new 0.1 s transition to Walk starts
    // soon after Sleep is entered; the few frames left over do not finish it, and Sleep is still
    // the current state. A much longer wait would find Walk here.
    Seconds(1.05f);  // a one-shot that leaves at its end, and is not taken again
    EXPECT_EQ(Current(), H("Sleep"));
    Step(30);
    EXPECT_NE(Current(), H("Wave"));

    anim->SetTrigger("Wave");
    // Set and reset with no step between, so no frame gets to see the trigger.
    anim->ResetTrigger("Wave");
    Step(3);
    EXPECT_NE(Current(), H("Wave"));
}

// Swim may leave at 0.5, 1.5, 2.5 and so on, if Mood is above 2 at that point. The condition comes
// true at 0.7, too late for the first loop, so the state must hold at 1.2 and leave by 1.55.
// Treating the exit time as "any time after 0.5" would leave too early.
TEST_F(AnimatorTest, AnExitTimeBelowOneIsMetAtThatPointOfEveryLoop) {
    anim->Play("Swim");
    Seconds(0.7f);  // past 0.5 with the condition false: nothing
    anim->SetInteger("Mood", 3);
    Seconds(0.5f);  // normalized 1.2: not yet the next loop's 0.5
    EXPECT_EQ(Current(), H("Swim"));
    Seconds(0.35f);
    EXPECT_EQ(Current(), H("Stretch"));
}

// Normalized time advances by seconds * parameter * animator speed / length. Here 0.5 * 2 * 1 / 1
// gives 1.0, then 0.5 * 2 * 0.5 / 1 adds 0.5. Whole loops stay in the figure, so it reads 1.5 and
// does not wrap at 1.
TEST_F(AnimatorTest, ASpeedParameterScalesItsStatesTime) {
    anim->SetBool("Walk", true);  // or it would head back to sleep
    anim->Play("Walk");
    anim->SetFloat("MoveSpeed", 2.f);
    Seconds(0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.f, 1e-3f);
    anim->speed = 0.5f;
    Seconds(0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);
}

TEST_F(AnimatorTest, PlayAndCrossFadeTakeEffectAtOnce) {
    anim->Play("Swim", 0, 0.25f);
    EXPECT_EQ(Current(), H("Swim"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(Next(), 0);

    // Walk returns to Sleep when this is false, which would spoil the check after the fade.
    anim->SetBool("Walk", true);
    anim->CrossFade("Walk", 0.5f);  // half of Swim's one second
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(Next(), H("Walk"));
    // 24 frames are 0.4 s of the 0.5 s fade; the nine that follow bring it to 0.55 s, past the
    // end.
    Seconds(0.4f);
    EXPECT_TRUE(anim->IsInTransition(0));
    Seconds(0.15f);
    EXPECT_EQ(Current(), H("Walk"));
    EXPECT_EQ(Next(), 0);

    // This variant takes its duration in seconds. With zero there is nothing to blend, so the
    // state changes without a Step.
    anim->CrossFadeInFixedTime("Sleep", 0.f);
    EXPECT_EQ(Current(), H("Sleep"));
}

TEST_F(AnimatorTest, AWatchOnTheNextStateSeesItEnteredAndLeft) {
    // How a completion callback follows a state: remember the next state's
    // hash, then wait until neither the current nor the next state is it.
    anim->SetTrigger("Wave");
    Step();
    // The transition to Wave has duration 0, so a single step makes it the current state, never
    // just the next one.
    const int watched = Current();
    ASSERT_EQ(watched, H("Wave"));
    int frames = 0;
    // Next is watched as well because a state being blended in is not yet current. The limit of
    // 600 frames turns a state that is never left into a failure and not a hang.
    while ((Current() == watched || Next() == watched) && frames < 600) {
        Step();
        ++frames;
    }
    // One second at 60 frames; the two frames of slack allow for how the entering and leaving
    // frames are counted.
    EXPECT_NEAR(frames, 60, 2);
}

TEST_F(AnimatorTest, UnknownNamesAndWrongTypesChangeNothingAndWarn) {
    anim->SetBool("Run", true);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "parameter \"Run\" does not exist"));
    // The type must match: a float written to a bool is refused, not converted, so Walk stays
    // false.
    anim->SetFloat("Walk", 1.f);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "\"Walk\" is a bool, not a float"));
    EXPECT_FALSE(anim->GetBool("Walk"));
    anim->Play("Fly");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "state \"Fly\" could not be found"));
    // The controller has one layer, so layer 3 does not exist and the request is dropped. Reading
    // a missing layer gives an empty state info with hash 0.
    anim->Play("Walk", 3);
    EXPECT_EQ(Current(), H("Sleep"));
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(7).shortNameHash, 0);

    // Without a controller, setting, reading and stepping must all still work; the final Step is
    // there to show that a frame passes without a crash.
    anim->controller = nullptr;
    anim->SetBool("Walk", true);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "has no controller"));
    EXPECT_EQ(Current(), 0);
    Step();
}

// By default, hiding the object puts both the state and the parameters back to their defaults.
// With keepStateOnDisable both survive, and time stands still while hidden: the 30 frames would
// otherwise have moved Swim to 0.5.
TEST_F(AnimatorTest, DeactivationResetsUnlessTheStateIsKept) {
    anim->Play("Swim");
    anim->SetBool("Walk", true);
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(Current(), H("Sleep"));
    EXPECT_FALSE(anim->GetBool("Walk"));

    anim->keepStateOnDisable = true;
    anim->Play("Swim");
    anim->SetBool("Walk", true);
    model->SetActive(false);
    Step(30);  // an inactive animator does not advance
    model->SetActive(true);
    EXPECT_EQ(Current(), H("Swim"));
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    EXPECT_TRUE(anim->GetBool("Walk"));
}

TEST_F(AnimatorTest, UnscaledAnimatorsRunWhileTheGameIsPaused) {
    // Frames still pass at scale 0 but have no scaled length, so Swim stays at 0 until the update
    // mode changes. The next 30 frames then count at their real length and give 0.5.
    Eng().GetTime().timeScale = 0.f;
    anim->Play("Swim");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
    anim->updateMode = AnimatorUpdateMode::UnscaledTime;
    Seconds(0.5f);
    EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

// The controller is shared, since both pointers compare equal, but the playing state is not
// copied: the source is in Swim and the copy in Sleep.
TEST_F(AnimatorTest, ACopyStartsFromTheDefaultsWithTheSameController) {
    anim->Play("Swim");
    auto* copy = GameObject::Create("copy")->AddComponent<Animator>(*anim);
    EXPECT_EQ(copy->controller, anim->controller);
    EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).shortNameHash, H("Sleep"));
}

// Everything an animator answers, bit for bit.
struct AnimatorSnapshot {
    // Compared with ==, not within a tolerance, so a difference in the last bit of rounding counts
    // as a failure.
    std::vector<float> numbers;
    std::vector<int> states;
    bool operator==(const AnimatorSnapshot&) const = default;
};

// Reads through the public getters, since being asked is what makes a resting animator catch up.
// Flags are stored as 0 or 1 to sit beside the hashes.
AnimatorSnapshot Snap(const Animator& a) {
    AnimatorSnapshot s;
    const AnimatorStateInfo now = a.GetCurrentAnimatorStateInfo(0);
    const AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
    const AnimatorPose pose = a.GetPose(0);
    s.states = {now.shortNameHash, next.shortNameHash, a.IsInTransition(0) ? 1 : 0,
                a.GetBool("Walk") ? 1 : 0, a.GetInteger("Mood")};
    s.numbers = {now.normalizedTime, now.speed,     next.normalizedTime,
                 pose.blend,         pose.nextTime, a.GetFloat("MoveSpeed")};
    return s;
}

// A resting animator (a world nothing draws) plays the frames it missed when
// it is asked or set: the same script gives the same answers, to the bit, as
// on a world that is drawn and advances it every frame. The script changes
// parameters, the time scale, the animator's speed and update mode, and
// hides it with its state kept, between long runs of frames.
TEST_F(AnimatorTest, AnAnimatorAtRestAnswersAsOneAdvancedEveryFrame) {
    // Runs the whole script on the fixture's one animator, so it must leave nothing behind that
    // changes the second run.
    auto play = [&](bool drawn) {
        RenderWorld::Current()->SetDrawn(drawn);
        anim->keepStateOnDisable = true;
        // The first run ends in the middle of a fade with changed parameters. Rebind has to clear
        // that, or the second run would start elsewhere.
        anim->Rebind();
        Eng().GetTime().timeScale = 1.f;
        std::vector<AnimatorSnapshot> seen;
        anim->SetBool("Walk", true);
        Step(7);
        anim->SetFloat("MoveSpeed", 1.7f);
        Step(95);
        seen.push_back(Snap(*anim));
        anim->SetBool("Walk", false);
        for (int i = 0; i < 80; ++i) {  // more changes of the frame's length than the world keeps
            // The scale climbs from 0.5 to 1.29, so each of the 80 frames has its own length and a
            // resting animator cannot treat them as one long stretch.
            Eng().GetTime().timeScale = 0.5f + 0.01f * static_cast<float>(i);
            Step(1);
        }
        // The 80 frames before this ran at speed 1 and must be counted at that speed, although
        // nothing has asked the animator since they began.
        anim->speed = 0.3f;  // settings change between frames, unasked
        Step(40);
        seen.push_back(Snap(*anim));
        Step(10);
        anim->updateMode = AnimatorUpdateMode::UnscaledTime;
        Eng().GetTime().timeScale = 0.f;
        // At time scale 0 these frames count only because the mode is now unscaled; the ten before
        // the switch had scaled lengths.
        Step(33);
        seen.push_back(Snap(*anim));
        anim->SetTrigger("Wave");
        // 100 frames at speed 0.3 are 0.5 s of the one-second wave, so the look falls in the
        // middle of it.
        Step(100);
        seen.push_back(Snap(*anim));
        anim->Play("Swim");
        anim->SetInteger("Mood", 3);
        model->SetActive(false);
        // These hidden frames must not be made up later. The 45 after them take Swim to about
        // 0.225, short of its exit at 0.5 although Mood already allows it.
        Step(20);
        model->SetActive(true);
        Step(45);
        seen.push_back(Snap(*anim));
        anim->SetBool("Walk", true);
        anim->CrossFade("Walk", 0.5f);
        // The fade is still running after 11 frames, so this look also compares the blend and the
        // next state's time.
        Step(11);
        seen.push_back(Snap(*anim));
        // The start of the script sets the time scale but neither of these two, so they are put
        // back here for the next run.
        anim->speed = 1.f;
        anim->updateMode = AnimatorUpdateMode::Normal;
        return seen;
    };
    const std::vector<AnimatorSnapshot> everyFrame = play(true);
    const std::vector<AnimatorSnapshot> resting = play(false);
    // The loop indexes both lists, so a difference in length has to stop the test first.
    ASSERT_EQ(resting.size(), everyFrame.size());
    for (std::size_t i = 0; i < resting.size(); ++i) {
        EXPECT_EQ(resting[i].states, everyFrame[i].states) << "look " << i;
        EXPECT_EQ(resting[i].numbers, everyFrame[i].numbers) << "look " << i;
    }
    EXPECT_NE(everyFrame[0].states, everyFrame[1].states) << "the script moves the animator on";
}

TEST(AnimatorHashTest, HashesAreStableAndNeverZero) {
    EXPECT_EQ(Animator::StringToHash("Walk"), Animator::StringToHash("Walk"));
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
    // Zero stands for "no state" in a state info, so a name's hash must never be 0.
    EXPECT_NE(Animator::StringToHash(""), 0);
}

TEST(AnimatorControllerTest, BrokenPartsAreLeftOutWithAWarning) {
    // Pairs a description holding a fault with a piece of the warning it must cause. "Fire at
    // once" is for a transition with neither a condition nor an exit time; Wave to Sleep above has
    // no condition either, but its exit time makes it valid.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B",
            "conditions": [{"parameter": "x", "mode": "If"}]}]})",
         "unknown state"},
        {R"({"parameters": [{"name": "n", "type": "Float"}], "states": [{"name": "A"}, {"name": "B"}],
            "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "n", "mode": "If"}]}]})",
         "does not fit"},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "fire at once"},
        {R"({"states": [{"name": "A"}], "defaultState": "Z"})", "default state \"Z\""},
        {R"({"parameters": [{"name": "p", "type": "Bool"}, {"name": "p", "type": "Int"}],
            "states": [{"name": "A"}]})",
         "listed twice"},
        {R"({"parameters": [{"name": "p", "type": "Colour"}], "states": [{"name": "A"}]})",
         "needs a \"name\" and a \"type\""},
        {R"({"states": [{"name": "A", "length": 0}]})", "above 0"},
    };
    for (const auto& [text, warning] : cases) {
        std::vector<std::string> warnings;
        auto c = AnimatorController::FromJson(nlohmann::json::parse(text), warnings);
        ASSERT_TRUE(c) << text;
        EXPECT_EQ(c->layers.size(), 1u);
        ASSERT_FALSE(warnings.empty()) << text;
        // The text may be in any of the warnings, because one fault can lead to more than one.
        bool found = false;
        for (const auto& w : warnings)
            found = found || w.find(warning) != std::string::npos;
        EXPECT_TRUE(found) << text << " -> " << warnings.front();
        // The faulty transitions are left out whole, not kept with fewer conditions. The other
        // cases have none to begin with.
        EXPECT_TRUE(c->layers[0].transitions.empty());
    }
    std::vector<std::string> warnings;
    // With no states, or with something other than an object at the top, nothing can be played, so
    // no controller comes back at all.
    EXPECT_FALSE(
        AnimatorController::FromJson(nlohmann::json::parse(R"({"states": []})"), warnings));
    EXPECT_FALSE(AnimatorController::FromJson(nlohmann::json::parse("[]"), warnings));
}

}  // namespace
}  // namespace engine
