/*
 * Pins down when a component's callbacks run and in what order as objects are activated, moved,
 * destroyed or spawned. Recorder components append "tag.Callback" strings to one shared list, and
 * the tests compare that list with the sequence expected. A test builds objects, often runs a
 * first frame to get waking and starting out of the way, clears the list, makes a change and steps
 * again. Other cases check failing updates, focus, lookup by name and the number of live objects.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Shared by the recorders of every test here and outliving each test, so the fixture empties it
// before a test begins.
std::vector<std::string> calls;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { calls.push_back(tag + (f ? ".Focus" : ".Blur")); }
    std::string tag;
};

class Quiet : public Component {};  // no Update: stays off the tick list

class LifecycleTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
};

TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceStartsNextFrameThenUpdates) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // The first frame runs Start and then Update; the second adds only another Update.
    Step();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                               "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationAndChildrenFollowParent) {
    auto* parent = GameObject::Create("p");
    parent->SetActive(false);
    auto* child = GameObject::Create("c", &parent->transform());
    child->AddComponent<Recorder>("c");
    parent->AddComponent<Recorder>("p");
    Step();
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    // The child got its recorder first, yet the parent's callbacks come first: activation goes
    // down the hierarchy, not by the order in which components were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    calls.clear();
    // Both recorders were active only between two frames, so Start never came due for them.
    Step();
    EXPECT_TRUE(calls.empty()) << "no Start or Update while inactive";
}

TEST_F(LifecycleTest, UpdatesRunInCreationOrderAndOnlyForUpdaters) {
    GameObject::Create("x")->AddComponent<Recorder>("1");
    GameObject::Create("y")->AddComponent<Quiet>();
    GameObject::Create("z")->AddComponent<Recorder>("2");
    EXPECT_EQ(GetScene().TickCount(), 2u);
    Step();
    // Drops the waking and Start entries and the first updates, leaving one plain pass to compare.
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"1.Update", "2.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoNull) {
    auto* go = GameObject::Create("d");
    auto* child = GameObject::Create("dc", &go->transform());
    child->AddComponent<Recorder>("child");
    Ref<GameObject> ref(go);
    Ref<Recorder> childRef(child->GetComponent<Recorder>());
    GetScene().Destroy(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    // Drops Awake and OnEnable. The recorder has not started yet, and the list expected below
    // shows that the frame which destroys it gives it neither Start nor Update.
    calls.clear();
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(calls, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(GetScene().Find("d"), nullptr);
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsOnTheNextFrame) {
    struct Spawner : Component {
        // Keeps the spawner to one object; without it the second frame would spawn again and add
        // another Awake and OnEnable to the list.
        bool done = false;
        void Update() override {
            if (done)
                return;
            done = true;
            GameObject::Create("spawned")->AddComponent<Recorder>("s");
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();  // Spawner starts and spawns in its first Update
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

// What an earlier Update does to a later component takes hold within the
// same pass, whichever way it stops or starts being active and enabled.
TEST_F(LifecycleTest, ChangesMadeDuringTheUpdatePassTakeHoldAtOnce) {
    struct Case {
        const char* name;
        // The target carries the recorder, holder is its active parent, and closed is an inactive
        // root to move it under.
        std::function<void(GameObject& target, GameObject& holder, GameObject& closed)> change;
        bool updates;
    };
    const std::vector<Case> cases = {
        {"component disabled",
         [](GameObject& t, GameObject&, GameObject&) {
             t.GetComponent<Recorder>()->SetEnabled(false);
         },
         false},
        {"parent deactivated", [](GameObject&, GameObject& h, GameObject&) { h.SetActive(false); },
         false},
        {"moved under an inactive parent",
         [](GameObject& t, GameObject&, GameObject& c) { t.transform().SetParent(&c.transform()); },
         false},
        {"destroyed", [](GameObject& t, GameObject&, GameObject&) { t.GetScene().Destroy(&t); },
         false},
        {"disabled and enabled again",
         [](GameObject& t, GameObject&, GameObject&) {
             t.GetComponent<Recorder>()->SetEnabled(false);
             t.GetComponent<Recorder>()->SetEnabled(true);
         },
         true},
        {"parent deactivated and activated again",
         [](GameObject&, GameObject& h, GameObject&) {
             h.SetActive(false);
             h.SetActive(true);
         },
         true},
    };
    struct Changer : Component {
        std::function<void()> change;
        void Update() override {
            // The function is emptied before it is called, so the change happens in one frame
            // only.
            if (change)
                std::exchange(change, nullptr)();
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created before the target so that its Update comes earlier in the pass, while the
        // target's turn is still ahead.
        auto* changer = GameObject::Create("changer")->AddComponent<Changer>();
        auto* closed = GameObject::Create("closed");
        closed->SetActive(false);
        auto* holder = GameObject::Create("holder");
        auto* target = GameObject::Create("target", &holder->transform());
        target->AddComponent<Recorder>("t");
        Step();  // everything starts and updates once
        calls.clear();
        // Captures the loop's locals by reference; they are still alive when it runs, because the
        // Step below calls and drops it within this iteration.
        changer->change = [&] { c.change(*target, *holder, *closed); };
        Step();
        // Counted by name, since the changes also record OnDisable and OnEnable entries.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "t.Update"), c.updates ? 1 : 0);
        // The target goes with holder, or with closed after the move. It is not destroyed by its
        // own pointer here, because in the "destroyed" case the object is already gone.
        GetScene().Destroy(&changer->gameObject());
        GetScene().Destroy(closed);
        GetScene().Destroy(holder);
        Step();
        calls.clear();
    }
}

// The pass goes on after the component it has just called: one earlier in
// the order that an Update enables waits for the next frame, and the
// components further on still run however the list has changed.
TEST_F(LifecycleTest, AComponentEnabledBehindThePassUpdatesFromTheNextFrame) {
    struct Switcher : Component {
        Component* earlier = nullptr;
        Component* gone = nullptr;
        bool armed = false;
        void Update() override {
            if (!std::exchange(armed, false))
                return;
            earlier->SetEnabled(true);
            gone->SetEnabled(false);
            gameObject().GetScene().Destroy(&gameObject());
        }
    };
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    auto* b = GameObject::Create("b")->AddComponent<Recorder>("b");
    auto* switcher = GameObject::Create("switch")->AddComponent<Switcher>();
    GameObject::Create("c")->AddComponent<Recorder>("c");
    switcher->earlier = a;
    switcher->gone = b;
    // Everything starts here with the switch unarmed, so no Start entry mixes into the lists
    // below.
    Step();
    a->SetEnabled(false);
    calls.clear();
    switcher->armed = true;
    Step();
    // With a disabled, the pass opens with b. The switch then enables a, disables b and destroys
    // itself, and c still gets its turn. a gets OnEnable but no Update, as its place lies behind
    // the pass.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"b.Update", "a.OnEnable", "b.OnDisable", "c.Update"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "c.Update"}));
}

TEST_F(LifecycleTest, FailingUpdateIsLoggedAndTheOthersStillRun) {
    struct Broken : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("b")->AddComponent<Broken>();
    GameObject::Create("ok")->AddComponent<Recorder>("ok");
    // Broken was created first, so each frame reaches ok only after the throw; two updates show
    // that the pass went on both times.
    Step(2);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ok.Update"), 2);
}

TEST_F(LifecycleTest, FocusReachesAwakeComponentsOfActiveObjectsOnly) {
    GameObject::Create("on")->AddComponent<Recorder>("on");
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    off->AddComponent<Recorder>("off");
    calls.clear();
    Eng().NotifyFocus(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"on.Blur"}));
}

TEST_F(LifecycleTest, FindByNameAndPathSeesActiveObjectsOnly) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", &root->transform());
    GameObject::Create("Leaf", &mid->transform());
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf")->Name(), "Leaf");
    EXPECT_EQ(GameObject::Find("Leaf")->Name(), "Leaf");
    EXPECT_EQ(root->transform().Find("Mid/Leaf")->gameObject().Name(), "Leaf");
    // Leaf's own flag is untouched; the global search skips it because its parent is inactive.
    mid->SetActive(false);
    EXPECT_EQ(GameObject::Find("Leaf"), nullptr);
    EXPECT_NE(root->transform().Find("Mid/Leaf"), nullptr) << "Transform.Find includes inactive";
    EXPECT_EQ(root->transform().Find("Mid/Nope"), nullptr);
}

TEST_F(LifecycleTest, SteadyFramesKeepTheObjectCount) {
    for (int i = 0; i < 10; ++i)
        GameObject::Create("o")->AddComponent<Recorder>();
    // Taken before the first Step, so the frame that starts the components must also leave the
    // count unchanged.
    const auto live = Object::LiveCount();
    Step(100);
    EXPECT_EQ(Object::LiveCount(), live);
}

}  // namespace
}  // namespace engine
