/*
 * Turns a worked-out island into JSON documents of nested game objects and writes them as text.
 * `MainScene` assembles the scene from helpers that each return one complete object (name,
 * transform, components, children); `BuildTipTemplate` and `BuildOverTemplate` return standalone
 * templates. Positions and angles taken from the island or the description pass through `Num`, so
 * float noise stays out of the output. Keys keep their insertion order, and `JsonText` is the one
 * formatter behind `WriteJson`, so equal input gives equal text that can be compared with a file
 * on disk.
 */
#include "SceneWriter.h"

#include <iterator>

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "PoolTemplates.h"

namespace layout {

namespace {

using Json = nlohmann::ordered_json;

// World height shared by the water object and the boats, so the boats sit on the sea that is
// drawn.
constexpr float kSeaHeight = -1.0f;
constexpr float kTileDepth = 0.6f;  // the land collider reaches this far below the surface
constexpr float kFireLift = 0.3f;   // flames above the bonfire's foot
// Single fish swim in the fishing band, -3 to -5, at its lighter top where
// the sea shows them best.
constexpr float kFishDepths[] = {-3.1f, -3.5f, -3.3f, -3.8f};

// Figures rounded to millimetres, whole numbers written as such.
Json Num(float v) {
    // The rounding is done in double, so 0.1f, which widens to 0.100000001..., becomes 100 / 1000
    // and prints as 0.1. Rounding in float would bring the stray digits back.
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // The integer cast prints 2 instead of 2.0 and also turns a negative zero, such as -0.0004
    // rounded, into a plain 0.
    if (r == std::trunc(r))
        return static_cast<long long>(r);
    return r;
}
Json Vec(glm::vec3 v) {
    return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}
Json Vec(float x, float y, float z) {
    return Vec(glm::vec3(x, y, z));
}

Json Renderer(const std::string& mesh) {
    return {{"type", "MeshRenderer"}, {"mesh", mesh}};
}

// Shared by tiles and placed objects. `unlockIndex` is the stage number, and `defaultUnlock` is
// written only when true, so its absence stands for false.
Json BuildObjComponent(const std::string& type, int stage, bool defaultUnlock, const Cost& c) {
    Json j = {{"type", "BuildObj"}, {"buildType", type}, {"unlockIndex", stage}};
    if (defaultUnlock)
        j["defaultUnlock"] = true;
    j["woodNeed"] = c.wood;
    j["stoneNeed"] = c.stone;
    j["sandNeed"] = c.sand;
    return j;
}

// `n` is the tile's position within its stage, so the first tile of stage 0 is "Land_00_0". Only
// stage 0 tiles are unlocked from the start. The collider's centre is lowered by half its depth:
// with 0.6 it spans -0.6 to 0 about the tile, which puts its top at the tile's reference height.
Json TileObject(const Description& d, const Tile& t, int n) {
    return {{"name", fmt::format("Land_{:02}_{}", t.stage, n)},
            {"tag", "Land"},
            {"transform", {{"position", Vec(t.position)}}},
            {"components",
             {BuildObjComponent("Sand", t.stage, t.stage == 0, t.cost),
              Renderer(t.mesh),
              {{"type", "BoxCollider"},
               {"size", Vec(d.tileSize, kTileDepth, d.tileSize)},
               {"center", Vec(0.f, -kTileDepth / 2.f, 0.f)}}}}};
}

// Objects never get `defaultUnlock`, not even in stage 0, unlike the tiles there. `p.type` must be
// a valid index into `kBuildTypes`; the string found there serves both as the name's prefix and as
// the build type.
Json PlacedObject(const Placed& p, int n) {
    const std::string& type = kBuildTypes[p.type];
    return {{"name", fmt::format("{}_{:02}_{}", type, p.stage, n)},
            {"transform", {{"position", Vec(p.position)}, {"rotation", Vec(0.f, p.yaw, 0.f)}}},
            {"components", {BuildObjComponent(type, p.stage, false, p.cost), Renderer(p.mesh)}}};
}

// Makes one group per stage, in stage order, with the tiles ahead of the objects. The stage lists
// hold indices into `island.tiles` and `island.objects`, so those vectors must not be reordered
// after the stages are filled.
Json World(const Description& d, const Island& island) {
    Json groups = Json::array();
    for (const Stage& s : island.stages) {
        Json children = Json::array();
        int n = 0;
        for (int t : s.tiles)
            children.push_back(TileObject(d, island.tiles[t], n++));
        // Objects are numbered from 0 again, in one count across all types: if the third object of
        // stage 2 is the first of its type, its name still ends in "_02_2".
        n = 0;
        for (int o : s.objects)
            children.push_back(PlacedObject(island.objects[o], n++));
        groups.push_back({{"name", fmt::format("Stage{:02}", s.stage)}, {"children", children}});
    }
    // The extra braces round the component matter: they make "components" an array holding one
    // object. With one pair fewer the JSON library would read it as the object itself.
    return {{"name", "World0"}, {"components", {{{"type", "World"}}}}, {"children", groups}};
}

// Does not play on awake, so a fire stays unlit until something starts it. The particles shrink to
// a fifth of their size and fade to zero alpha as they turn from yellow to red.
Json FireParticles() {
    return {{"type", "ParticleSystem"},
            {"playOnAwake", false},
            {"looping", true},
            {"duration", 1},
            {"startLifetime", Json::array({0.6, 1.1})},
            {"startSpeed", Json::array({0.6, 1.2})},
            {"startSize", Json::array({0.25, 0.45})},
            {"startColor", Json::array({1, 0.62, 0.18, 1})},
            {"colorOverLifetime",
             Json::array({Json::array({1, 0.8, 0.3, 1}), Json::array({0.9, 0.2, 0.05, 0})})},
            {"sizeOverLifetime", Json::array({1, 0.2})},
            {"rateOverTime", 18},
            {"shape", "Cone"},
            {"shapeAngle", 12},
            {"shapeRadius", 0.25},
            {"simulationSpace", "World"}};
}

// "Fire0", "Fire1" and so on follow the order of `island.fires`, which is stage order, so
// reordering that vector renames the fires.
Json Fires(const Island& island) {
    Json children = Json::array();
    for (std::size_t i = 0; i < island.fires.size(); ++i) {
        const glm::vec3 p = island.fires[i] + glm::vec3(0.f, kFireLift, 0.f);
        children.push_back({{"name", fmt::format("Fire{}", i)},
                            {"transform", {{"position", Vec(p)}}},
                            {"components", {FireParticles()}}});
    }
    return {{"name", "Fires"}, {"children", children}};
}

// Boats take the "Boat" meshes in turn: with two meshes, boats 0, 1 and 2 get meshes 0, 1 and 0.
// The list must not be empty once there is a boat, because its size is the divisor. The plan's y
// becomes the world's z.
Json Boats(const Description& d) {
    Json children = Json::array();
    for (std::size_t i = 0; i < d.boats.size(); ++i) {
        const Boat& b = d.boats[i];
        const auto& meshes = d.meshes.at("Boat");
        children.push_back(
            {{"name", fmt::format("Boat{}", i)},
             {"transform",
              {{"position", Vec(b.at.x, kSeaHeight, b.at.y)}, {"rotation", Vec(0.f, b.yaw, 0.f)}}},
             {"components", {Renderer(meshes[i % meshes.size()]), {{"type", "BoatProxy"}}}}});
    }
    return {{"name", "Boats"}, {"children", children}};
}

// One cell of the grid under every land tile.
Json Ground(const Description& d, const Island& island) {
    // Covers the tiles of every stage, not just those unlocked at the start. The names come from
    // the cell, so they are unique as long as no two tiles share one.
    Json children = Json::array();
    for (const Tile& t : island.tiles) {
        children.push_back({{"name", fmt::format("Grid_{}_{}", t.cell.x, t.cell.y)},
                            {"transform", {{"position", Vec(t.position)}}},
                            {"components", {{{"type", "GroundGrid"}}}}});
    }
    (void)d;
    return {{"name", "Ground"}, {"components", {{{"type", "GroundMgr"}}}}, {"children", children}};
}

// The fish manager's object with its single fish, each named after its kind
// (a caught fish's leaping copy is taken from the pool by that name) and
// built as the pool's fish are.
Json Fish(const Description& d) {
    Json children = Json::array();
    // Looked up before the loop, so the description needs a "Fish" entry even when it places no
    // single fish.
    const auto& meshes = d.meshes.at("Fish");
    for (std::size_t i = 0; i < d.fish.size(); ++i) {
        const glm::vec2 f = d.fish[i];
        const std::string& mesh = meshes[i % meshes.size()];
        // The prefix is 9 characters long, so "Art/Fish_longnose" gives "longnose". A mesh named
        // otherwise falls back to the last kind, "zebrasoma", which then sets its name and
        // collider size.
        const std::string kind = mesh.rfind("Art/Fish_", 0) == 0 ? mesh.substr(9) : kFishKinds[3];
        Json model = FishModel(kind.c_str());
        // `FishModel` derives its mesh from the kind, which would be the wrong one after the
        // fallback above, so the description's own mesh is put back. This relies on the renderer
        // being the model's first component.
        model["components"][0]["mesh"] = mesh;
        // Depth and heading vary by index rather than at random, so each run gives the same scene.
        // Steps of 97 degrees spread the headings: 0, 97, 194, 291, then 388 - 360 = 28.
        const float depth = kFishDepths[i % std::size(kFishDepths)];
        children.push_back({{"name", kind},
                            {"transform",
                             {{"position", Vec(f.x, depth, f.y)},
                              {"rotation", Vec(0.f, static_cast<float>((i * 97) % 360), 0.f)}}},
                            {"components", FishComponents(kind.c_str())},
                            {"children", Json::array({model})}});
    }
    return {{"name", "FishMgr"}, {"components", {{{"type", "FishMgr"}}}}, {"children", children}};
}

// The object starts in the low pose; `CameraMgr` gets both poses, so the transform and
// `lowPos`/`lowRot` must come from the same values.
Json Camera(const Description& d) {
    const CameraPlan& c = d.camera;
    return {{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"transform", {{"position", Vec(c.lowPos)}, {"rotation", Vec(c.lowRot)}}},
            {"components",
             {{{"type", "Camera"},
               {"fieldOfView", Num(c.fieldOfView)},
               {"nearClipPlane", 0.3},
               {"farClipPlane", 400}},
              {{"type", "CameraMgr"},
               {"lowPos", Vec(c.lowPos)},
               {"lowRot", Vec(c.lowRot)},
               {"highPos", Vec(c.highPos)},
               {"highRot", Vec(c.highRot)}}}}};
}

}  // namespace

Json MainScene(const Description& d, const Island& island) {
    const glm::vec3 o = d.originPosition;
    Json objects = Json::array();
    objects.push_back({{"name", "Launch"}, {"components", {{{"type", "Launch"}}}}});
    objects.push_back({{"name", "SceneMgr"},
                       {"components", {{{"type", "SceneMgr"}}}},
                       {"children", {World(d, island)}}});
    // The renderer draws the sea at the water object's height.
    objects.push_back(
        {{"name", "water"}, {"transform", {{"position", Vec(o.x, kSeaHeight, o.z)}}}});
    objects.push_back({{"name", "Directional Light"},
                       {"transform", {{"rotation", Vec(50.f, -30.f, 0.f)}}},
                       {"components",
                        {{{"type", "Light"},
                          {"lightType", "Directional"},
                          {"color", Json::array({1, 1, 1, 1})},
                          {"intensity", 1}}}}});
    objects.push_back(Fires(island));
    objects.push_back(Boats(d));
    objects.push_back(Ground(d, island));
    objects.push_back(Fish(d));
    objects.push_back(Camera(d));
    return {{"objects", objects}};
}

// The marker: an arrow bobbing over a spot on the ground, both turned to
// face the camera (the arrow leaning back towards it), so that from either
// camera pose it reads as "tap here". One animator state plays the "bob"
// frames of both models. Markers stand at -0.56, so the spot at -0.14 lies on
// the land's top (-0.7), and over the sea where a tile is still to come.
Json BuildTipTemplate(const Description& d) {
    // Half a turn from the mean of the two camera yaws: 30 and 50 give 180 + 40 = 220. The mean is
    // a plain one, so both yaws have to be written on the same side of the 360 wrap: -10 and 10
    // give 180, but 350 and 10 would give 360.
    const float facing = 180.f + 0.5f * (d.camera.lowRot.y + d.camera.highRot.y);
    const Json bob = {
        {"defaultState", "Bob"},
        {"states", Json::array({{{"name", "Bob"}, {"pose", "bob"}, {"length", 1.1}}})}};
    return {{"name", "BuildTip"},
            {"components",
             {{{"type", "BuildTip"}},
              {{"type", "BoxCollider"},
               {"size", Vec(1.4f, 2.2f, 1.4f)},
               {"center", Vec(0.f, 0.95f, 0.f)}},
              {{"type", "Animator"}, {"controller", bob}}}},
            {"children",
             {{{"name", "Arrow"},
               {"transform",
                {{"position", Vec(0.f, 0.5f, 0.f)}, {"rotation", Vec(-22.f, facing, 0.f)}}},
               {"components", {Renderer(d.meshes.at("BuildTip").front())}}},
              {{"name", "Spot"},
               {"transform",
                {{"position", Vec(0.f, -0.125f, 0.f)}, {"rotation", Vec(0.f, facing, 0.f)}}},
               {"components", {Renderer("Art/BuildSpot")}}}}}};
}

// Two one-shot bursts: 30 larger yellowish particles on the root and 20 small white ones on the
// child. With `rateOverTime` at 0 and no looping, the burst at time 0 is the only source of
// particles.
Json BuildOverTemplate() {
    // `size` is the upper limit and 60% of it the lower: 0.35 gives 0.21 to 0.35.
    auto burst = [](Json colour, double size, int count) {
        return Json{{"type", "ParticleSystem"},
                    {"playOnAwake", false},
                    {"looping", false},
                    {"duration", 1},
                    {"startLifetime", Json::array({0.6, 1.2})},
                    {"startSpeed", Json::array({1.5, 3.5})},
                    {"startSize", Json::array({size * 0.6, size})},
                    {"startColor", std::move(colour)},
                    {"sizeOverLifetime", Json::array({1, 0})},
                    {"gravityModifier", 0.4},
                    {"rateOverTime", 0},
                    {"bursts", Json::array({{{"time", 0}, {"count", count}}})},
                    {"shape", "Sphere"},
                    {"shapeRadius", 0.6},
                    {"simulationSpace", "World"}};
    };
    return {{"name", "BuildOver"},
            {"components", {burst(Json::array({1, 0.92, 0.55, 1}), 0.35, 30)}},
            {"children",
             {{{"name", "Sparks"}, {"components", {burst(Json::array({1, 1, 1, 1}), 0.15, 20)}}}}}};
}

namespace {

// A value on one line when it fits, otherwise one member per line.
void Print(std::ostream& out, const Json& j, int indent) {
    const std::string flat = j.dump();
    // The indent counts towards the 120 columns, so at indent 4 a value of up to 116 characters
    // stays whole. The key and the comma are not counted, so a line can run a little longer.
    // Scalars and empty containers cannot be split and are printed as they are.
    if (flat.size() + static_cast<std::size_t>(indent) <= 120 || !j.is_structured() || j.empty()) {
        out << flat;
        return;
    }
    const std::string pad(static_cast<std::size_t>(indent + 1), ' ');
    const bool object = j.is_object();
    out << (object ? '{' : '[') << '\n';
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out << pad;
        // Dumping the key as a JSON string adds its quotes and escapes. `key()` may be called on
        // objects only, hence the test.
        if (object)
            out << Json(it.key()).dump() << ": ";
        Print(out, *it, indent + 1);
        out << (i + 1 < j.size() ? ",\n" : "\n");
    }
    out << std::string(static_cast<std::size_t>(indent), ' ') << (object ? '}' : ']');
}

}  // namespace

// Any change to this layout alters the text of every generated file, so the committed ones must
// then be written again.
std::string JsonText(const Json& doc) {
    std::ostringstream out;
    Print(out, doc, 0);
    out << '\n';
    return out.str();
}

bool WriteJson(const std::filesystem::path& file, const Json& doc, std::string& error) {
    // An error from making the folders is not reported by itself: if the folder is still missing,
    // the file fails to open and the stream test below sets `error`.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Binary mode keeps "\n" as one byte on every platform, so the file matches `JsonText` exactly
    // when read back in binary.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << JsonText(doc);
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace layout
