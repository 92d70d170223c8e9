/*
 * Checks which mesh RenderWorld::MeshFor gives for a renderer. The pose of the animator's current
 * state, added to the mesh name, selects a registered form, so "Art/Worker0" in pose "walk" shows
 * "Art/Worker0/walk"; where no form fits, the plain mesh is shown. The fixture registers a plain
 * mesh with two forms and puts an Animator and a MeshRenderer on one object, and the tests then
 * change the state or the registry and ask again. The last tests register a function in place of a
 * mesh, which runs when the mesh is first needed.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

// Sleep is the default state, so it is what a fresh animator shows. Wave has a pose for which the
// fixture registers no form, and Still has no pose at all; these are the two ways to fall back to
// the plain mesh. Each state lasts 1 s, so loops and seconds are the same number.
constexpr const char* kPoses = R"({
  "defaultState": "Sleep",
  "states": [
    {"name": "Sleep", "pose": "sleep", "length": 1},
    {"name": "Walk", "pose": "walk", "length": 1},
    {"name": "Wave", "pose": "wave", "length": 1},
    {"name": "Still", "length": 1}
  ]
})";

// The parsed controller is moved into a shared const object, the form in which the animator takes
// it. The result is dereferenced unchecked, so kPoses has to stay valid; warnings are collected
// but not looked at.
AnimatorControllerPtr PoseController() {
    std::vector<std::string> warnings;
    auto c = AnimatorController::FromJson(nlohmann::json::parse(kPoses), warnings);
    return std::make_shared<const AnimatorController>(std::move(*c));
}

// Each call builds a new box, so meshes with the same geometry still differ by address. The tests
// compare those addresses to tell which form was chosen.
MeshPtr Named(const char* name) {
    auto m = std::make_shared<Mesh>(Mesh::Box());
    m->name = name;
    return m;
}

class MeshForTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        world = Eng().GetSystem<RenderWorld>();
        world->RegisterMesh("Art/Worker0", plain);
        world->RegisterMesh("Art/Worker0/sleep", sleep);
        world->RegisterMesh("Art/Worker0/walk", walk);
        model = GameObject::Create("model");
        anim = model->AddComponent<Animator>();
        anim->controller = PoseController();
        renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = world->FindMesh("Art/Worker0");
    }

    RenderWorld* world = nullptr;
    // These are built before SetUp runs, which registers them. Holding them here lets the tests
    // compare results with the very objects that were registered.
    MeshPtr plain = Named("Art/Worker0");
    MeshPtr sleep = Named("Art/Worker0/sleep");
    MeshPtr walk = Named("Art/Worker0/walk");
    GameObject* model = nullptr;
    Animator* anim = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(MeshForTest, TheCurrentStatesPosePicksItsRegisteredForm) {
    EXPECT_EQ(world->MeshFor(*renderer).get(), sleep.get());
    // Play takes effect on the next lookup, with no step in between.
    anim->Play("Walk");
    EXPECT_EQ(world->MeshFor(*renderer).get(), walk.get());
}

TEST_F(MeshForTest, APoseWithoutAFormOrAStateWithoutAPoseDrawsThePlainMesh) {
    anim->Play("Wave");
    EXPECT_EQ(world->MeshFor(*renderer).get(), plain.get());
    anim->Play("Still");
    EXPECT_EQ(world->MeshFor(*renderer).get(), plain.get());
}

TEST_F(MeshForTest, WithoutAWorkingAnimatorThePlainMeshIsDrawn) {
    anim->SetEnabled(false);
    EXPECT_EQ(world->MeshFor(*renderer).get(), plain.get());
    // The animator is enabled again so that the missing controller is the only reason left for
    // falling back to the plain mesh.
    anim->SetEnabled(true);
    anim->controller = nullptr;
    EXPECT_EQ(world->MeshFor(*renderer).get(), plain.get());

    GameObject* statue = GameObject::Create("statue");
    auto* still = statue->AddComponent<MeshRenderer>();
    still->mesh = plain;
    EXPECT_EQ(world->MeshFor(*still).get(), plain.get());
}

TEST_F(MeshForTest, AnAnimatorOnAnAncestorPosesTheRenderersBelowIt) {
    // The child has no Animator of its own, so the lookup has to go up through its parents to find
    // the one on the model.
    GameObject* body = GameObject::Create("body", &model->transform());
    auto* child = body->AddComponent<MeshRenderer>();
    child->mesh = plain;
    anim->Play("Walk");
    EXPECT_EQ(world->MeshFor(*child).get(), walk.get());
}

TEST_F(MeshForTest, ACrossFadeSwitchesToTheNextPoseHalfWay) {
    anim->CrossFadeInFixedTime("Walk", 1.f);
    // 20 frames are 0.33 s of the 1 s fade and 40 are 0.67 s, one on each side of the halfway
    // point. The transition is asserted both times, because a fade that had already ended would
    // show the new pose anyway.
    Step(20);  // a third of the way
    ASSERT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(world->MeshFor(*renderer).get(), sleep.get());
    Step(20);  // two thirds
    ASSERT_TRUE(anim->IsInTransition(0));
    EXPECT_EQ(world->MeshFor(*renderer).get(), walk.get());
}

TEST_F(MeshForTest, FramesOfAPoseTakeTurnsOverEachLoopOfTheState) {
    // The form without a number is the first frame, and numbered ones follow from 1 until a number
    // is missing, which makes three here. The fraction of the loop times three, rounded down,
    // picks the frame: 0.34 gives 1.02, so frame 1; 0.7 gives 2.1, so frame 2; 2.5 leaves 0.5, so
    // frame 1. Were "walk/4" counted as a fourth, 0.3 would give 1.2 and already show the stride.
    MeshPtr stride = Named("Art/Worker0/walk/1");
    MeshPtr third = Named("Art/Worker0/walk/2");
    world->RegisterMesh("Art/Worker0/walk/1", stride);
    world->RegisterMesh("Art/Worker0/walk/2", third);
    world->RegisterMesh("Art/Worker0/walk/4", Named("Art/Worker0/walk/4"));  // after a gap: not one
    const struct {
        float time;
        const Mesh* shown;
    } cases[] = {{0.f, walk.get()},     {0.3f, walk.get()},  {0.34f, stride.get()},
                 {0.66f, stride.get()}, {0.7f, third.get()}, {0.99f, third.get()},
                 {1.1f, walk.get()},    {2.5f, stride.get()}};
    for (const auto& c : cases) {
        anim->Play("Walk", 0, c.time);
        EXPECT_EQ(world->MeshFor(*renderer).get(), c.shown) << "at " << c.time;
    }
    anim->Play("Sleep", 0, 0.8f);  // one form only
    EXPECT_EQ(world->MeshFor(*renderer).get(), sleep.get());
}

TEST_F(MeshForTest, MeshesWithoutFormsAndRenderersWithoutMeshes) {
    auto box = std::make_shared<const Mesh>(Mesh::Box());
    renderer->mesh = box;  // not registered at all
    EXPECT_EQ(world->MeshFor(*renderer).get(), box.get());

    world->RegisterMesh("Art/Rock", Named("Art/Rock"));
    renderer->mesh = world->FindMesh("Art/Rock");  // registered, no forms
    EXPECT_EQ(world->MeshFor(*renderer).get(), renderer->mesh.get());

    renderer->mesh = nullptr;
    EXPECT_EQ(world->MeshFor(*renderer).get(), nullptr);
}

TEST_F(MeshForTest, FormsRegisteredLaterAndLateNamedMeshesAreFound) {
    // This lookup has to come before the registration below. A set of forms remembered from it
    // would otherwise go on hiding the new one.
    EXPECT_EQ(world->MeshFor(*renderer).get(), sleep.get());
    MeshPtr wave = Named("Art/Worker0/wave");
    world->RegisterMesh("Art/Worker0/wave", wave);
    anim->Play("Wave");
    EXPECT_EQ(world->MeshFor(*renderer).get(), wave.get());

    // A template naming a mesh before the game registered it.
    GameObject* late = GameObject::Create("late", &model->transform());
    auto* lateRenderer = late->AddComponent<MeshRenderer>();
    // Only the name is set, so there is nothing to draw until a mesh is registered under it. From
    // then on the name is resolved at lookup, and the Wave pose of the ancestor's animator applies
    // to it as well.
    lateRenderer->meshName = "Art/Worker1";
    EXPECT_EQ(world->MeshFor(*lateRenderer).get(), nullptr);
    MeshPtr other = Named("Art/Worker1");
    MeshPtr otherWave = Named("Art/Worker1/wave");
    world->RegisterMesh("Art/Worker1", other);
    world->RegisterMesh("Art/Worker1/wave", otherWave);
    EXPECT_EQ(world->MeshFor(*lateRenderer).get(), otherWave.get());
}

class MeshOnDemandTest : public testing_support::EngineTest {};

// Templates and their copies only name a mesh made on demand; the first
// renderer drawn makes it, once, and every renderer shares it.
TEST_F(MeshOnDemandTest, IsMadeOnceWhenARendererFirstNeedsIt) {
    RenderWorld* world = Eng().GetSystem<RenderWorld>();
    int made = 0;
    // The function counts its own runs. HasMesh must answer from the registration alone, since the
    // count is still 0 after it, after the template is built and after three frames with two
    // copies.
    world->RegisterMesh("Art/Lazy", [&]() -> MeshPtr {
        ++made;
        return Named("Art/Lazy");
    });
    EXPECT_TRUE(world->HasMesh("Art/Lazy"));
    EXPECT_FALSE(world->HasMesh("Art/Other"));
    const auto node = nlohmann::json::parse(
        R"({"name": "Prop", "components": [{"type": "MeshRenderer", "mesh": "Art/Lazy"}]})");
    GameObject* prop = Eng().GetResources().BuildTree(node, "prop.json", nullptr, true);
    ASSERT_NE(prop, nullptr);
    GameObject* a = Instantiate(*prop);
    GameObject* b = Instantiate(*prop);
    Step(3);
    EXPECT_EQ(made, 0) << "loading and copying the template made nothing";
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0u) << "a registered name is not unknown";

    const MeshPtr& drawn = world->MeshFor(*a->GetComponent<MeshRenderer>());
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->name, "Art/Lazy");
    // The second renderer and the direct lookup get the same object as the first, so the count
    // stays at 1.
    EXPECT_EQ(world->MeshFor(*b->GetComponent<MeshRenderer>()).get(), drawn.get());
    EXPECT_EQ(world->FindMesh("Art/Lazy").get(), drawn.get());
    EXPECT_EQ(made, 1);
}

// A maker that has nothing to give leaves the name without a mesh.
TEST_F(MeshOnDemandTest, AMakerThatGivesNothingLeavesTheNameWithoutAMesh) {
    RenderWorld* world = Eng().GetSystem<RenderWorld>();
    world->RegisterMesh("Art/Nothing", [] { return MeshPtr(); });
    EXPECT_EQ(world->FindMesh("Art/Nothing"), nullptr);
    GameObject* o = GameObject::Create("o");
    auto* r = o->AddComponent<MeshRenderer>();
    r->meshName = "Art/Nothing";
    EXPECT_EQ(world->MeshFor(*r), nullptr);
}

}  // namespace
}  // namespace engine
