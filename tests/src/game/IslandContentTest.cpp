/*
 * Reads the shipped scene and two pool templates as plain JSON and checks that the island's
 * content keeps its layout, stage and cost rules, without starting the game. Before each test
 * SetUp loads the main scene again and flattens the build objects under the first world into two
 * lists, land tiles and the things that stand on them. The tests then work on those lists, mostly
 * by comparing ground positions and stage numbers. They go back to the JSON for colliders, meshes,
 * rotations and the objects that the managers look for by name. List entries keep pointers into
 * the loaded scene, so the scene must not change while they are in use.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace island {
namespace {

using Json = nlohmann::json;

// A missing file records a failure but does not stop the test. Parsing runs with exceptions off,
// so broken text gives a discarded value instead of a throw, and callers notice it because that
// value is not an object.
Json ReadResource(const std::string& path) {
    std::ifstream in(std::filesystem::path(ISLAND_RESOURCE_DIR) / path);
    EXPECT_TRUE(in.good()) << path;
    return Json::parse(in, nullptr, false);
}

// Returns a pointer into the object passed in, so that object must outlive the result. An object
// without a component list and one without the wanted type both give null, and when a type occurs
// twice the first one wins.
const Json* Component(const Json& object, const std::string& type) {
    auto list = object.find("components");
    if (list == object.end())
        return nullptr;
    for (const Json& c : *list) {
        if (c.value("type", "") == type)
            return &c;
    }
    return nullptr;
}

// Looks at direct entries only and does not descend into children. A null list counts as empty, so
// a missing section ends as null here, and the first of several equal names wins.
const Json* Child(const Json& list, const std::string& name) {
    for (const Json& o : list) {
        if (o.value("name", "") == name)
            return &o;
    }
    return nullptr;
}

// The position is taken as stored, with no parent offset added. A missing transform or position
// reads as the origin.
glm::vec3 PositionOf(const Json& object) {
    const Json p =
        object.value("transform", Json::object()).value("position", Json::array({0, 0, 0}));
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

// SetUp fills this by position in a braced list, so the order of the fields must match the order
// of the values there.
struct Piece {
    std::string name, type;
    int stage = 0;
    bool defaultUnlock = false;
    int wood = 0, stone = 0, sand = 0;
    glm::vec3 position{0.f};
    // Points into the fixture's scene, for tests that need more than the copied fields. It is
    // valid only while that JSON stays unchanged.
    const Json* node = nullptr;
};

// The shipped island, read as the data it is: the scene and the templates
// the game takes from the pool.
class IslandContentTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes the test body be skipped, so the tests may rely on a scene with a
    // manager and a world.
    void SetUp() override {
        scene = ReadResource("scenes/Main.json");
        ASSERT_TRUE(scene.is_object());
        // On a scene without this key the lookup adds a null entry, and the search below then
        // finds nothing and fails the setup.
        const Json& objects = scene["objects"];
        const Json* mgr = Child(objects, "SceneMgr");
        ASSERT_NE(mgr, nullptr);
        ASSERT_NE(Component(*mgr, "SceneMgr"), nullptr);
        ASSERT_FALSE((*mgr)["children"].empty());
        // Only the first child is read as the world. Further children of the manager do not reach
        // the lists.
        const Json& world = (*mgr)["children"][0];
        ASSERT_NE(Component(world, "World"), nullptr);
        for (const Json& group : world["children"]) {
            // Build objects sit two levels below the world, inside groups. The groups themselves
            // are not checked for components.
            for (const Json& o : group["children"]) {
                const Json* b = Component(o, "BuildObj");
                ASSERT_NE(b, nullptr) << o.value("name", "?") << " is no build object";
                // Keys left out of the scene take the defaults given here, so an entry without a
                // build type counts as a stage 0 tile that costs nothing and is not unlocked by
                // default.
                Piece p{o["name"],
                        b->value("buildType", "Sand"),
                        b->value("unlockIndex", 0),
                        b->value("defaultUnlock", false),
                        b->value("woodNeed", 0),
                        b->value("stoneNeed", 0),
                        b->value("sandNeed", 0),
                        PositionOf(o),
                        &o};
                (p.type == "Sand" ? tiles : objects_).push_back(p);
            }
        }
    }
    // The const lookup needs the key to exist, which SetUp has made sure of before a test body
    // runs.
    const Json& Objects() const { return scene["objects"]; }
    // Counts land only, so an object with a higher stage than the last tile does not raise it.
    // Without tiles the result is 0.
    int LastStage() const {
        int last = 0;
        for (const Piece& t : tiles)
            last = std::max(last, t.stage);
        return last;
    }

    Json scene;
    std::vector<Piece> tiles, objects_;
};

// The start is stage 0, and being unlocked by default must go with it exactly: a later tile with
// the flag fails just as a start tile without it does.
TEST_F(IslandContentTest, TheStartIsASmallClusterUnlockedByDefaultNearTheIslandCentre) {
    glm::vec3 start(0.f), all(0.f);
    int count = 0;
    for (const Piece& t : tiles) {
        all += t.position;
        if (t.stage == 0) {
            EXPECT_TRUE(t.defaultUnlock) << t.name;
            start += t.position;
            ++count;
        } else {
            EXPECT_FALSE(t.defaultUnlock) << t.name;
        }
    }
    EXPECT_GE(count, 4);
    EXPECT_LE(count, 6);
    for (const Piece& o : objects_) {
        EXPECT_GE(o.stage, 1) << o.name;
        EXPECT_FALSE(o.defaultUnlock) << o.name;
    }
    // With no start tiles this divides zero by zero, and the resulting NaN fails the nearness
    // checks as well.
    start /= static_cast<float>(count);
    all /= static_cast<float>(tiles.size());
    // The centre of the start and the centre of the whole land must both lie with x from -15 to -9
    // and z from -14 to -8, so neither may drift off alone.
    for (const glm::vec3 c : {start, all}) {
        EXPECT_NEAR(c.x, -12.f, 3.f);
        EXPECT_NEAR(c.z, -11.f, 3.f);
    }
}

TEST_F(IslandContentTest, TilesAreThreeUnitsWideAtFloorHeightWithALandColliderOverThem) {
    for (const Piece& t : tiles) {
        SCOPED_TRACE(t.name);
        EXPECT_FLOAT_EQ(t.position.y, -0.7f);
        EXPECT_EQ(t.node->value("tag", ""), "Land");
        const Json* box = Component(*t.node, "BoxCollider");
        ASSERT_NE(box, nullptr);
        const Json size = (*box)["size"];
        // Width and depth may run from 2.75 to 3.25, which lets neighbours overlap or part a
        // little.
        EXPECT_NEAR(size[0].get<float>(), 3.f, 0.25f);
        EXPECT_NEAR(size[2].get<float>(), 3.f, 0.25f);
        // The top of the collider is the surface workers stand on.
        const float top = box->value("center", Json::array({0, 0, 0}))[1].get<float>() +
                          size[1].get<float>() / 2.f;
        // The tile's own height is not added, so the top must lie at the tile's origin. A centre
        // of -0.25 with a height of 0.5 gives -0.25 + 0.25 = 0.
        EXPECT_NEAR(top, 0.f, 0.05f);
        ASSERT_NE(Component(*t.node, "MeshRenderer"), nullptr);
    }
    // No two tiles share a place.
    std::set<std::pair<int, int>> cells;
    // Positions are rounded to whole units, so tiles at x 2.9 and 3.1 with the same z share the
    // key 3 and the second insert reports false.
    for (const Piece& t : tiles)
        EXPECT_TRUE(cells.insert({std::lround(t.position.x), std::lround(t.position.z)}).second)
            << t.name;
}

TEST_F(IslandContentTest, StagesRunWithoutGapsWithEnoughLandAndObjectsOfEveryType) {
    const int last = LastStage();
    EXPECT_GE(last, 12);
    EXPECT_GE(tiles.size(), 45u);
    EXPECT_GE(objects_.size(), 60u);
    std::map<int, int> landPer, objectsPer;
    for (const Piece& t : tiles)
        ++landPer[t.stage];
    std::set<std::string> types;
    for (const Piece& o : objects_) {
        ++objectsPer[o.stage];
        types.insert(o.type);
        // Stages are counted by land, so the highest tile stage is the limit for objects too.
        EXPECT_LE(o.stage, last) << o.name << ": a stage with no land is never offered";
    }
    // Starts at 1 because the start cluster has its own size check. A stage without entries reads
    // as 0 from the map and fails the lower bounds, which is how a gap shows up.
    for (int s = 1; s <= last; ++s) {
        SCOPED_TRACE(s);
        EXPECT_GE(landPer[s], 2);
        EXPECT_LE(landPer[s], 5);
        EXPECT_GE(objectsPer[s], 3);
        EXPECT_LE(objectsPer[s], 6);
    }
    // The sets must be equal, so a type that no longer occurs fails just like an unknown one.
    EXPECT_EQ(types,
              (std::set<std::string>{"Arbor", "Crops", "Bonfire", "Tree", "Bridge", "Building"}));
}

TEST_F(IslandContentTest, EveryObjectStandsOnLandOfItsOwnOrAnEarlierStage) {
    for (const Piece& o : objects_) {
        const Piece* ground = nullptr;
        for (const Piece& t : tiles) {
            // A tile reaches 1.5 units from its centre, edges included. An object at x 1.5 between
            // tiles at 0 and 3 matches both, and the later one in the list decides the stage.
            if (std::fabs(o.position.x - t.position.x) <= 1.5f &&
                std::fabs(o.position.z - t.position.z) <= 1.5f)
                ground = &t;
        }
        ASSERT_NE(ground, nullptr) << o.name << " stands in the sea";
        // An object may wait for a later stage than its tile but must not come before it: on a
        // stage 4 tile, stage 4 or 5 passes and stage 3 fails.
        EXPECT_LE(ground->stage, o.stage) << o.name << " on " << ground->name;
        EXPECT_FLOAT_EQ(o.position.y, -0.7f) << o.name;
    }
}

// The yaw of an object in the scene, degrees.
float YawOf(const Json& object) {
    // A missing rotation reads as no turn. The value comes back as written, not brought into a 0
    // to 360 range.
    const Json r =
        object.value("transform", Json::object()).value("rotation", Json::array({0, 0, 0}));
    return r[1].get<float>();
}

TEST_F(IslandContentTest, BridgesAreJettiesFromTheShoreOutOverTheSeaWithNoTreeOverTheirDeck) {
    // Gives the first tile under a point, or null over water. It returns an address inside the
    // tile list, so two results can be compared to tell whether two things share a tile.
    auto onLand = [&](float x, float z) -> const Piece* {
        for (const Piece& t : tiles) {
            if (std::fabs(x - t.position.x) <= 1.5f && std::fabs(z - t.position.z) <= 1.5f)
                return &t;
        }
        return nullptr;
    };
    int bridges = 0;
    for (const Piece& o : objects_) {
        if (o.type != "Bridge")
            continue;
        ++bridges;
        SCOPED_TRACE(o.name);
        const float yaw = glm::radians(YawOf(*o.node));
        // Yaw 0 gives (0, 0, 1) and yaw 90 gives (1, 0, 0). The trigonometric functions take
        // radians, hence the conversion above.
        const glm::vec3 out(std::sin(yaw), 0.f, std::cos(yaw));  // the deck runs along +Z
        const Piece* shore = onLand(o.position.x, o.position.z);
        ASSERT_NE(shore, nullptr);
        // Its foot near the edge, the deck's far end (2.3 on) over open water.
        for (float along : {0.6f, 1.4f, 2.3f, 3.5f}) {
            // The first sample, 0.6 along, must already be off the land, so the foot stands less
            // than that from the edge. The last one lies past the deck's end and keeps another
            // tile from closing the water off.
            const glm::vec3 p = o.position + out * along;
            EXPECT_EQ(onLand(p.x, p.z), nullptr) << along << " along the deck";
        }
        for (const Piece& other : objects_) {
            if (other.type == "Tree") {
                // A tree on the same tile as the bridge's foot fails. One on a neighbouring tile
                // passes.
                EXPECT_NE(onLand(other.position.x, other.position.z), shore) << other.name;
            }
        }
    }
    // Without this, a scene with no bridges would pass, since the loop would check nothing.
    EXPECT_GT(bridges, 0);
}

TEST_F(IslandContentTest, HutsAndArborsKeepToTheLandOneToATile) {
    std::map<const Piece*, int> big;
    for (const Piece& o : objects_) {
        if (o.type != "Building" && o.type != "Arbor")
            continue;
        SCOPED_TRACE(o.name);
        // The widest models: about 1.65 across, square to the tiles.
        const float yaw = YawOf(*o.node);
        // Quarter turns such as 180 or 270 leave 0, while 45 leaves 45 and fails. The corner check
        // below depends on this, because a square turned by quarter turns keeps its corners and
        // the offsets need no rotation.
        EXPECT_NEAR(std::fmod(yaw, 90.f), 0.f, 1e-3f);
        for (float dx : {-0.83f, 0.83f}) {
            for (float dz : {-0.83f, 0.83f}) {
                // Each corner looks for its own tile, so a hut may reach across two neighbouring
                // tiles. Half of 1.65 is 0.825, rounded up to 0.83.
                bool covered = false;
                for (const Piece& t : tiles) {
                    if (std::fabs(o.position.x + dx - t.position.x) <= 1.5f &&
                        std::fabs(o.position.z + dz - t.position.z) <= 1.5f)
                        covered = true;
                }
                EXPECT_TRUE(covered) << "corner " << dx << ", " << dz << " over the sea";
            }
        }
        // The count goes by the object's origin, not its corners. Huts and arbors share it, so one
        // of each on a tile makes 2 and fails.
        for (const Piece& t : tiles) {
            if (std::fabs(o.position.x - t.position.x) <= 1.5f &&
                std::fabs(o.position.z - t.position.z) <= 1.5f) {
                EXPECT_EQ(++big[&t], 1) << "a second one on " << t.name;
            }
        }
    }
}

// The mesh a scene object draws.
std::string MeshOf(const Json& object) {
    // An object without a renderer or without a mesh name gives an empty string, which matches
    // none of the tile looks.
    const Json* r = Component(object, "MeshRenderer");
    return r ? r->value("mesh", "") : "";
}

TEST_F(IslandContentTest, FieldsLieOnMeadowsAndTreesGrowOnGrassThatTheyGatherIn) {
    for (const Piece& o : objects_) {
        if (o.type != "Crops" && o.type != "Tree")
            continue;
        const Piece* ground = nullptr;
        for (const Piece& t : tiles) {
            if (std::fabs(o.position.x - t.position.x) <= 1.5f &&
                std::fabs(o.position.z - t.position.z) <= 1.5f)
                ground = &t;
        }
        ASSERT_NE(ground, nullptr) << o.name;
        const std::string look = MeshOf(*ground->node);
        if (o.type == "Crops") {
            EXPECT_EQ(look, "Art/LandTile_Meadow") << o.name;
        } else {
            EXPECT_TRUE(look == "Art/LandTile_Meadow" || look == "Art/LandTile_Grass")
                << o.name << " on " << look;
        }
    }
}

TEST_F(IslandContentTest, CostsRiseStageByStageFromAFirstStageTheStartCanAlmostPay) {
    std::map<int, int> total;
    // The list holds pointers because an initializer list of vectors would copy them.
    for (const std::vector<Piece>* list : {&tiles, &objects_}) {
        for (const Piece& p : *list) {
            EXPECT_GE(p.wood, 0);
            EXPECT_GE(p.stone, 0);
            EXPECT_GE(p.sand, 0);
            // Start pieces may be free, and they are left out of the stage totals.
            if (p.stage == 0)
                continue;
            EXPECT_GT(p.wood + p.stone + p.sand, 0) << p.name << " is free";
            // Wood, stone and sand weigh the same here, so 5 of each makes 15. Land and objects of
            // a stage go into one sum.
            total[p.stage] += p.wood + p.stone + p.sand;
        }
    }
    // The rise must be strict: 40 after 40 fails. A stage with nothing in it reads as 0 and fails
    // too.
    for (int s = 2; s <= LastStage(); ++s)
        EXPECT_GT(total[s], total[s - 1]) << "stage " << s;
    // Stage 1 takes no more wood and stone than a new game owns (10 and 10)
    // and no more sand than the first three floats bring at the least
    // (3 x 45) with the 5 it starts with.
    int wood = 0, stone = 0, sand = 0;
    for (const std::vector<Piece>* list : {&tiles, &objects_}) {
        for (const Piece& p : *list) {
            if (p.stage == 1) {
                wood += p.wood;
                stone += p.stone;
                sand += p.sand;
            }
        }
    }
    EXPECT_LE(wood, 10);
    EXPECT_LE(stone, 10);
    // 3 x 45 + 5 = 140.
    EXPECT_LE(sand, 140);
}

TEST_F(IslandContentTest, TheSceneHoldsWhatTheManagersLookFor) {
    const Json* launch = Child(Objects(), "Launch");
    ASSERT_NE(launch, nullptr);
    EXPECT_NE(Component(*launch, "Launch"), nullptr);
    EXPECT_NE(Child(Objects(), "water"), nullptr);
    const Json* light = Child(Objects(), "Directional Light");
    ASSERT_NE(light, nullptr);
    EXPECT_NE(Component(*light, "Light"), nullptr);
    // Fires stand at bonfires.
    const Json* fires = Child(Objects(), "Fires");
    ASSERT_NE(fires, nullptr);
    EXPECT_GE((*fires)["children"].size(), 4u);
    for (const Json& fire : (*fires)["children"]) {
        const Json* ps = Component(fire, "ParticleSystem");
        ASSERT_NE(ps, nullptr);
        // The fallback is true, so a fire that leaves the key out fails. The scene has to say
        // false itself.
        EXPECT_FALSE(ps->value("playOnAwake", true)) << "fires burn only at night";
        const glm::vec3 f = PositionOf(fire);
        bool atBonfire = false;
        for (const Piece& o : objects_) {
            // Only the distance on the ground counts, with height left out.
            if (o.type == "Bonfire" && std::hypot(o.position.x - f.x, o.position.z - f.z) < 0.5f)
                atBonfire = true;
        }
        EXPECT_TRUE(atBonfire) << fire["name"];
    }
    const Json* boats = Child(Objects(), "Boats");
    ASSERT_NE(boats, nullptr);
    ASSERT_FALSE((*boats)["children"].empty());
    for (const Json& boat : (*boats)["children"])
        EXPECT_NE(Component(boat, "BoatProxy"), nullptr);
    const Json* ground = Child(Objects(), "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_NE(Component(*ground, "GroundMgr"), nullptr);
    // The ground must have exactly as many children as there are land tiles, so adding or removing
    // a tile means changing both places.
    EXPECT_EQ((*ground)["children"].size(), tiles.size());
    const Json* fish = Child(Objects(), "FishMgr");
    ASSERT_NE(fish, nullptr);
    EXPECT_GE((*fish)["children"].size(), 3u);
    // Single fish are named after their kind (a caught one's leaping copy is
    // taken from the pool by that name), swim in the fishing band and can be
    // picked.
    const std::set<std::string> kinds = {"chaetodon_collare", "longnose", "zanclus_cornutus",
                                         "zebrasoma"};
    for (const Json& f : (*fish)["children"]) {
        const std::string name = f.value("name", "");
        EXPECT_TRUE(kinds.count(name)) << name;
        EXPECT_NE(Component(f, "BoxCollider"), nullptr) << name;
        // The const lookup below needs the key to exist, so a fish without children has to end the
        // test here.
        ASSERT_TRUE(f.contains("children")) << name;
        const Json* model = Child(f["children"], "model");
        ASSERT_NE(model, nullptr) << name;
        EXPECT_NE(Component(*model, "MeshRenderer"), nullptr) << name;
        // Heights from -5 to -3 pass, as stored on the fish itself.
        EXPECT_LE(PositionOf(f).y, -3.f) << name;
        EXPECT_GE(PositionOf(f).y, -5.f) << name;
    }
    const Json* camera = Child(Objects(), "Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->value("tag", ""), "MainCamera");
    EXPECT_NE(Component(*camera, "Camera"), nullptr);
    EXPECT_NE(Component(*camera, "CameraMgr"), nullptr);
}

TEST_F(IslandContentTest, TheMarkerAndTheBuildEffectTemplatesAreWhereThePoolLooks) {
    const Json tip = ReadResource("Prefab/BuildTip.json");
    EXPECT_EQ(tip.value("name", ""), "BuildTip");
    EXPECT_NE(Component(tip, "BuildTip"), nullptr);
    const Json effect = ReadResource("Prefab/Particles/BuildOver.json");
    EXPECT_EQ(effect.value("name", ""), "BuildOver");
    const Json* ps = Component(effect, "ParticleSystem");
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->value("playOnAwake", true)) << "it plays when something is built";
    // As with the key above, leaving this one out counts as true and fails, so the template must
    // switch looping off itself.
    EXPECT_FALSE(ps->value("looping", true)) << "it must be over before it goes back, 5 s later";
}

}  // namespace
}  // namespace island
