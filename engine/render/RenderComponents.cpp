/*
 * Fills render components from the JSON of their templates. RegisterRenderComponents hands the
 * registry a loader per component type, and the registry side then calls it with a component, its
 * JSON object and a LoadContext that takes the warnings. Most fields pass the component's present
 * value as the default, so what a template leaves out stays as it was. Meshes and animator
 * controllers given by path go through the current RenderWorld, which keeps them for sharing, and
 * materials through the current Resources. Either may be missing when no engine is current, so the
 * loaders test for null before using them.
 */
#include "engine/render/RenderComponents.h"

#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Compares the string with each entry of `names` exactly, case included. A missing or null field
// gives `def` without a word, while an unknown string and a value that is no string fall through
// to the same warning. For "clearFlags": "depth" it lists "SolidColor", "Depth", "Nothing" and the
// default stands.
template <class E, std::size_t N>
E ReadEnum(const Json& j, std::string_view key, E def,
           const std::array<std::pair<std::string_view, E>, N>& names, const LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (it->is_string()) {
        const auto s = it->get<std::string>();
        for (const auto& [name, value] : names) {
            if (name == s)
                return value;
        }
    }
    std::string options;
    // `options` is empty only before the first name, which is how that one goes without a leading
    // comma.
    for (const auto& [name, value] : names)
        options += fmt::format("{}\"{}\"", options.empty() ? "" : ", ", name);
    ctx.Warn(fmt::format("field \"{}\" should be one of {}; using the default", key, options));
    return def;
}

// A number, or [min, max].
FloatRange ReadRange(const Json& j, std::string_view key, FloatRange def, const LoadContext& ctx) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return def;
    if (it->is_number())
        return {it->get<float>()};
    // Exactly two numbers are needed: [1, 3] becomes {1, 3}, while [1], [1, 2, 3] and [1, "3"]
    // reach the warning. The order of the two is not checked here.
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    ctx.Warn(fmt::format("field \"{}\" should be a number or [min, max]; using the default", key));
    return def;
}

// Null when no engine is current, so callers test the result before they load by path.
Resources* CurrentResources() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->GetResources() : nullptr;
}

// ---- Camera, Light, TextMesh ---------------------------------------------

constexpr std::array kClearFlags{
    std::pair{std::string_view{"SolidColor"}, CameraClearFlags::SolidColor},
    std::pair{std::string_view{"Depth"}, CameraClearFlags::Depth},
    std::pair{std::string_view{"Nothing"}, CameraClearFlags::Nothing},
};

void LoadCamera(Camera& c, const Json& j, LoadContext& ctx) {
    c.orthographic = json::ReadBool(j, "orthographic", c.orthographic, &ctx);
    c.fieldOfView = json::ReadFloat(j, "fieldOfView", c.fieldOfView, &ctx);
    c.orthographicSize = json::ReadFloat(j, "orthographicSize", c.orthographicSize, &ctx);
    c.nearClipPlane = json::ReadFloat(j, "nearClipPlane", c.nearClipPlane, &ctx);
    c.farClipPlane = json::ReadFloat(j, "farClipPlane", c.farClipPlane, &ctx);
    c.clearFlags = ReadEnum(j, "clearFlags", c.clearFlags, kClearFlags, ctx);
    c.backgroundColor = json::ReadVec4(j, "backgroundColor", c.backgroundColor, &ctx);
    c.depth = json::ReadFloat(j, "depth", c.depth, &ctx);
    // The mask is unsigned in the component but read as a signed int, hence a cast each way.
    // Conversion to unsigned wraps, so -1 in a template sets all 32 bits.
    c.cullingMask = static_cast<std::uint32_t>(
        json::ReadInt(j, "cullingMask", static_cast<int>(c.cullingMask), &ctx));
    c.rect = json::ReadVec4(j, "rect", c.rect, &ctx);
    // Comes after both planes are read, since either may be from the template or the default. It
    // only reports: near 0.3 with far 0.2 gives the warning and both values stay. Equal planes and
    // a near plane of 0 are reported as well.
    if (c.nearClipPlane <= 0.f || c.farClipPlane <= c.nearClipPlane)
        ctx.Warn(fmt::format("camera on \"{}\": clip planes {} .. {} are not 0 < near < far",
                             c.gameObject().Name(), c.nearClipPlane, c.farClipPlane));
}

// With a single entry, any other string for "lightType" ends in ReadEnum's warning. A further type
// becomes usable in templates once it has an entry here.
constexpr std::array kLightTypes{
    std::pair{std::string_view{"Directional"}, LightType::Directional},
};

void LoadLight(Light& l, const Json& j, LoadContext& ctx) {
    l.type = ReadEnum(j, "lightType", l.type, kLightTypes, ctx);
    l.color = json::ReadVec4(j, "color", l.color, &ctx);
    l.intensity = json::ReadFloat(j, "intensity", l.intensity, &ctx);
}

constexpr std::array kAnchors{
    std::pair{std::string_view{"UpperLeft"}, TextAnchor::UpperLeft},
    std::pair{std::string_view{"UpperCenter"}, TextAnchor::UpperCenter},
    std::pair{std::string_view{"UpperRight"}, TextAnchor::UpperRight},
    std::pair{std::string_view{"MiddleLeft"}, TextAnchor::MiddleLeft},
    std::pair{std::string_view{"MiddleCenter"}, TextAnchor::MiddleCenter},
    std::pair{std::string_view{"MiddleRight"}, TextAnchor::MiddleRight},
    std::pair{std::string_view{"LowerLeft"}, TextAnchor::LowerLeft},
    std::pair{std::string_view{"LowerCenter"}, TextAnchor::LowerCenter},
    std::pair{std::string_view{"LowerRight"}, TextAnchor::LowerRight},
};
constexpr std::array kAlignments{
    std::pair{std::string_view{"Left"}, TextAlignment::Left},
    std::pair{std::string_view{"Center"}, TextAlignment::Center},
    std::pair{std::string_view{"Right"}, TextAlignment::Right},
};

void LoadTextMesh(TextMesh& t, const Json& j, LoadContext& ctx) {
    t.text = json::ReadString(j, "text", t.text, &ctx);
    t.color = json::ReadVec4(j, "color", t.color, &ctx);
    t.characterSize = json::ReadFloat(j, "characterSize", t.characterSize, &ctx);
    t.fontSize = json::ReadInt(j, "fontSize", t.fontSize, &ctx);
    t.lineSpacing = json::ReadFloat(j, "lineSpacing", t.lineSpacing, &ctx);
    t.anchor = ReadEnum(j, "anchor", t.anchor, kAnchors, ctx);
    t.alignment = ReadEnum(j, "alignment", t.alignment, kAlignments, ctx);
}

// ---- MeshRenderer --------------------------------------------------------

// A primitive by name with the fields of `j` as its dimensions; null when
// `name` is no primitive.
std::optional<Mesh> MakePrimitive(std::string_view name, const Json& j, const LoadContext& ctx) {
    // Both helpers read from `j` with the default given at the call, so a bare "Sphere" gets
    // radius 0.5, 24 segments and 16 rings. They run only in the branch whose name matched, so an
    // unknown name reads no dimensions.
    auto f = [&](const char* key, float def) { return json::ReadFloat(j, key, def, &ctx); };
    auto i = [&](const char* key, int def) { return json::ReadInt(j, key, def, &ctx); };
    if (name == "Box")
        return Mesh::Box(json::ReadVec3(j, "size", glm::vec3(1.f), &ctx));
    if (name == "Sphere")
        return Mesh::Sphere(f("radius", 0.5f), i("segments", 24), i("rings", 16));
    if (name == "Cylinder")
        return Mesh::Cylinder(f("radius", 0.5f), f("height", 2.f), i("segments", 24));
    if (name == "Cone")
        return Mesh::Cone(f("radius", 0.5f), f("height", 1.f), i("segments", 24));
    if (name == "Capsule")
        return Mesh::Capsule(f("radius", 0.5f), f("height", 2.f), i("segments", 24), i("rings", 8));
    if (name == "Plane")
        return Mesh::Plane(f("width", 10.f), f("depth", 10.f), i("subdivisions", 1));
    if (name == "Quad")
        return Mesh::Quad(f("width", 1.f), f("height", 1.f));
    return std::nullopt;
}

// "mesh": a primitive's name, or {"primitive": name, dimensions..., "faceted":
// bool}; a mesh registered by name; or a mesh file's resource path.
void LoadRendererMesh(MeshRenderer& r, const Json& field, LoadContext& ctx) {
    // The name is tried in a fixed order: shared primitive, new primitive, registered mesh, file,
    // and last a name left for later. A registered mesh called "Box" is therefore not reached from
    // here. Without a RenderWorld, primitives are still built but not shared, and any other plain
    // name goes straight to the last case.
    RenderWorld* world = RenderWorld::Current();
    const bool isObject = field.is_object();
    const std::string name = isObject ? json::ReadString(field, "primitive", "", &ctx)
                                      : (field.is_string() ? field.get<std::string>() : "");
    // Catches three cases at once: an object without "primitive", an empty string, and a value
    // that is neither object nor string. The renderer keeps the mesh it had.
    if (name.empty()) {
        ctx.Warn("\"mesh\" should be a name, a path or {\"primitive\": ...}");
        return;
    }
    // Stands in for the dimensions when only a name is given. Being static, it can be bound by
    // reference below like `field`, so neither form copies JSON.
    static const Json kNoFields = Json::object();
    const Json& dims = isObject ? field : kNoFields;
    // Primitives of the same shape and size are built once and shared.
    const std::string key = "#primitive " + dims.dump() + " " + name;
    if (world) {
        // A hit returns before the dimensions are read, so reading them, with any warnings that
        // causes, happens only when the mesh is built.
        if (MeshPtr shared = world->FindMesh(key)) {
            r.mesh = std::move(shared);
            return;
        }
    }
    if (auto primitive = MakePrimitive(name, dims, ctx)) {
        // Done before the mesh is registered, so what is shared under the key is already the
        // faceted form. After that the mesh is const and can no longer be changed for one
        // renderer.
        if (json::ReadBool(dims, "faceted", false, &ctx))
            primitive = primitive->Faceted();
        r.mesh = std::make_shared<const Mesh>(std::move(*primitive));
        if (world)
            world->RegisterMesh(key, r.mesh);
        return;
    }
    // The object form can name nothing but a primitive, so the search ends here instead of trying
    // registered meshes and files.
    if (isObject) {
        ctx.Warn(fmt::format("unknown primitive \"{}\"", name));
        return;
    }
    if (world) {
        // A registered mesh is looked up when it is first drawn, so one that
        // is made on demand is not made for a game that never draws it.
        if (world->HasMesh(name)) {
            r.meshName = name;
            return;
        }
        // Reached only for a name that is not registered, so a registered mesh takes precedence
        // over a file of the same name.
        Resources* res = CurrentResources();
        if (res && res->Exists(name, ".json")) {
            // A broken file gives null, and LoadMesh has then logged the reason or kept the
            // failure from an earlier call.
            r.mesh = world->LoadMesh(*res, name);
            return;
        }
    }
    // Perhaps a mesh the game builds in code and registers later.
    r.meshName = name;
    ctx.Warn(
        fmt::format("mesh \"{}\" is neither a primitive, a registered mesh nor a file yet", name));
}

// The material has four cases, tested in order: a path, an inline object, a "material" of any
// other kind, and only without "material" the bare "color". So "color" beside a "material" is
// ignored, even if that "material" is null and earns the warning.
void LoadMeshRenderer(MeshRenderer& r, const Json& j, LoadContext& ctx) {
    if (auto it = j.find("mesh"); it != j.end())
        LoadRendererMesh(r, *it, ctx);
    // "material": a resource path or an inline {"color": [...]}; "color" alone
    // is the shorthand for an inline material.
    auto m = j.find("material");
    if (m != j.end() && m->is_string()) {
        const std::string path = m->get<std::string>();
        // Without Resources the field keeps its value, and the test below then judges that value.
        if (Resources* res = CurrentResources())
            r.material = res->LoadMaterial(path);
        if (!r.material)
            ctx.Warn(fmt::format("material \"{}\" not found", path));
    } else if (m != j.end() && m->is_object()) {
        // Each inline material is a new object owned by this renderer alone, unlike one loaded by
        // path. Its constructor's color is the default when "color" is left out.
        auto inline_ = std::make_shared<Material>();
        inline_->name = json::ReadString(*m, "name", "", &ctx);
        inline_->color = json::ReadVec4(*m, "color", inline_->color, &ctx);
        r.material = std::move(inline_);
    } else if (m != j.end()) {
        ctx.Warn("\"material\" should be a path or {\"color\": [r, g, b, a]}");
    } else if (j.contains("color")) {
        auto inline_ = std::make_shared<Material>();
        inline_->color = json::ReadVec4(j, "color", inline_->color, &ctx);
        r.material = std::move(inline_);
    }
    // Read whichever way the material came, so a tint can go with a path as well as with an inline
    // material.
    r.tint = json::ReadVec4(j, "tint", r.tint, &ctx);
}

// ---- ParticleSystem ------------------------------------------------------

constexpr std::array kShapes{
    std::pair{std::string_view{"Cone"}, ParticleShape::Cone},
    std::pair{std::string_view{"Sphere"}, ParticleShape::Sphere},
    std::pair{std::string_view{"Point"}, ParticleShape::Point},
};
constexpr std::array kSpaces{
    std::pair{std::string_view{"Local"}, ParticleSpace::Local},
    std::pair{std::string_view{"World"}, ParticleSpace::World},
};

// The times and the seed go to the component itself, the rest to its `emission`, although the
// template keeps them all side by side in one object.
void LoadParticleSystem(ParticleSystem& ps, const Json& j, LoadContext& ctx) {
    ps.playOnAwake = json::ReadBool(j, "playOnAwake", ps.playOnAwake, &ctx);
    ps.useUnscaledTime = json::ReadBool(j, "useUnscaledTime", ps.useUnscaledTime, &ctx);
    ps.seed = static_cast<std::uint32_t>(json::ReadInt(j, "seed", 0, &ctx));
    ParticleEmission& e = ps.emission;
    e.duration = json::ReadFloat(j, "duration", e.duration, &ctx);
    e.looping = json::ReadBool(j, "looping", e.looping, &ctx);
    e.startDelay = json::ReadFloat(j, "startDelay", e.startDelay, &ctx);
    e.startLifetime = ReadRange(j, "startLifetime", e.startLifetime, ctx);
    e.startSpeed = ReadRange(j, "startSpeed", e.startSpeed, ctx);
    e.startSize = ReadRange(j, "startSize", e.startSize, ctx);
    e.startColor = json::ReadVec4(j, "startColor", e.startColor, &ctx);
    e.rateOverTime = json::ReadFloat(j, "rateOverTime", e.rateOverTime, &ctx);
    e.maxParticles = json::ReadInt(j, "maxParticles", e.maxParticles, &ctx);
    e.gravityModifier = json::ReadFloat(j, "gravityModifier", e.gravityModifier, &ctx);
    // Two floats of the emission travel as one vec2: [1, 0] sets sizeStart to 1 and sizeEnd to 0.
    // The default is built from the present pair, so leaving the field out writes back the same
    // values.
    const glm::vec2 size = json::ReadVec2(j, "sizeOverLifetime", {e.sizeStart, e.sizeEnd}, &ctx);
    e.sizeStart = size.x;
    e.sizeEnd = size.y;
    if (auto it = j.find("colorOverLifetime"); it != j.end()) {
        if (it->is_array() && it->size() == 2) {
            // ReadVec4 finds its value by key, so the two array elements are given keys in a
            // temporary object. nlohmann::json turns a list of pairs that start with strings into
            // an object, not an array.
            const Json pair = {{"a", (*it)[0]}, {"b", (*it)[1]}};
            e.colorStart = json::ReadVec4(pair, "a", e.colorStart, &ctx);
            e.colorEnd = json::ReadVec4(pair, "b", e.colorEnd, &ctx);
        } else {
            ctx.Warn("\"colorOverLifetime\" should be [[r, g, b, a], [r, g, b, a]]");
        }
    }
    e.shape = ReadEnum(j, "shape", e.shape, kShapes, ctx);
    e.shapeAngle = json::ReadFloat(j, "shapeAngle", e.shapeAngle, &ctx);
    e.shapeRadius = json::ReadFloat(j, "shapeRadius", e.shapeRadius, &ctx);
    e.simulationSpace = ReadEnum(j, "simulationSpace", e.simulationSpace, kSpaces, ctx);
    if (auto it = j.find("bursts"); it != j.end()) {
        if (!it->is_array()) {
            ctx.Warn("\"bursts\" should be a list of {\"time\", \"count\"}");
        } else {
            // Bursts are appended in the order of the list, not sorted by time. One without "time"
            // gets 0, one without "count" a count of 0.
            for (const Json& b : *it) {
                ParticleBurst burst;
                burst.time = json::ReadFloat(b, "time", 0.f, &ctx);
                burst.count = json::ReadInt(b, "count", 0, &ctx);
                e.bursts.push_back(burst);
            }
        }
    }
}

// ---- Animator ------------------------------------------------------------

constexpr std::array kUpdateModes{
    std::pair{std::string_view{"Normal"}, AnimatorUpdateMode::Normal},
    std::pair{std::string_view{"UnscaledTime"}, AnimatorUpdateMode::UnscaledTime},
};

void LoadAnimator(Animator& a, const Json& j, LoadContext& ctx) {
    a.speed = json::ReadFloat(j, "speed", a.speed, &ctx);
    a.updateMode = ReadEnum(j, "updateMode", a.updateMode, kUpdateModes, ctx);
    a.keepStateOnDisable = json::ReadBool(j, "keepStateOnDisable", a.keepStateOnDisable, &ctx);
    // Has to stay the last field: the return below leaves the function when there is no
    // controller, and anything read after it would be skipped.
    auto it = j.find("controller");
    if (it == j.end())
        return;
    if (it->is_string()) {
        RenderWorld* world = RenderWorld::Current();
        // Animators that name the same path share one controller, as LoadController keeps its
        // results. A failed load assigns null; without a world or Resources the controller stays
        // as it was.
        if (world && CurrentResources())
            a.controller = world->LoadController(*CurrentResources(), it->get<std::string>());
    } else if (it->is_object()) {
        std::vector<std::string> warnings;
        // An inline controller is parsed for this animator alone. Warnings do not decide the
        // outcome: they are passed on with the object's name, and the controller is replaced
        // whenever FromJson gives one.
        auto c = AnimatorController::FromJson(*it, warnings);
        for (const auto& w : warnings)
            ctx.Warn(fmt::format("animator controller on \"{}\": {}", a.gameObject().Name(), w));
        if (c)
            a.controller = std::make_shared<const AnimatorController>(std::move(*c));
    } else {
        ctx.Warn("\"controller\" should be a path or an object");
    }
}

}  // namespace

// The loaders are local to this source, so this is the one way to them. A new component type needs
// both a loader above and a line here.
void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register<Camera>("Camera", LoadCamera);
    registry.Register<Light>("Light", LoadLight);
    registry.Register<MeshRenderer>("MeshRenderer", LoadMeshRenderer);
    registry.Register<ParticleSystem>("ParticleSystem", LoadParticleSystem);
    registry.Register<Animator>("Animator", LoadAnimator);
    registry.Register<TextMesh>("TextMesh", LoadTextMesh);
}

}  // namespace engine
