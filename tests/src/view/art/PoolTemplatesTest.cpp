/*
 * Takes templates from the booted game's object pool and checks that they come out complete: the
 * right model mesh, colliders that catch or pass a tap, animator parameters, and particles that
 * run when they should. Each test takes its objects through Take, moves the game on with Step or
 * RunFor, and reads what is shown through the render world. SetUp has to boot the game before
 * that, as both the pool's templates and the world depend on it. Objects stay where they were
 * taken, so tests that cast rays give each one its own place.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "src/game/GameBootFixture.h"
#include "view/art/ArtLibrary.h"
#include "view/art/ArtModels.h"

namespace island::art {
namespace {

using engine::Animator;
using engine::AnimatorParameterType;
using engine::GameObject;
using engine::MeshRenderer;

// glm's constructor takes w first, so this is no rotation.
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

// Templates are taken as the game will take them, from the booted game's
// pool, far out at sea where nothing of the island is in the way.
class PoolTemplatesTest : public GameBootTest {
  protected:
    // The order matters: the base fixture first, then the boot, and only then the render world,
    // which is asked of the running game.
    void SetUp() override {
        GameBootTest::SetUp();
        Boot();
        world = game->GetSystem<engine::RenderWorld>();
        ASSERT_NE(world, nullptr);
        world->SetDrawn(true);  // the effects' particles are read, as a renderer would
    }
    // The path is the pool's folder and name the template in it. The result is null-checked by the
    // tests, so that a missing template fails by its name.
    GameObject* Take(const char* path, const std::string& name, glm::vec3 at = {200.f, -1.f, 0.f}) {
        return ObjectPool::Instance().Get(path, name, at, kIdentity);
    }
    // Gives null both for a null object and for a child that is not there, so a test needs to
    // check only the result.
    static GameObject* Child(GameObject* o, std::string_view name) {
        engine::Transform* t = o ? o->transform().Find(name) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    // The name of the mesh a renderer shows now (its pose's, under an animator).
    std::string Shown(MeshRenderer& r) {
        // Asks the world and not the renderer's own mesh, since an animator's pose can replace it.
        // Without a mesh the name is empty and fails a comparison with a model's name.
        const engine::MeshPtr& m = world->MeshFor(r);
        return m ? m->name : std::string();
    }
    engine::RenderWorld* world = nullptr;
};

// A template's name and whether a tap should find it.
struct Float {
    const char* name;
    bool tappable;  // a collider on the root
};

TEST_F(PoolTemplatesTest, EveryFloatHasItsModelAsItsFirstChildAndOnlyTheBoxCatchesTaps) {
    const Float floats[] = {{"Sand0", false}, {"Stone0", false}, {"Wood0", false},
                            {"Wood1", false}, {"Wood2", false},  {"Wood3", false},
                            {"Wood4", false}, {"Wood5", false},  {"DiamondBox", true}};
    // Counted before and compared at the end, so a warning logged while the templates are taken or
    // read fails the test without knowing its text.
    const std::size_t warnings = engine::Log::Count(engine::LogLevel::Warning);
    float x = 200.f;
    for (const Float& f : floats) {
        SCOPED_TRACE(f.name);
        // x grows by 10 before it is used, which puts the floats at 210, 220 and so on. The ray
        // cast further down uses the same x and meets only this float.
        GameObject* o = Take("Float", f.name, {x += 10.f, -1.f, 0.f});
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Name(), std::string(f.name) + "(Clone)");
        ASSERT_GT(o->transform().ChildCount(), 0u);
        // The model is found by its position among the children, not by name, so it has to stay
        // first in each template.
        GameObject& model = o->transform().GetChild(0)->gameObject();
        auto* renderer = model.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(Shown(*renderer), std::string("Art/Float_") + f.name);
        // About a worker's size at sea, as the waves show them.
        const engine::Bounds b =
            renderer->GetMesh()->bounds.Transformed(model.transform().LocalToWorldMatrix());
        // These bounds were carried into world space, so the template's scale counts along with
        // the mesh's own size.
        EXPECT_GT(b.Size().x, 0.35f);
        EXPECT_LT(b.Size().x, 1.2f);
        // A tap from above reaches the box's root, and passes any other float.
        engine::RaycastHit hit;
        const bool hitSomething = engine::Physics::Raycast({x, 30.f, 0.f}, {0.f, -1.f, 0.f}, hit);
        // A miss counts as not tappable, and hit is read only after a hit. A collider on a child
        // that reports the child itself would not pass for the box.
        EXPECT_EQ(hitSomething && hit.gameObject() == o, f.tappable);
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings);
}

TEST_F(PoolTemplatesTest, WorkersCarryTheirAnimatorOnModelAndAHiddenTrail) {
    for (const char* name : {"Worker0", "Worker1"}) {
        SCOPED_TRACE(name);
        GameObject* w = Take("Worker", name);
        ASSERT_NE(w, nullptr);
        GameObject* model = Child(w, "model");
        ASSERT_NE(model, nullptr);
        auto* anim = model->GetComponent<Animator>();
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->controller, nullptr);
        const struct {
            const char* name;
            AnimatorParameterType type;
        } parameters[] = {{"Walk", AnimatorParameterType::Bool},
                          {"OnLand", AnimatorParameterType::Bool},
                          {"MoveSpeed", AnimatorParameterType::Float}};
        for (const auto& p : parameters) {
            // Parameters are looked up by the hash of their name, and a negative index means there
            // is none. It is asserted because the next line indexes with it.
            const int i = anim->controller->FindParameter(Animator::StringToHash(p.name));
            ASSERT_GE(i, 0) << p.name;
            EXPECT_EQ(anim->controller->parameters[i].type, p.type) << p.name;
        }
        // The state right after being taken, before any game code sets a parameter: asleep, on
        // land and not walking.
        EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Sleep"));
        EXPECT_TRUE(anim->GetBool("OnLand"));
        EXPECT_FALSE(anim->GetBool("Walk"));
        GameObject* trail = Child(w, "trailing");
        ASSERT_NE(trail, nullptr);
        EXPECT_FALSE(trail->ActiveSelf()) << "shown only while the boost runs";
        ASSERT_NE(trail->GetComponent<engine::ParticleSystem>(), nullptr);
        // Activating the object is all that is done here; its particles have to start without a
        // call to Play.
        trail->SetActive(true);
        RunFor(0.5);
        EXPECT_GT(trail->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u)
            << "the trail shows as soon as it is shown";
    }
}

TEST_F(PoolTemplatesTest, TheSwimmingSplashWaitsToBePlayedAndThenSplashes) {
    GameObject* splash = Take("Worker", "swiming");
    ASSERT_NE(splash, nullptr);
    auto* ps = splash->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr) << "the worker plays and stops the system on the root";
    // Gives a system that starts by itself time to show: after half a second there must still be
    // no particles.
    RunFor(0.5);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    // Only the root is played; the child's drops have to start along with it.
    ps->Play();
    ASSERT_GT(splash->transform().ChildCount(), 0u);
    const auto* drops =
        splash->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
    ASSERT_NE(drops, nullptr);
    // The drops are thrown upwards, out of the water: the highest of them
    // over half a second.
    float highest = -1e9f;
    // Thirty steps make up the half second. The maximum is taken at each step because a drop may
    // have fallen back or died by the end.
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        for (const engine::Particle& p : drops->Particles())
            highest = std::max(highest, p.position.y);
    }
    EXPECT_GT(ps->ParticleCount(), 0u);
    EXPECT_GT(drops->ParticleCount(), 0u) << "played with the root";
    EXPECT_GT(highest, splash->transform().Position().y + 0.1f);
}

// Walking on land, swimming in the sea, asleep otherwise, whatever the ground.
TEST_F(PoolTemplatesTest, AWorkersPoseFollowsWalkAndOnLand) {
    // Walk decides between moving and sleeping, and OnLand only between the two ways of moving.
    // The last row repeats the first, so waking from sleep into a walk is covered as well.
    const struct {
        bool walk, onLand;
        const char* pose;
    } cases[] = {{true, true, "walk"},
                 {true, false, "swim"},
                 {false, true, "sleep"},
                 {false, false, "sleep"},
                 {true, true, "walk"}};
    for (const char* name : {"Worker0", "Worker1"}) {
        GameObject* w = Take("Worker", name);
        ASSERT_NE(w, nullptr);
        GameObject* model = Child(w, "model");
        auto* anim = model->GetComponent<Animator>();
        auto* renderer = model->GetComponent<MeshRenderer>();
        ASSERT_TRUE(anim && renderer);
        // Checked before a parameter is set, so it shows the pose a worker comes out of the pool
        // with.
        EXPECT_EQ(Shown(*renderer), std::string("Art/") + name + "/sleep");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + (c.walk ? " walking" : " resting") +
                         (c.onLand ? " on land" : " at sea"));
            anim->SetBool("Walk", c.walk);
            anim->SetBool("OnLand", c.onLand);
            // Lets the animator take up the new parameters and finish any change of state before
            // the mesh is read.
            RunFor(0.3);
            const std::string pose = std::string("Art/") + name + "/" + c.pose;
            // The pose itself or one of its later frames ("/walk/1").
            EXPECT_EQ(Shown(*renderer).rfind(pose, 0), 0u) << Shown(*renderer);
        }
    }
}

TEST_F(PoolTemplatesTest, MoveSpeedPacesTheStepsAndStrokes) {
    GameObject* w = Take("Worker", "Worker1");
    ASSERT_NE(w, nullptr);
    GameObject* model = Child(w, "model");
    auto* anim = model->GetComponent<Animator>();
    auto* renderer = model->GetComponent<MeshRenderer>();
    // Frame changes of the shown mesh over three seconds.
    auto changes = [&](bool onLand, float speed) {
        // Sets all three parameters on each call, so a run does not depend on what the one before
        // left behind.
        anim->SetBool("Walk", true);
        anim->SetBool("OnLand", onLand);
        anim->SetFloat("MoveSpeed", speed);
        // Lets the switch of pose and speed settle first, so that it is not counted as a step.
        RunFor(0.5);
        int n = 0;
        const engine::Mesh* last = world->MeshFor(*renderer).get();
        for (int i = 0; i < 180; ++i) {
            Step();
            const engine::Mesh* now = world->MeshFor(*renderer).get();
            // Frames are separate meshes, so comparing pointers is enough; the comparison adds 1
            // for each change.
            n += now != last;
            last = now;
        }
        return n;
    };
    for (bool onLand : {true, false}) {
        SCOPED_TRACE(onLand ? "walking" : "swimming");
        const int slow = changes(onLand, 1.f), fast = changes(onLand, 2.f);
        // Also gives the next check its weight: with no changes at either speed, 0 would count as
        // twice 0.
        EXPECT_GE(slow, 4);
        // Twice the speed has to give twice the changes, give or take 2 for where the cycle stood
        // at the start. A slow count of 6 accepts 10 to 14.
        EXPECT_NEAR(static_cast<float>(fast), 2.f * static_cast<float>(slow), 2.f);
    }
}

TEST_F(PoolTemplatesTest, FishAreTappableAndShowTheirKind) {
    const std::size_t warnings = engine::Log::Count(engine::LogLevel::Warning);
    float x = 200.f;
    for (const char* kind : {"chaetodon_collare", "longnose", "zanclus_cornutus", "zebrasoma"}) {
        SCOPED_TRACE(kind);
        // Spaced 10 apart like the floats, so the ray below meets one fish.
        GameObject* fish = Take("Fish", kind, {x += 10.f, -4.f, 0.f});
        ASSERT_NE(fish, nullptr);
        EXPECT_NE(fish->GetComponent<engine::Collider>(), nullptr);
        GameObject* model = Child(fish, "model");
        ASSERT_NE(model, nullptr);
        auto* renderer = model->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(Shown(*renderer), std::string("Art/Fish_") + kind);
        // The pick comes from the camera above: it finds the fish's root.
        engine::RaycastHit hit;
        // Asserted, because hit describes an object only when the ray struck one.
        ASSERT_TRUE(engine::Physics::Raycast({x, 30.f, 0.f}, {0.f, -1.f, 0.f}, hit));
        EXPECT_EQ(hit.gameObject(), fish);
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), warnings);
}

TEST_F(PoolTemplatesTest, TheMarkerBobsThroughEveryFrameOfItsArrowAndSpot) {
    // An empty path: this template is taken by its name alone.
    GameObject* tip = Take("", "BuildTip", {200.f, -0.56f, 0.f});
    ASSERT_NE(tip, nullptr);
    for (const char* part : {"Arrow", "Spot"}) {
        SCOPED_TRACE(part);
        GameObject* child = Child(tip, part);
        ASSERT_NE(child, nullptr);
        auto* renderer = child->GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        std::vector<std::string> seen;
        // At 60 steps a second, 80 steps are about 1.3 seconds, which has to cover a full bob. A
        // slower bob needs more steps here.
        for (int i = 0; i < 80; ++i) {
            Step();
            const std::string now = Shown(*renderer);
            if (std::find(seen.begin(), seen.end(), now) == seen.end())
                seen.push_back(now);
        }
        // seen keeps each name once, so this counts distinct frames. A skipped frame makes it too
        // small, and the plain model showing up between the frames makes it too large.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(kMarkerBobFrames));
    }
}

}  // namespace
}  // namespace island::art
