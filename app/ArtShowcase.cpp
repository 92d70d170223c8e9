#include "ArtShowcase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "view/art/ArtLibrary.h"

namespace island::app {
namespace {

using art::ArtEntry;
using art::ArtLibrary;
using art::ArtPivot;

constexpr float kSea = -1.0f;    // sea level
constexpr float kFloor = -0.7f;  // the land tiles' top
constexpr float kTile = 3.0f;
constexpr float kMarkerFoot = 0.14f;  // the build marker's root over the ground in play
constexpr float kFacing = 205.f;      // turns models' fronts (+Z) towards the camera

// What a template instance is set to show.
enum class Setup { None, Walk, Swim, Boost };

// One thing laid out: a bare model of the library, or an instance of one of
// the templates the game's pool hands out (floats, workers, fish, the
// marker), which the renderer draws as the game does, posed by its animator.
struct Item {
    const ArtEntry* entry = nullptr;
    glm::vec3 at{0.f};
    float yaw = kFacing;
    float scale = 1.f;
    std::string label;   // empty: none (the tiles under other models)
    float reach = 0.6f;  // how far in front of it (-Z, units) its name goes
    std::string prefab;  // a template under Prefab/ instead of `entry`
    Setup setup = Setup::None;
    engine::GameObject* instance = nullptr;  // the template's instance, once made
};

// "Art/Worker0/walk" -> "Worker0 walk", "Art/Float_Wood3" -> "Wood3"; with
// `twoLines` a long name breaks where its words or parts meet
// ("Worker0\nwalk", "zanclus\ncornutus", "Diamond\nBox").
std::string Label(const std::string& name, bool twoLines) {
    std::string s = name.rfind("Art/", 0) == 0 ? name.substr(4) : name;
    for (const char* prefix : {"Float_", "Fish_"}) {
        if (s.rfind(prefix, 0) == 0)
            s = s.substr(std::string(prefix).size());
    }
    bool broken = false;
    for (char& c : s) {
        if (c == '/' || c == '_') {
            c = twoLines && !broken ? '\n' : ' ';
            broken = broken || twoLines;
        }
    }
    if (twoLines && !broken && s.size() > 8) {
        for (std::size_t i = s.size() - 1; i > 0; --i) {
            if (std::isupper(static_cast<unsigned char>(s[i]))) {
                s.insert(i, 1, '\n');
                break;
            }
        }
    }
    return s;
}

glm::mat4 Model(const Item& item) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), item.at);
    m = glm::rotate(m, glm::radians(item.yaw), glm::vec3(0.f, 1.f, 0.f));
    return glm::scale(m, glm::vec3(item.scale));
}

float Centred(std::size_t i, std::size_t count, float pitch) {
    return (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * pitch;
}

// The bare models shown; floats, workers, fish and the marker come through
// their templates instead.
struct Groups {
    std::vector<const ArtEntry*> land, trees, build, boats;
};

Groups Sort(const ArtLibrary& lib) {
    Groups g;
    std::vector<const ArtEntry*> seen;
    for (const ArtEntry& e : lib.Entries()) {
        // A second name for a model already shown is left out.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const ArtEntry* s) { return s->mesh == e.mesh; }))
            continue;
        seen.push_back(&e);
        if (e.group == "Land")
            g.land.push_back(&e);
        else if (e.group == "Tree")
            g.trees.push_back(&e);
        else if (e.group == "Build")
            g.build.push_back(&e);
        else if (e.group == "Boat")
            g.boats.push_back(&e);
    }
    // The jetty last in its row, so that it can reach out over the sea.
    std::stable_partition(g.build.begin(), g.build.end(),
                          [](const ArtEntry* e) { return e->pivot != ArtPivot::Shore; });
    return g;
}

Item Template(std::string prefab, glm::vec3 at, float yaw, float scale, std::string label,
              Setup setup = Setup::None) {
    Item item;
    item.prefab = std::move(prefab);
    item.at = at;
    item.yaw = yaw;
    item.scale = scale;
    item.label = std::move(label);
    item.setup = setup;
    return item;
}

constexpr const char* kFloats[] = {"Wood0", "Wood1",  "Wood2", "Wood3",     "Wood4",
                                   "Wood5", "Stone0", "Sand0", "DiamondBox"};
constexpr const char* kFish[] = {"chaetodon_collare", "longnose", "zanclus_cornutus", "zebrasoma"};

// Rows from the back of the picture to the front, tallest first, each on its
// own strip of land (or on the sea) with water between the rows: a row's
// names lie on the water in front of it, clear of the models, and nothing
// stands in front of the land tiles, which come last.
std::vector<Item> Layout(const Groups& g) {
    std::vector<Item> items;
    auto bare = [&](const ArtEntry* e, glm::vec3 at, float yaw, float scale, std::string label,
                    float reach) {
        Item item;
        item.entry = e;
        item.at = at;
        item.yaw = yaw;
        item.scale = scale;
        item.label = std::move(label);
        item.reach = reach;
        items.push_back(std::move(item));
    };
    auto plain = [&](float x, float z) {
        if (!g.land.empty())
            bare(g.land.front(), {x, kFloor, z}, 0.f, 1.f, {}, 0.f);
    };
    // Fish, the swimmers and the boats on the sea (fish over the water:
    // under it they would be harder to judge).
    float z = 0.f;
    for (std::size_t i = 0; i < std::size(kFish); ++i) {
        items.push_back(Template(std::string("Fish/") + kFish[i],
                                 {-11.6f + 3.f * static_cast<float>(i), kSea + 0.5f, z}, 240.f,
                                 1.7f, Label(std::string("Art/Fish_") + kFish[i], true)));
        items.back().reach = 0.55f;
    }
    for (int model = 0; model < 2; ++model) {
        const std::string name = "Worker" + std::to_string(model);
        items.push_back(Template("Worker/" + name,
                                 {0.4f + 2.3f * static_cast<float>(model), kSea - 0.4f, z + 0.3f},
                                 kFacing, 1.8f, name + "\nswim", Setup::Swim));
        items.back().reach = 1.f;
    }
    for (std::size_t i = 0; i < g.boats.size(); ++i)
        bare(g.boats[i], {5.8f + 4.f * static_cast<float>(i), kSea, z + 0.3f}, 120.f, 1.f,
             Label(g.boats[i]->name, false), 1.6f);
    // The trees, and the marker as the game shows it over a spot to build.
    z -= 6.2f;
    const std::size_t standing = g.trees.size() + 1;
    for (std::size_t i = 0; i < standing; ++i) {
        const float x = Centred(i, standing, kTile);
        plain(x, z);
        if (i < g.trees.size()) {
            bare(g.trees[i], {x, kFloor, z}, kFacing, 1.2f, Label(g.trees[i]->name, false), 1.25f);
            continue;
        }
        // Its arrow is turned to face the game's camera; turned back here
        // to face this one.
        items.push_back(
            Template("BuildTip", {x, kFloor + kMarkerFoot, z}, -38.3f, 1.f, "BuildTip"));
        items.back().reach = 1.25f;
    }
    // The build objects; the bridge, a jetty, at the end reaching out over
    // the sea.
    z -= 4.2f;
    for (std::size_t i = 0; i < g.build.size(); ++i) {
        const float x = Centred(i, g.build.size(), kTile);
        plain(x, z);
        if (g.build[i]->pivot == ArtPivot::Shore && i + 1 == g.build.size()) {
            bare(g.build[i], {x + 0.3f, kFloor, z}, 90.f, 1.2f, Label(g.build[i]->name, false),
                 1.25f);
            continue;
        }
        bare(g.build[i], {x, kFloor, z}, kFacing, 1.2f, Label(g.build[i]->name, false), 1.25f);
    }
    // Workers twice their size on a strip of land, as their animators pose
    // them: asleep, walking, walking with the speed boost's trail.
    z -= 4.2f;
    for (std::size_t t = 0; t < 5; ++t)
        plain(Centred(t, 5, kTile), z);
    struct Pose {
        Setup setup;
        const char* name;
    };
    const Pose onLand[] = {{Setup::None, "sleep"}, {Setup::Walk, "walk"}, {Setup::Boost, "boost"}};
    for (int model = 0; model < 2; ++model) {
        for (int p = 0; p < 3; ++p) {
            const std::size_t i = static_cast<std::size_t>(model * 3 + p);
            const std::string name = "Worker" + std::to_string(model);
            items.push_back(Template("Worker/" + name, {Centred(i, 6, 2.6f), kFloor, z + 0.3f},
                                     kFacing, 2.f, name + "\n" + onLand[p].name, onLand[p].setup));
            items.back().reach = 1.4f;
        }
    }
    // Floats larger than in play (0.4), so their make can be seen.
    z -= 3.7f;
    const std::size_t floats = std::size(kFloats);
    for (std::size_t i = 0; i < floats; ++i) {
        items.push_back(Template(std::string("Float/") + kFloats[i],
                                 {Centred(i, floats, 1.9f), kSea, z}, kFacing, 0.62f,
                                 Label(kFloats[i], true)));
        items.back().reach = 0.8f;
    }
    // Last, in front of everything, each land tile on its own.
    z -= 3.7f;
    for (std::size_t i = 0; i < g.land.size(); ++i)
        bare(g.land[i], {Centred(i, g.land.size(), kTile + 0.8f), kFloor, z}, 0.f, 1.f,
             Label(g.land[i]->name, true), 2.f);
    return items;
}

// Puts the template items into the scene, set to show what they are for,
// and runs the engine a little so animators reach their poses and the
// effects are under way. Items whose template fails to load are dropped.
void Instantiate(engine::Engine& engine, std::vector<Item>& items) {
    for (Item& item : items) {
        if (item.prefab.empty())
            continue;
        engine::GameObject* t = engine.GetResources().LoadTemplate("Prefab/" + item.prefab);
        if (!t) {
            engine::Log::ErrorF("showcase: no template Prefab/{}", item.prefab);
            continue;
        }
        item.instance = engine::Instantiate(
            *t, item.at, glm::angleAxis(glm::radians(item.yaw), glm::vec3(0.f, 1.f, 0.f)));
        item.instance->transform().SetLocalScale(glm::vec3(item.scale));
        engine::Transform* model = item.instance->transform().Find("model");
        auto* anim = model ? model->gameObject().GetComponent<engine::Animator>() : nullptr;
        if (anim && item.setup != Setup::None) {
            anim->SetBool("Walk", true);
            anim->SetBool("OnLand", item.setup != Setup::Swim);
            anim->SetFloat("MoveSpeed", 1.5f);
        }
        if (engine::Transform* trail = item.instance->transform().Find("trailing");
            trail && item.setup == Setup::Boost)
            trail->gameObject().SetActive(true);
        if (item.setup == Setup::Swim) {
            // As the worker takes it: a child 0.3 over the swimmer, playing.
            if (engine::GameObject* s =
                    engine.GetResources().LoadTemplate("Prefab/Worker/swiming")) {
                engine::GameObject* splash = engine::Instantiate(*s, &item.instance->transform());
                splash->transform().SetLocalPosition({0.f, 0.3f, 0.f});
                if (auto* ps = splash->GetComponent<engine::ParticleSystem>())
                    ps->Play();
            }
        }
    }
    std::erase_if(items, [](const Item& i) { return !i.prefab.empty() && !i.instance; });
    // The boosted workers walk the last stretch to their places, so their
    // trails lie behind them as in play.
    constexpr int kFrames = 90;
    const glm::vec3 approach(-3.2f, 0.f, 1.2f);
    for (int frame = 0; frame < kFrames; ++frame) {
        const float left = 1.f - static_cast<float>(frame + 1) / kFrames;
        for (Item& item : items) {
            if (item.setup == Setup::Boost)
                item.instance->transform().SetPosition(item.at + approach * left);
        }
        engine.Frame(1.f / 60.f);
    }
}

// The corners of every model's bounds, in the world: a bare model's, or
// those of every renderer of a template's instance, as it is posed now.
std::vector<glm::vec3> Corners(const std::vector<Item>& items) {
    std::vector<glm::vec3> out;
    auto add = [&](const engine::Bounds& local, const glm::mat4& m) {
        const glm::vec3 lo = local.Min(), hi = local.Max();
        for (int k = 0; k < 8; ++k) {
            const glm::vec3 p(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
            out.push_back(glm::vec3(m * glm::vec4(p, 1.f)));
        }
    };
    engine::RenderWorld* world = engine::RenderWorld::Current();
    std::vector<engine::MeshRenderer*> renderers;
    for (const Item& item : items) {
        if (item.entry) {
            add(item.entry->mesh->bounds, Model(item));
            continue;
        }
        renderers.clear();
        item.instance->GetComponentsInChildren(renderers);
        for (engine::MeshRenderer* r : renderers) {
            const engine::MeshPtr& mesh = world ? world->MeshFor(*r) : r->mesh;
            if (mesh)
                add(mesh->bounds, r->transform().LocalToWorldMatrix());
        }
    }
    return out;
}

glm::vec2 ToPixels(const engine::sdl::View& view, const glm::vec3& p, int width, int height) {
    const glm::vec4 clip = view.viewProjection * glm::vec4(p, 1.f);
    const glm::vec2 ndc = glm::vec2(clip) / std::max(clip.w, 1e-4f);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(height)};
}

struct Extent {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};

Extent Measure(const engine::sdl::CameraPose& pose, const std::vector<glm::vec3>& points, int width,
               int height) {
    const engine::sdl::View view = engine::sdl::Renderer::MakeView(pose, width, height);
    Extent e;
    for (const glm::vec3& p : points) {
        const glm::vec2 px = ToPixels(view, p, width, height);
        e.lo = glm::min(e.lo, px);
        e.hi = glm::max(e.hi, px);
    }
    return e;
}

// A camera looking down at the models as the game's does, as close as lets
// them all fit the band (and the picture's width), centred in it.
engine::sdl::CameraPose Frame(const std::vector<glm::vec3>& points, int width, int height,
                              float top, float bottom) {
    glm::vec3 centre(0.f);
    for (const glm::vec3& p : points)
        centre += p;
    centre /= static_cast<float>(std::max<std::size_t>(points.size(), 1));
    const glm::vec3 down = glm::normalize(glm::vec3(0.f, -1.35f, 1.f));
    const float margin = 0.03f * static_cast<float>(width);
    auto pose = [&](float distance, float shift) {
        engine::sdl::CameraPose p;
        p.fieldOfView = 30.f;
        p.target = centre + glm::vec3(0.f, 0.f, shift);
        p.position = p.target - down * distance;
        return p;
    };
    // Centres the models in the band at a distance: the shift along Z that
    // puts their middle at the band's middle (nearly linear, so a few
    // secant steps do).
    auto centreAt = [&](float distance) {
        const float wanted = (top + bottom) * 0.5f;
        auto error = [&](float shift) {
            const Extent e = Measure(pose(distance, shift), points, width, height);
            return (e.lo.y + e.hi.y) * 0.5f - wanted;
        };
        float a = 0.f, b = 1.f, fa = error(a), fb = error(b);
        for (int i = 0; i < 8 && std::fabs(fb) > 0.5f && fb != fa; ++i) {
            const float c = b - fb * (b - a) / (fb - fa);
            a = b, fa = fb;
            b = c, fb = error(b);
        }
        return b;
    };
    float nearD = 5.f, farD = 400.f;
    for (int i = 0; i < 30; ++i) {
        const float d = (nearD + farD) * 0.5f;
        const Extent e = Measure(pose(d, centreAt(d)), points, width, height);
        const bool fits = e.hi.y - e.lo.y <= bottom - top &&
                          e.hi.x - e.lo.x <= static_cast<float>(width) - 2.f * margin;
        (fits ? farD : nearD) = d;
    }
    return pose(farD, centreAt(farD));
}

engine::sdl::UiDraw Name(const std::string& text, glm::vec2 centre, float unit) {
    engine::sdl::UiDraw t;
    t.kind = engine::sdl::UiDraw::Kind::Text;
    t.text = text;
    t.size = {96.f * unit, 28.f * unit};
    t.position = centre - glm::vec2(t.size.x * 0.5f, 0.f);
    t.fontSize = 9.5f * unit;
    t.color = {1.f, 1.f, 1.f, 1.f};
    t.outline = {0.05f, 0.22f, 0.28f, 0.9f};
    t.align = {0.5f, 0.f};
    return t;
}

}  // namespace

int AddArtShowcase(engine::Engine& engine, int width, int height, float top, float bottom,
                   engine::sdl::DrawList& out) {
    std::vector<Item> items = Layout(Sort(ArtLibrary::Shared()));
    Instantiate(engine, items);
    if (items.empty())
        return 0;
    const engine::sdl::CameraPose pose = Frame(Corners(items), width, height, top, bottom);
    out.camera = pose;
    const engine::sdl::View view = engine::sdl::Renderer::MakeView(pose, width, height);
    const float unit =
        std::min(static_cast<float>(width) / 540.f, static_cast<float>(height) / 960.f);
    int models = 0;
    for (const Item& item : items) {
        if (item.entry)
            out.meshes.push_back(
                {item.entry->mesh, Model(item), engine::Color{1.f}, nullptr, false});
        if (item.label.empty())
            continue;
        ++models;
        // The name in front of the model, on the water before its row.
        const glm::vec3 front = item.at + glm::vec3(0.f, 0.f, -item.reach);
        out.ui.push_back(Name(item.label, ToPixels(view, front, width, height), unit));
    }
    return models;
}

}  // namespace island::app
