/*
 * Loads two templates from the test data and checks that the fields in them reach the live render,
 * physics and animation components. LoadLive turns a template path into a live copy, since a
 * template itself is not drawn, and Get then fetches a component from a named child.
 * "Render/Island" holds good values and "Render/BadFields" bad ones, which must be logged and
 * replaced by defaults. The expected numbers mirror those data files, so the two have to change
 * together.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class EngineComponentsTest : public testing_support::EngineTest {
  protected:
    // Template paths such as "Render/Island" are looked up below this directory.
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    // Returns null if the template cannot be loaded. Each successful call makes another live copy
    // in the scene, which matters to tests that count objects or cast rays.
    GameObject* LoadLive(const char* path) {
        GameObject* t = Eng().GetResources().LoadTemplate(path);
        return t ? Instantiate(*t) : nullptr;
    }
    // Returns null both for a missing child and for a child without that component. The root
    // itself must not be null.
    template <class T>
    static T* Get(GameObject* root, const char* child) {
        Transform* t = root->transform().Find(child);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }
};

TEST_F(EngineComponentsTest, ATemplateDescribesEveryRenderComponent) {
    GameObject* island = LoadLive("Render/Island");
    ASSERT_NE(island, nullptr);
    // Only errors are ruled out. This template does log a warning, because it names the mesh
    // "Art/PalmTree", which is not registered yet.
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);

    auto* cam = Get<Camera>(island, "Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 35.f);
    EXPECT_FLOAT_EQ(cam->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 300.f);
    EXPECT_EQ(cam->backgroundColor, (Color{0.2f, 0.6f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(cam->depth, -1.f);
    EXPECT_EQ(cam->cullingMask, 255u);
    EXPECT_EQ(Camera::Main(), cam);

    auto* light = Get<Light>(island, "Directional Light");
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 1.2f);
    EXPECT_FLOAT_EQ(light->Radiance().r, 1.2f);
    EXPECT_EQ(RenderWorld::Current()->Lights().size(), 1u);

    auto* tile = Get<MeshRenderer>(island, "Tile");
    ASSERT_NE(tile, nullptr);
    ASSERT_NE(tile->mesh, nullptr);
    EXPECT_NEAR(tile->mesh->bounds.Size().y, 0.4f, 1e-6f);
    // 36 corners at three a triangle are 12 triangles, two for each of a box's six sides.
    EXPECT_EQ(tile->mesh->VertexCount(), 36u);  // faceted: three corners a triangle
    ASSERT_NE(tile->material, nullptr);
    EXPECT_EQ(tile->material->color, (Color{0.9f, 0.8f, 0.5f, 1}));
    // The material is opaque, so the half alpha comes from the renderer itself and leaves the
    // material's own colour as it was.
    EXPECT_EQ(tile->FinalColor(), (Color{0.9f, 0.8f, 0.5f, 0.5f}));
    EXPECT_NEAR(tile->WorldBounds().center.x, -12.f, 1e-5f);
    // The same primitive is built once and shared.
    EXPECT_EQ(Get<MeshRenderer>(island, "Tile2")->mesh, tile->mesh);
    // Sharing stops at the mesh: the two tiles have different material colours.
    EXPECT_EQ(Get<MeshRenderer>(island, "Tile2")->material->color, (Color{0, 1, 0, 1}));

    auto* rock = Get<MeshRenderer>(island, "Rock");
    ASSERT_NE(rock->mesh, nullptr);
    EXPECT_EQ(rock->mesh->TriangleCount(), 4u);
    EXPECT_EQ(rock->mesh->name, "Render/Rock");
    EXPECT_EQ(rock->material->color, (Color{0.5f, 0.5f, 0.5f, 1}));

    auto* fire = Get<ParticleSystem>(island, "Fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->playOnAwake);
    // The copy is active, so it is the cleared playOnAwake that keeps the system from starting.
    EXPECT_FALSE(fire->IsPlaying());
    const ParticleEmission& e = fire->emission;
    EXPECT_FLOAT_EQ(e.duration, 2.f);
    EXPECT_FALSE(e.looping);
    EXPECT_FLOAT_EQ(e.startLifetime.min, 0.5f);
    EXPECT_FLOAT_EQ(e.startLifetime.max, 1.5f);
    EXPECT_FLOAT_EQ(e.startSpeed.max, 2.f);
    EXPECT_EQ(e.maxParticles, 200);
    EXPECT_FLOAT_EQ(e.sizeEnd, 0.f);
    EXPECT_FLOAT_EQ(e.colorEnd.a, 0.f);
    EXPECT_EQ(e.shape, ParticleShape::Sphere);
    EXPECT_EQ(e.simulationSpace, ParticleSpace::World);
    ASSERT_EQ(e.bursts.size(), 1u);
    EXPECT_EQ(e.bursts[0].count, 12);
    EXPECT_EQ(fire->seed, 7u);

    auto* anim = Get<Animator>(island, "Worker");
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->controller, nullptr);
    EXPECT_TRUE(anim->keepStateOnDisable);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Sleep"));
    EXPECT_TRUE(anim->GetBool("OnLand"));

    auto* pop = Get<TextMesh>(island, "Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->text, "+45");
    EXPECT_EQ(pop->anchor, TextAnchor::MiddleCenter);
    EXPECT_EQ(pop->alignment, TextAlignment::Center);
    EXPECT_NEAR(pop->LineHeight(), 0.8f, 1e-6f);
    // The pivot is a fraction of the text's extent, so the middle centre is one half on both axes.
    EXPECT_EQ(pop->AnchorPivot(), glm::vec2(0.5f, 0.5f));
}

TEST_F(EngineComponentsTest, ATemplateDescribesColliders) {
    GameObject* island = LoadLive("Render/Island");
    auto* box = Get<BoxCollider>(island, "Tile");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), glm::vec3(3, 0.4f, 3));
    EXPECT_EQ(box->Center(), glm::vec3(0, 0.1f, 0));
    auto* sphere = Get<SphereCollider>(island, "Rock");
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.75f);
    EXPECT_TRUE(sphere->isTrigger);
    auto* capsule = Get<CapsuleCollider>(island, "Fish");
    EXPECT_FLOAT_EQ(capsule->Height(), 1.f);
    EXPECT_EQ(capsule->GetDirection(), CapsuleCollider::Direction::Z);

    RaycastHit hit;
    // The ray starts above the tile and points straight down, so it meets the top of the tile's
    // box collider.
    ASSERT_TRUE(Physics::Raycast({-12, 10, -11}, {0, -1, 0}, hit));
    EXPECT_TRUE(hit.gameObject()->CompareTag("Land"));
    // The top is the tile's height of -0.7, plus the collider's centre offset of 0.1, plus half
    // its height of 0.4, which makes -0.4.
    EXPECT_NEAR(hit.point.y, -0.7f + 0.1f + 0.2f, 1e-4f);
}

TEST_F(EngineComponentsTest, AMeshBuiltInCodeMayBeRegisteredAfterTheTemplateNamedIt) {
    GameObject* island = LoadLive("Render/Island");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "mesh \"Art/PalmTree\""));
    auto* tree = Get<MeshRenderer>(island, "Tree");
    // An unknown mesh name costs a warning but not the component: the renderer exists, keeps the
    // name and has no mesh. GetMesh looks the name up again when asked, so the registration below
    // is enough, with no reload or step.
    EXPECT_EQ(tree->GetMesh(), nullptr);
    auto palm = std::make_shared<const Mesh>(Mesh::Cone());
    RenderWorld::Current()->RegisterMesh("Art/PalmTree", palm);
    EXPECT_EQ(tree->GetMesh(), palm.get());
}

TEST_F(EngineComponentsTest, BadFieldsAreLoggedAndLeaveTheDefaults) {
    GameObject* bad = LoadLive("Render/BadFields");
    ASSERT_NE(bad, nullptr);
    // These are fragments of the expected messages, so rewording a warning in the loader means
    // changing it here too. A bad field does not end the load: all of them come from a single pass
    // over one template.
    const char* warnings[] = {
        "field \"fieldOfView\" should be a number",
        "field \"clearFlags\" should be one of \"SolidColor\", \"Depth\", \"Nothing\"",
        "clip planes",
        "field \"lightType\" should be one of \"Directional\"",
        "unknown primitive \"Torus\"",
        "\"material\" should be a path",
        "field \"shape\" should be one of",
        "field \"startLifetime\" should be a number or [min, max]",
        "\"colorOverLifetime\" should be",
        "transition \"Idle\" -> \"Nowhere\": unknown state",
        "field \"updateMode\" should be one of",
        "field \"anchor\" should be one of",
        "field \"direction\" should be 0, 1, 2",
        "radius of the collider on \"Pill\" is negative",
    };
    for (const char* w : warnings)
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, w)) << w;
    // A mesh file that exists but cannot be used is an error, while a material that cannot be
    // found is only a warning.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "mesh \"Render/Broken\" is broken"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "material \"Render/NoSuchMaterial\" not found"));

    // From here on, the rejected fields are seen to hold their defaults, such as a field of view
    // of 60 or the cone shape. Rejected meshes and materials are left null.
    EXPECT_FLOAT_EQ(Get<Camera>(bad, "Cam")->fieldOfView, 60.f);
    EXPECT_EQ(Get<Camera>(bad, "Cam")->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_FLOAT_EQ(Get<Light>(bad, "Lamp")->intensity, 1.f);
    EXPECT_EQ(Get<MeshRenderer>(bad, "Shape")->mesh, nullptr);
    EXPECT_EQ(Get<MeshRenderer>(bad, "Broken mesh")->mesh, nullptr);
    EXPECT_EQ(Get<MeshRenderer>(bad, "Missing")->material, nullptr);
    EXPECT_EQ(Get<ParticleSystem>(bad, "Smoke")->emission.shape, ParticleShape::Cone);
    auto* anim = Get<Animator>(bad, "Anim");
    ASSERT_NE(anim->controller, nullptr);  // what was usable is kept
    // The transition to the unknown state is reported, yet the state it starts from still works.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(Get<CapsuleCollider>(bad, "Pill")->GetDirection(), CapsuleCollider::Direction::Y);

    // A file that failed is not read again on every use.
    const auto errors = Log::Count(LogLevel::Error);
    // Only the error count is compared, so this says nothing about warnings logged again by the
    // second copy.
    LoadLive("Render/BadFields");
    EXPECT_EQ(Log::Count(LogLevel::Error), errors);
}

TEST_F(EngineComponentsTest, InstantiatedCopiesAreDrawnAndHitIndependently) {
    GameObject* t = Eng().GetResources().LoadTemplate("Render/Island");
    const auto renderers = RenderWorld::Current()->MeshRenderers().size();
    EXPECT_EQ(renderers, 0u);  // a template is never drawn
    GameObject* a = Instantiate(*t);
    GameObject* b = Instantiate(*t);
    // Each copy brings four mesh renderers: Tile, Tile2, Rock and Tree.
    EXPECT_EQ(RenderWorld::Current()->MeshRenderers().size(), 8u);
    b->SetActive(false);
    // Deactivating a copy takes its renderers off the list at once, without a step.
    EXPECT_EQ(RenderWorld::Current()->MeshRenderers().size(), 4u);
    GetScene().Destroy(a);
    // The step lets the destruction finish before the lists are read. The other copy still exists
    // but is inactive, so its renderers and camera are not listed and there is no main camera.
    Step();
    EXPECT_TRUE(RenderWorld::Current()->MeshRenderers().empty());
    EXPECT_TRUE(RenderWorld::Current()->Cameras().empty());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace engine
