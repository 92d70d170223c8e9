#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;
const glm::vec3 kDown{0, -1, 0};

class PhysicsTest : public testing_support::EngineTest {
  protected:
    GameObject* Box(const char* name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.f)) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    GameObject* Ball(const char* name, glm::vec3 pos, float radius) {
        GameObject* o = GameObject::Create(name);
        o->transform().SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o;
    }
    static std::string NameOf(const RaycastHit& h) {
        return h.gameObject() ? h.gameObject()->Name() : "";
    }
};

TEST_F(PhysicsTest, RaycastGivesTheNearestHitWithItsPointNormalAndDistance) {
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5});
    Box("aside", {3, 0, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "near");
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    EXPECT_NEAR(hit.point.z, 4.5f, kEps);
    EXPECT_NEAR(hit.normal.z, -1.f, kEps);
    EXPECT_EQ(hit.transform(), &hit.gameObject()->transform());
    // The direction need not be of unit length.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 7}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
}

TEST_F(PhysicsTest, RaycastStopsAtMaxDistanceAndMissesEmptySpace) {
    Box("box", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.f));
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, AnUnlimitedRayReachesFarObjectsPrecisely) {
    Box("distant", {0, 0, 900});
    Box("other side", {0, 0, -900});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 899.5f, 0.01f);
}

TEST_F(PhysicsTest, ARayDoesNotHitTheColliderItStartsIn) {
    Box("around", {0, 0, 0}, {4, 4, 4});
    Box("ahead", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "ahead");
}

struct MaskCase {
    int layer;
    std::uint32_t mask;
    bool hit;
};

TEST_F(PhysicsTest, LayerMasksSelectObjectsByLayer) {
    const MaskCase cases[] = {
        {0, Physics::kDefaultRaycastLayers, true},
        {Physics::kIgnoreRaycastLayer, Physics::kDefaultRaycastLayers, false},
        {Physics::kIgnoreRaycastLayer, Physics::kAllLayers, true},
        {5, 1u << 5, true},
        {5, 1u << 4, false},
        {31, 1u << 31, true},
        {0, 0u, false},
        {40, Physics::kDefaultRaycastLayers, false},
        {40, Physics::kAllLayers, true},
    };
    GameObject* box = Box("box", {0, 0, 5});
    for (const MaskCase& c : cases) {
        box->SetLayer(c.layer);
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, c.mask), c.hit)
            << "layer " << c.layer << " mask " << std::hex << c.mask;
    }
}

TEST_F(PhysicsTest, TriggersAreHitUnlessTheQueryIgnoresThem) {
    Box("trigger", {0, 0, 3})->GetComponent<BoxCollider>()->isTrigger = true;
    Box("solid", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "trigger");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(NameOf(hit), "solid");
}

TEST_F(PhysicsTest, AMovedObjectIsHitWhereItIsNow) {
    GameObject* box = Box("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().SetPosition({0, 0, 8});  // moved between two queries of one frame
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.5f, kEps);
    box->transform().SetPosition({10, 0, 8});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(PhysicsTest, MovingTurningOrScalingAParentCarriesItsChildrensColliders) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = Box("child", {0, 0, 0});
    child->transform().SetParent(&parent->transform());
    child->transform().SetLocalPosition({0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);

    parent->transform().SetLocalScale({1, 1, 2});  // the child now sits at z 10, two deep
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.f, kEps);

    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetEulerAngles({0, 90, 0});  // +Z turns to +X
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, kEps);
    EXPECT_EQ(NameOf(hit), "child");
}

TEST_F(PhysicsTest, AQueryOnSomeLayersSeesTheirMovesWhileTheOthersWait) {
    GameObject* ground = Box("ground", {0, 0, 5});
    ground->SetLayer(8);
    GameObject* fishParent = GameObject::Create("school");
    GameObject* fish = Box("fish", {2, 0, 5});
    fish->SetLayer(4);
    fish->transform().SetParent(&fishParent->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 4));

    // Many moves of the fish with only ground queries between them.
    for (int i = 1; i <= 5; ++i) {
        fishParent->transform().SetPosition({0, 0, static_cast<float>(i)});
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
        EXPECT_NEAR(hit.distance, 4.5f, kEps);
    }
    ground->transform().SetPosition({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    EXPECT_NEAR(hit.distance, 6.5f, kEps);
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 4));
    EXPECT_NEAR(hit.distance, 9.5f, kEps) << "the fish is where its parent took it";
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "fish");
}

TEST_F(PhysicsTest, ALayerChangeTakesEffectAtTheNextQuery) {
    GameObject* box = Box("box", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().SetPosition({0, 0, 8});  // moved while nobody asked
    box->SetLayer(8);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    EXPECT_NEAR(hit.distance, 7.5f, kEps);
    // A parent's layer is not its child's: only the object's own counts.
    GameObject* parent = GameObject::Create("parent");
    box->transform().SetParent(&parent->transform());
    parent->SetLayer(3);
    parent->transform().SetPosition({0, 0, 2});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 3));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
}

TEST_F(PhysicsTest, TheContentStampChangesWithWhatAQueryOnItsLayersCanFind) {
    constexpr std::uint32_t kGround = 1u << 8;
    GameObject* ground = Box("ground", {0, 0, 5});
    ground->SetLayer(8);
    GameObject* other = Box("other", {3, 0, 5});
    GameObject* plain = GameObject::Create("no collider");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool changes;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a collider on another layer moves",
         [&] {
             other->transform().SetPosition({3, 1, 5});
         },
         false},
        {"an object without a collider moves",
         [&] {
             plain->transform().SetPosition({1, 1, 1});
         },
         false},
        {"the ground moves",
         [&] {
             ground->transform().SetPosition({0, 0, 6});
         },
         true},
        {"the ground is resized",
         [&] { ground->GetComponent<BoxCollider>()->SetSize(glm::vec3(2.f)); }, true},
        {"a collider joins the layer", [&] { other->SetLayer(8); }, true},
        {"it leaves the layer", [&] { other->SetLayer(0); }, true},
        {"the ground is deactivated", [&] { ground->SetActive(false); }, true},
        {"it comes back", [&] { ground->SetActive(true); }, true},
        {"a new collider on the layer",
         [&] {
             Box("new", {0, 5, 5})->SetLayer(8);
         },
         true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = Physics::ContentStamp(kGround);
        EXPECT_EQ(Physics::ContentStamp(kGround), before) << "asking twice: " << c.what;
        c.change();
        EXPECT_EQ(Physics::ContentStamp(kGround) != before, c.changes) << c.what;
    }
}

// Each step changes which bodies are on the layer and is seen by the next
// survey of the same column, wide enough to reach every box.
TEST_F(PhysicsTest, TheSurveyFollowsBodiesJoiningLeavingAndChangingLayers) {
    constexpr std::uint32_t kGround = 1u << 8;
    GameObject* near = Box("near", {2, 0, 0});
    GameObject* far = Box("far", {5, 0, 0});
    GameObject* first = Box("first", {-8, 0, 0});
    first->SetLayer(8);  // the first body of the world
    struct Change {
        const char* what;
        std::function<void()> change;
        int reachable;
    };
    const std::vector<Change> steps = {
        {"only the first body on the layer", [] {}, 1},
        {"a body joins the layer", [&] { far->SetLayer(8); }, 2},
        {"a nearer one joins", [&] { near->SetLayer(8); }, 3},
        {"the nearer leaves", [&] { near->SetLayer(0); }, 2},
        {"the first body goes, the last takes its place", [&] { GetScene().Destroy(first); }, 1},
        {"a new body on the layer",
         [&] {
             Box("new", {0, 0, 3})->SetLayer(8);
         },
         2},
        {"it is deactivated", [&] { GetScene().Find("new")->SetActive(false); }, 1},
        {"the last one leaves", [&] { far->SetLayer(0); }, 0},
    };
    const glm::vec3 above{0, 10, 0};
    constexpr float wide = 20.f;
    for (const Change& step : steps) {
        step.change();
        Step();  // destroys run at the end of the frame
        const ColumnSurvey survey = Physics::SurveyColumn(above, wide, {1, 0}, kGround);
        EXPECT_EQ(survey.reachable, step.reachable) << step.what;
        EXPECT_EQ(survey.clear.Contains({0, 0}), step.reachable == 0) << step.what;
    }
    EXPECT_EQ(Physics::SurveyColumn(above, wide, {1, 0}, kGround | 1u).reachable, 2)
        << "layers 0 and 8 together";
}

// What the survey of a column vouches for, checked against the cast itself:
// land tiles side by side, a lone tile, a thin plate (Bullet rounds it
// less), a tile turned a quarter and one turned by 30 degrees (which must
// never count as cover), a ball (not a box) and a tile above the casts'
// start. From every point of a grid over their edges and corners, and from
// the corners and middle of the ground the survey hands back, the cast
// agrees.
TEST_F(PhysicsTest, ASurveyedColumnGivesWhatTheDownwardCastFinds) {
    constexpr std::uint32_t kGround = 1u << 8;
    constexpr float kRadius = 0.2f, kTop = 19.3f;
    const auto tile = [&](const char* name, glm::vec3 pos, glm::vec3 size, float yaw = 0.f) {
        GameObject* o = Box(name, pos, size);
        o->transform().SetEulerAngles({0, yaw, 0});
        o->SetLayer(8);
        return o;
    };
    tile("left", {0, -1, 0}, {3, 0.6f, 3});
    tile("right", {3, -1, 0}, {3, 0.6f, 3});
    tile("lone", {9, -1, 0}, {3, 0.6f, 3});
    tile("plate", {0, -1, 6}, {3, 0.1f, 3});
    tile("quarter", {6, -1, 6}, {2, 0.6f, 4}, 90.f);
    const GameObject* turned = tile("turned", {12, -1, 6}, {3, 0.6f, 3}, 30.f);
    const GameObject* above = tile("above", {12, 30, 0}, {3, 0.6f, 3});
    Ball("ball", {-6, -1, 0}, 1.f)->SetLayer(8);
    Box("not ground", {-6, -1, 6}, {3, 0.6f, 3});

    std::array<RaycastHit, 16> hits;
    const auto cast = [&](glm::vec2 p) {
        return Physics::SphereCastNonAlloc({p.x, kTop, p.y}, kRadius, kDown, hits,
                                           Physics::kInfinity, kGround);
    };
    const auto castHits = [&](glm::vec2 p, const Collider* c) {
        const int n = cast(p);
        for (int i = 0; i < n; ++i)
            if (hits[static_cast<std::size_t>(i)].collider == c)
                return true;
        return false;
    };
    // Corners and middle of an area, an unbounded side taken 4 past p.
    const auto samples = [](const GroundArea& a, glm::vec2 p) {
        const glm::vec2 lo = glm::max(a.min, p - 4.f), hi = glm::min(a.max, p + 4.f);
        return std::array<glm::vec2, 5>{lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y),
                                        (lo + hi) * 0.5f};
    };
    int clear = 0, covered = 0, neither = 0;
    const glm::vec2 headings[] = {{0, 0}, {1, 0}, {0, -1}, {1, 1}};
    int k = 0;
    for (float x = -8.f; x <= 14.f; x += 0.0731f)
        for (float z = -2.f; z <= 8.f; z += 0.0917f) {
            const glm::vec2 p(x, z);
            const glm::vec2 heading = headings[k++ % 4];
            const ColumnSurvey s = Physics::SurveyColumn({x, kTop, z}, kRadius, heading, kGround);
            const int n = cast(p);
            ASSERT_LE(n, s.reachable) << x << ", " << z;
            if (s.reachable == 0 || s.clear.Contains(p)) {
                ++clear;
                ASSERT_EQ(n, 0) << "clear at " << x << ", " << z;
                if (s.clear.Contains(p)) {
                    for (const glm::vec2 q : samples(s.clear, p))
                        ASSERT_EQ(cast(q), 0) << "clear ground at " << q.x << ", " << q.y
                                              << " surveyed from " << x << ", " << z;
                }
            } else if (s.cover) {
                ++covered;
                ASSERT_TRUE(s.covered.Contains(p)) << x << ", " << z;
                ASSERT_NE(s.cover->gameObject().Name(), turned->Name()) << x << ", " << z;
                ASSERT_NE(s.cover->gameObject().Name(), above->Name()) << x << ", " << z;
                for (const glm::vec2 q : samples(s.covered, p))
                    ASSERT_TRUE(castHits(q, s.cover))
                        << s.cover->gameObject().Name() << " missed at " << q.x << ", " << q.y
                        << " surveyed from " << x << ", " << z;
            } else {
                ++neither;
            }
        }
    // The survey settles most of it: the cast is left the edges, the
    // turned tile and the ball.
    EXPECT_GT(clear, 15000);
    EXPECT_GT(covered, 7000);
    EXPECT_GT(neither, 0);
    EXPECT_LT(neither, (clear + covered) / 6);
}

TEST_F(PhysicsTest, ASurveyFollowsTilesJoiningLeavingAndChangingLayers) {
    constexpr std::uint32_t kGround = 1u << 8;
    const glm::vec3 origin{0, 10, 0};
    GameObject* below = Box("below", {0, 0, 0}, {3, 1, 3});
    GameObject* beside = Box("beside", {3, 0, 0}, {3, 1, 3});
    const ColumnSurvey none = Physics::SurveyColumn(origin, 0.2f, {}, kGround);
    EXPECT_EQ(none.cover, nullptr);
    EXPECT_EQ(none.reachable, 0);
    EXPECT_TRUE(none.clear.Contains({100, -100})) << "an empty layer is clear everywhere";
    beside->SetLayer(8);
    const ColumnSurvey near = Physics::SurveyColumn(origin, 0.2f, {}, kGround);
    EXPECT_TRUE(near.clear.Contains({0, 0}));
    EXPECT_TRUE(near.clear.Contains({1.25f, 0}));
    EXPECT_FALSE(near.clear.Contains({1.3f, 0})) << "too near the tile beside";
    below->SetLayer(8);
    const ColumnSurvey over = Physics::SurveyColumn(origin, 0.2f, {}, kGround);
    EXPECT_FALSE(over.clear.Contains({0, 0}));
    ASSERT_NE(over.cover, nullptr);
    EXPECT_EQ(&over.cover->gameObject(), below);
    EXPECT_EQ(over.reachable, 1);
    below->transform().SetPosition({0, 20, 0});  // now above the cast's start
    const ColumnSurvey high = Physics::SurveyColumn(origin, 0.2f, {}, kGround);
    EXPECT_EQ(high.cover, nullptr);
    EXPECT_EQ(high.reachable, 0);
    below->SetActive(false);
    EXPECT_TRUE(Physics::SurveyColumn(origin, 0.2f, {}, kGround).clear.Contains({0, 0}));
}

TEST_F(PhysicsTest, CentreAndSizeChangesApplyToTheNextQuery) {
    GameObject* box = Box("box", {0, 0, 5});
    auto* c = box->GetComponent<BoxCollider>();
    RaycastHit hit;
    c->SetSize({1, 1, 3});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, kEps);
    c->SetCenter({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.5f, kEps);
    EXPECT_NEAR(c->WorldBounds().center.z, 7.f, kEps);
}

// An edit waits through queries on other layers and shows at the first
// query on its own, however many came between.
TEST_F(PhysicsTest, AnEditShowsAtTheFirstQueryOnItsLayerAfterQueriesOnOthers) {
    GameObject* ground = Box("ground", {0, 0, 5});
    ground->SetLayer(8);
    GameObject* fish = Box("fish", {3, 0, 5});
    fish->SetLayer(4);
    auto* fishBox = fish->GetComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 4));
    fishBox->SetSize({1, 1, 3});
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
        EXPECT_NEAR(hit.distance, 4.5f, kEps);
    }
    fishBox->SetCenter({0, 0, 2});
    ground->GetComponent<BoxCollider>()->SetSize({1, 1, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    EXPECT_NEAR(hit.distance, 2.5f, kEps) << "the ground's own edit";
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 4));
    EXPECT_NEAR(hit.distance, 5.5f, kEps) << "both of the fish's edits";
    fishBox->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 8));
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, 1u << 4));
}

TEST_F(PhysicsTest, InactiveDisabledAndDestroyedObjectsAreNotHit) {
    GameObject* box = Box("box", {0, 0, 5});
    RaycastHit hit;
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    GameObject* parent = GameObject::Create("parent");
    box->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    parent->SetActive(true);

    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));

    GetScene().Destroy(box);  // freed at the end of the frame, passed through already
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    Step();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(PhysicsWorld::Current()->ColliderCount(), 0u);
}

TEST_F(PhysicsTest, AnInstantiatedColliderJoinsTheWorldOnItsOwn) {
    GameObject* original = Box("box", {0, 0, 5});
    GameObject* copy = Instantiate(*original);
    copy->transform().SetPosition({0, 0, 9});
    original->SetActive(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), copy);
    EXPECT_NEAR(hit.distance, 8.5f, kEps);
}

TEST_F(PhysicsTest, SphereAndCapsuleCollidersHaveTheirShapes) {
    Ball("ball", {0, 0, 5}, 1.f);
    GameObject* pill = GameObject::Create("pill");
    pill->transform().SetPosition({4, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.f);  // along Y: from y -2 to 2
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.f, kEps);
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.distance, 8.f, kEps);
    EXPECT_NEAR(hit.normal.y, 1.f, kEps);
    capsule->SetDirection(CapsuleCollider::Direction::X);  // now only 0.5 high
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, kDown, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kEps);
}

TEST_F(PhysicsTest, ABallGrowsWithTheLargestAxisOfItsScale) {
    GameObject* ball = Ball("ball", {0, 0, 10}, 1.f);
    ball->transform().SetLocalScale({1, 3, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 7.f, kEps);
}

struct WidthCase {
    float radius;
    float offset;  // of the sweep beside a unit box's centre
    bool hit;
};

TEST_F(PhysicsTest, ASphereCastHitsWhatItsWidthTouches) {
    Box("box", {0, 0, 10});
    const WidthCase cases[] = {
        {0.2f, 0.f, true},   {0.2f, 0.6f, true}, {0.2f, 0.75f, false}, {1.0f, 1.45f, true},
        {1.0f, 1.6f, false}, {0.f, 0.49f, true}, {0.f, 0.51f, false},
    };
    for (const WidthCase& c : cases) {
        RaycastHit hit;
        EXPECT_EQ(Physics::SphereCast({c.offset, 0, 0}, c.radius, {0, 0, 1}, hit), c.hit)
            << "radius " << c.radius << " offset " << c.offset;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.f, kEps);  // its front touches the face at 9.5
    EXPECT_NEAR(hit.point.z, 9.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.f, 0.01f);
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 8.9f));
}

TEST_F(PhysicsTest, ASphereCastDoesNotHitWhatItOverlapsAtTheStart) {
    Ball("around", {0, 0, 0}, 1.f);
    Box("ahead", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "ahead");
    std::array<RaycastHit, 4> all;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 0.5f, {0, 0, 1}, all), 1);
    EXPECT_EQ(NameOf(all[0]), "ahead");
}

TEST_F(PhysicsTest, SphereCastNonAllocGivesEveryHitNearestFirst) {
    // A worker's ground probe: straight down from 20 up over three stacked tiles.
    Box("mid", {0, -2, 0}, {3, 0.2f, 3})->SetTag("Land");
    Box("top", {0, -0.7f, 0}, {3, 0.2f, 3})->SetTag("Land");
    Box("low", {0, -5, 0}, {3, 0.2f, 3});
    Box("aside", {5, 0, 0});
    std::array<RaycastHit, 30> hits;
    const int n = Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.2f, kDown, hits);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(NameOf(hits[0]), "top");
    EXPECT_EQ(NameOf(hits[1]), "mid");
    EXPECT_EQ(NameOf(hits[2]), "low");
    EXPECT_NEAR(hits[0].distance, 20.f - (-0.6f) - 0.2f, 0.01f);
    EXPECT_TRUE(hits[0].gameObject()->CompareTag("Land"));
    for (int i = 1; i < n; ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    // A buffer too small keeps the nearest.
    std::array<RaycastHit, 2> two;
    ASSERT_EQ(Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.2f, kDown, two), 2);
    EXPECT_EQ(NameOf(two[0]), "top");
    EXPECT_EQ(NameOf(two[1]), "mid");
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.2f, kDown, std::span<RaycastHit>{}), 0);

    // Radius 0 is a ray; masks apply as to every query.
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.f, kDown, hits), 3);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.2f, kDown, hits, 21.f), 1);
    EXPECT_EQ(Physics::SphereCastNonAlloc({0.3f, 20, 0}, 0.2f, kDown, hits, Physics::kInfinity, 0u),
              0);
}

TEST_F(PhysicsTest, QueriesAllocateNothingInBullet) {
    for (int i = 0; i < 64; ++i)
        Box("box", {static_cast<float>(i % 8) * 2.f, 0, static_cast<float>(i / 8) * 2.f});
    std::array<RaycastHit, 30> hits;
    RaycastHit hit;
    // The first queries may size Bullet's reusable stacks.
    Physics::Raycast({0, 5, 0}, kDown, hit);
    Physics::SphereCast({0, 5, 0}, 0.2f, kDown, hit);
    Physics::SphereCastNonAlloc({-1, 0, 7}, 0.4f, {1, 0, 0}, hits);
    const auto before = PhysicsWorld::BulletAllocations();
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 8) * 2.f;
        EXPECT_TRUE(Physics::Raycast({x, 5, 0}, kDown, hit));
        Physics::SphereCast({x, 5, 4}, 0.2f, kDown, hit);
        Physics::SphereCastNonAlloc({-1, 0, x}, 0.4f, {1, 0, 0}, hits);
    }
    EXPECT_EQ(PhysicsWorld::BulletAllocations(), before);
}

TEST_F(PhysicsTest, AColliderWithoutAFinitePoseIsPassedThroughAndLogged) {
    GameObject* bad = Box("bad", {0, 0, 5});
    Box("good", {0, 0, 8});
    bad->transform().SetLocalScale({NAN, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "good");
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "collider on \"bad\""));
    bad->transform().SetLocalScale({1, 1, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "bad");
}

TEST_F(PhysicsTest, TheRayFromTheCameraThroughAScreenPointPicksTheObjectDrawnThere) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({-20.88f, 14.13f, -20.38f});
    cam->transform().SetEulerAngles({50, 40, 0});
    auto* camera = cam->AddComponent<Camera>();
    GameObject* tile = Box("tile", {-12, -0.7f, -11}, {3, 0.2f, 3});
    const glm::vec3 onScreen = camera->WorldToScreenPoint(tile->transform().Position());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(glm::vec2(onScreen)), hit));
    EXPECT_EQ(hit.gameObject(), tile);
    ASSERT_TRUE(Physics::SphereCast(camera->ScreenPointToRay(glm::vec2(onScreen)), 0.2f, hit));
    EXPECT_EQ(hit.gameObject(), tile);
}

TEST(PhysicsWithoutEngine, QueriesHitNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    std::array<RaycastHit, 2> hits;
    EXPECT_EQ(Physics::SphereCastNonAlloc({0, 0, 0}, 1.f, {0, 0, 1}, hits), 0);
}

}  // namespace
}  // namespace engine
