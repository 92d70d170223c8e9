/*
 * Checks helpers that fit the view to the screen, small decorations that move by themselves, and
 * callbacks tied to animator states. The fitting tests set a screen size or device model, build a
 * canvas or camera rig, let it start and compare the result with the formula. The callback tests
 * drive a small animator and count how often the watches held by AnimatorPlayCall fire. Screen
 * size and device model are global, so they have to be set before the objects that read them
 * start, and put back afterwards.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "UiWidgetFixture.h"
#include "core/Send.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/util/AnimatorPlayCall.h"
#include "ui/util/CameraFit.h"
#include "ui/util/IpadFit.h"
#include "ui/util/ScaleProxy.h"

namespace island::widget_test {
namespace {

class ScreenFitTest : public WidgetTest {
  protected:
    // Screen size and device model are static and outlive a test; left changed, they would alter
    // the layout of the tests that follow.
    void TearDown() override {
        engine::Screen::SetSize(750, 1334);
        Camera3DScale::deviceModel.clear();
        WidgetTest::TearDown();
    }
};

// ---- decorations ----

TEST_F(ScreenFitTest, APulseTurnsAtItsLimitsOneStepLate) {
    auto* go = engine::GameObject::Create("badge");
    auto* pulse = go->AddComponent<ScaleProxy>();
    pulse->minScale = 0.9f;
    pulse->maxScale = 1.1f;
    pulse->speed = 0.6f;  // 0.01 a frame
    float lowest = 1.f, highest = 1.f;
    // One full swing covers 0.4 in steps of 0.01, or 40 frames, so 120 frames show about three
    // swings.
    for (int frame = 0; frame < 120; ++frame) {
        Step(1);
        lowest = std::min(lowest, go->transform().LocalScale().x);
        highest = std::max(highest, go->transform().LocalScale().x);
        EXPECT_EQ(go->transform().LocalScale(), glm::vec3(pulse->timer));
    }
    // The pulse turns only after it has reached a limit, so it may overshoot by one step of 0.01;
    // the tolerance is that step and a little more.
    EXPECT_NEAR(highest, 1.1f, 0.011f);
    EXPECT_NEAR(lowest, 0.9f, 0.011f);
    EXPECT_GE(highest, 1.1f - 1e-4f);
}

TEST_F(ScreenFitTest, ASpinTurnsAboutItsOwnAxesAndAnUprightObjectIgnoresItsParents) {
    auto* parent = engine::GameObject::Create("rig");
    // A turned parent shows whether the spin is about the object's own axes and whether the label
    // really undoes its parents' rotation.
    parent->transform().SetEulerAngles({0, 45, 30});
    auto* spinner = engine::GameObject::Create("sun", &parent->transform());
    spinner->AddComponent<RotateSelfProxy>();
    const glm::quat before = spinner->transform().LocalRotation();
    Seconds(1.0);
    // Undoing the old rotation first leaves the turn alone, in the spinner's own axes: 80 degrees
    // in one second about negative z.
    const glm::quat turn = glm::inverse(before) * spinner->transform().LocalRotation();
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 80.f, 0.5f);
    EXPECT_NEAR(glm::axis(turn).z, -1.f, 1e-3f);

    auto* label = engine::GameObject::Create("label", &parent->transform());
    auto* upright = label->AddComponent<PositionProxy>();
    // A quaternion and its negative are the same rotation, so the absolute dot product with the
    // identity is 1 when the label stands upright in the world.
    EXPECT_NEAR(std::abs(glm::dot(label->transform().Rotation(), glm::quat(1, 0, 0, 0))), 1.f,
                1e-5f);
    parent->transform().SetEulerAngles({10, 0, 0});
    // The parent was turned after the label had been set upright, so it has to be adjusted again.
    upright->Adjust();
    EXPECT_NEAR(std::abs(glm::dot(label->transform().Rotation(), glm::quat(1, 0, 0, 0))), 1.f,
                1e-5f);
}

// ---- screen fitting ----

TEST_F(ScreenFitTest, WideScreensScaleTheUiToTheirHeight) {
    struct Case {
        int w, h;
        float match;
    };
    // A match of 1 scales by height and 0 by width. 1536 by 2048 has a ratio of 0.75, clearly
    // wider than the 0.56 of the other two.
    for (const Case c : {Case{1536, 2048, 1.f}, Case{1080, 1920, 0.f}, Case{750, 1334, 0.f}}) {
        engine::Screen::SetSize(c.w, c.h);
        auto* root = engine::GameObject::Create("root");
        // Inactive until both components exist, so that IpadFit finds the scaler when it wakes.
        root->SetActive(false);
        auto* canvas = engine::GameObject::Create("canvas", &root->transform());
        auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
        root->AddComponent<IpadFit>();
        root->SetActive(true);
        EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight(), c.match) << c.w << "x" << c.h;
    }
}

// A camera rig: the rig at height 10, its camera below it.
struct Rig {
    engine::GameObject* rig;
    engine::Camera* camera;
    Camera3DScale* fit;
};

// The fit's fields are filled in after the component is added and take effect when it starts on
// the next step. Callers therefore set the screen or device first and call Step(1) before they
// read results.
Rig MakeRig(bool orthographic) {
    auto* rig = engine::GameObject::Create("CameraRig");
    rig->transform().SetPosition({3, 10, -4});
    auto* cam = engine::GameObject::Create("Main Camera", &rig->transform());
    Rig r{rig, cam->AddComponent<engine::Camera>(), cam->AddComponent<Camera3DScale>()};
    r.fit->isOrthographic = orthographic;
    r.fit->initFieldOfView = 40.f;
    r.fit->initOrthographicSize = 8.f;
    r.fit->heightFactor = 0.5f;
    return r;
}

TEST_F(ScreenFitTest, TheCameraKeepsItsViewOnTheDesignScreenAndWidensOnOthers) {
    Rig same = MakeRig(false);
    Step(1);  // start
    EXPECT_FLOAT_EQ(same.camera->fieldOfView, 40.f);
    EXPECT_FLOAT_EQ(same.rig->transform().Position().y, 10.f);

    engine::Screen::SetSize(750, 1624);  // a taller phone
    Rig tall = MakeRig(false);
    Rig flat = MakeRig(true);
    Step(1);
    // Width over height is 0.562 for the design and 0.462 for this screen, a factor of 1.217. The
    // field of view grows from 40 to about 48.7, the orthographic size from 8 to about 9.74, and
    // the rig rises from 10 to about 12.79, including the height factor's share.
    const float design = 750.f / 1334.f, screen = 750.f / 1624.f;
    EXPECT_FLOAT_EQ(tall.camera->fieldOfView, 40.f * design / screen);
    EXPECT_FLOAT_EQ(tall.rig->transform().Position().y,
                    10.f * design / screen * (1.f - 0.5f * (screen - design)));
    EXPECT_FLOAT_EQ(tall.rig->transform().Position().x, 3.f);
    EXPECT_FLOAT_EQ(flat.camera->orthographicSize, 8.f * design / screen);
    EXPECT_FLOAT_EQ(flat.rig->transform().Position().y, 10.f) << "an orthographic rig stays";
}

TEST_F(ScreenFitTest, TabletsPutTheRigAtItsFixedHeight) {
    // Leading spaces and letter case do not matter, and an empty model is not a tablet.
    EXPECT_TRUE(Camera3DScale::IsIpadModel("  iPad7,3"));
    EXPECT_TRUE(Camera3DScale::IsIpadModel("IPAD"));
    EXPECT_FALSE(Camera3DScale::IsIpadModel("iPhone12,1"));
    EXPECT_FALSE(Camera3DScale::IsIpadModel(""));
    Camera3DScale::deviceModel = "iPad13,4";
    Rig rig = MakeRig(false);
    Step(1);
    // The screen still has the design ratio, which alone would leave the rig at 10, so this height
    // comes from the device model.
    EXPECT_FLOAT_EQ(rig.rig->transform().Position().y, 12.7f);
}

TEST_F(ScreenFitTest, TheRigResetsItsPositionAndStepsItsSizeOnMessages) {
    auto* rig = engine::GameObject::Create("CameraRig");
    rig->transform().SetPosition({1, 2, 3});
    auto* cam = engine::GameObject::Create("Main Camera", &rig->transform())
                    ->AddComponent<engine::Camera>();
    cam->orthographicSize = 5.f;
    // The proxy remembers where the rig stands at this moment, so the position to return to must
    // be set before it is added.
    rig->AddComponent<CameraFitProxy>();
    rig->transform().SetPosition({9, 9, 9});
    Send::SendMsg(SendType::ResetCameraPosition);
    EXPECT_EQ(rig->transform().Position(), glm::vec3(1, 2, 3));

    // True adds 0.5 and false takes 0.5 away: 5 becomes 5.5, then 5 and 4.5 after the two calls
    // below.
    Send::SendWith(SendType::CameraSizeChange, true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 5.5f);
    Send::SendWith(SendType::CameraSizeChange, false);
    Send::SendWith(SendType::CameraSizeChange, false);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
    Send::SendWith(SendType::CameraSizeChange, 3);  // not a bool: ignored
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f);
    rig->SetActive(false);
    Send::SendWith(SendType::CameraSizeChange, true);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 4.5f) << "an inactive rig changes nothing";

    GetScene().Destroy(rig);
    // Lets the destruction take effect, so that the message below finds the rig gone and must not
    // reach it.
    Step(1);
    Send::SendMsg(SendType::ResetCameraPosition);  // nobody listens any more
}

// ---- animator callbacks ----

class AnimatorCallbackTest : public WidgetTest {
  protected:
    void SetUp() override {
        WidgetTest::SetUp();
        std::vector<std::string> warnings;
        // Idle goes to Wave by a trigger and comes back by itself when the one-second clip has
        // ended. Swim lasts as long as its bool is set. This gives the tests one state that ends
        // alone and one that must be ended.
        auto c = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
          "parameters": [{"name": "Wave", "type": "Trigger"}, {"name": "Swim", "type": "Bool"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "length": 1}, {"name": "Wave", "length": 1, "loop": false},
                     {"name": "Swim", "length": 1}],
          "transitions": [
            {"from": "Idle", "to": "Wave", "duration": 0.1, "conditions": [{"parameter": "Wave", "mode": "If"}]},
            {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1},
            {"from": "Idle", "to": "Swim", "duration": 0.1, "conditions": [{"parameter": "Swim", "mode": "If"}]},
            {"from": "Swim", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Swim", "mode": "IfNot"}]}
          ]
        })"),
                                                      warnings);
        ASSERT_TRUE(c) << warnings.front();
        auto* go = engine::GameObject::Create("worker");
        anim = go->AddComponent<engine::Animator>();
        anim->controller = std::make_shared<const engine::AnimatorController>(std::move(*c));
    }
    engine::Animator* anim = nullptr;
};

TEST_F(AnimatorCallbackTest, ATriggeredStateCallsBackOnceItHasBeenLeft) {
    int calls = 0;
    AnimatorExtension::SetTrigger(anim, "Wave", [&calls] { ++calls; });
    EXPECT_EQ(AnimatorPlayCall::I()->Pools.size(), 1u);
    // The wave lasts one second and then blends out over 0.1 s, so it is still playing at 0.6 s
    // and has been left by 1.4 s.
    Seconds(0.6);
    EXPECT_EQ(calls, 0) << "still waving";
    Seconds(0.8);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(AnimatorPlayCall::I()->Pools.empty());
    // Long enough for a second call to show if the watch had not been removed.
    Seconds(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AnimatorCallbackTest, APlayedStateCallsBackWhenItIsLeftAndABoolWhenItsStateIs) {
    std::vector<std::string> calls;
    AnimatorExtension::Play(anim, "Wave", [&calls] { calls.push_back("wave over"); });
    Seconds(1.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"wave over"}));

    AnimatorExtension::SetBool(anim, "Swim", true, [&calls] { calls.push_back("swim over"); });
    Seconds(2.0);
    EXPECT_EQ(calls.size(), 1u) << "swimming goes on";
    // Set on the animator itself, so no new watch is added; the one from before must notice that
    // Swim is left, for which 0.3 s covers the blend of 0.1 s.
    anim->SetBool("Swim", false);
    Seconds(0.3);
    EXPECT_EQ(calls.back(), "swim over");
}

TEST_F(AnimatorCallbackTest, WatchesWithoutActionOrAnimatorAreDropped) {
    AnimatorPlayCall* calls = AnimatorPlayCall::I();
    EXPECT_EQ(AnimatorPlayCall::I(), calls) << "one for the run";
    // An empty function has nobody to tell, so no watch is stored.
    AnimatorExtension::OnOver(anim, true, {});
    EXPECT_TRUE(calls->Pools.empty());
    int called = 0;
    AnimatorExtension::OnOver(anim, true, [&called] { ++called; });
    // The watch outlives its animator here and has to be dropped without calling back.
    GetScene().Destroy(&anim->gameObject());
    Seconds(0.1);
    EXPECT_TRUE(calls->Pools.empty());
    EXPECT_EQ(called, 0);
}

TEST_F(AnimatorCallbackTest, ACallbackMayWatchAgain) {
    int rounds = 0;
    // A std::function, because the lambda must refer to itself to start the next round. It is
    // captured by reference and has to live until the last callback has run.
    std::function<void()> again = [&] {
        if (++rounds < 3)
            AnimatorExtension::Play(anim, "Wave", again);
    };
    // Each callback adds a watch while the finished one is being handled, which the list must
    // withstand. The counter reaches 3 in the third callback, and that one starts nothing more.
    AnimatorExtension::Play(anim, "Wave", again);
    Seconds(5.0);
    EXPECT_EQ(rounds, 3);
}

}  // namespace
}  // namespace island::widget_test
