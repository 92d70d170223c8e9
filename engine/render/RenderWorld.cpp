/*
 * Keeps the render components of one engine and moves its animators and particle systems on once
 * per frame. Frames for animators are first noted as runs of equal deltas, then played at once in
 * a drawn world, or later when an animator is asked or the log fills up. The second half deals
 * with assets: meshes registered by name, made when first needed, and mesh and controller files
 * kept by path. MeshFor joins the two halves, picking a posed mesh from the state an animator
 * shows. Registering a mesh marks the pose index stale, and the next MeshFor that needs it
 * rebuilds it.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace engine {

// The log is emptied as soon as it holds kMaxAnimatorSteps entries and clear() keeps the capacity,
// so noting a frame does not allocate after this.
RenderWorld::RenderWorld() {
    animatorSteps.reserve(kMaxAnimatorSteps);
}
RenderWorld::~RenderWorld() = default;

RenderWorld* RenderWorld::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<RenderWorld>() : nullptr;
}

void RenderWorld::Advance(const TimeState& time) {
    // Neither step calls game code, so the lists cannot change under the loops.
    StepAnimators(time);
    if (!drawn)
        return;
    for (ParticleSystem* ps : particleSystems)
        ps->Step(ps->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
}

void RenderWorld::StepAnimators(const TimeState& time) {
    // The frames an animator missed were stepped with its settings of then:
    // when they change, it plays those first.
    for (Animator* a : animators) {
        // Must come before this frame is added to the log, or the new frame would be played with
        // the old settings too.
        if (a->SettingsChanged()) {
            a->CatchUp();
            a->Settle();
        }
    }
    // Compares bits, not values, so a run replays exactly the delta of each of its frames: 0 and
    // -0 count as different, and a NaN matches itself.
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    ++animatorFrames;
    if (!animatorSteps.empty() && same(animatorSteps.back().deltaTime, time.deltaTime) &&
        same(animatorSteps.back().unscaledDeltaTime, time.unscaledDeltaTime)) {
        // The run grows by moving its end. From frame 0, three frames of 0.02 and one of 0.03
        // leave two entries, with `last` 3 and 4.
        animatorSteps.back().last = animatorFrames;
    } else {
        animatorSteps.push_back({time.deltaTime, time.unscaledDeltaTime, animatorFrames});
    }
    // A world that is not drawn with a steady delta stays at one entry however many frames pass;
    // only changing deltas fill the log.
    if (drawn || animatorSteps.size() >= kMaxAnimatorSteps)
        CatchUpAnimators();
}

void RenderWorld::CatchUpAnimators() {
    for (Animator* a : animators)
        a->CatchUp();
    animatorSteps.clear();  // every animator listed has played them all
}

// Plays the part of each run that lies after `caughtUp`. With runs ending at 3 and 4 and an
// animator at 2, it steps one frame of the first run and one of the second, and ends at 4. The
// delta follows `settledMode`, so a new update mode does not reach back to earlier frames.
void RenderWorld::Replay(const Animator& a) const {
    std::uint64_t done = a.caughtUp;
    for (const AnimatorStep& step : animatorSteps) {
        if (step.last <= done)
            continue;
        const float dt = a.settledMode == AnimatorUpdateMode::UnscaledTime ? step.unscaledDeltaTime
                                                                           : step.deltaTime;
        a.StepFrames(dt, step.last - done);
        done = step.last;
    }
    a.caughtUp = animatorFrames;
}

void RenderWorld::CamerasInDrawOrder(std::vector<Camera*>& out) const {
    out.assign(cameras.begin(), cameras.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

// `make` is dropped after its one call, so a null result is kept and not tried again.
const MeshPtr& RenderWorld::Named::Get() {
    if (make) {
        mesh = make();
        make = nullptr;
    }
    return mesh;
}

void RenderWorld::RegisterMesh(std::string name, MeshPtr mesh) {
    // Replaces an earlier mesh of that name, which may free it while posedBases still holds its
    // address. The flag below makes MeshFor rebuild the index before it looks anything up.
    namedMeshes[std::move(name)] = Named{std::move(mesh), nullptr};
    posedBasesStale = true;
}

void RenderWorld::RegisterMesh(std::string name, std::function<MeshPtr()> make) {
    namedMeshes[std::move(name)] = Named{nullptr, std::move(make)};
    posedBasesStale = true;
}

bool RenderWorld::HasMesh(std::string_view name) const {
    return namedMeshes.contains(std::string(name));
}

MeshPtr RenderWorld::FindMesh(std::string_view name) {
    auto it = namedMeshes.find(std::string(name));
    return it == namedMeshes.end() ? nullptr : it->second.Get();
}

// Names of posed forms and their frames are included, as are the "#primitive ..." keys under which
// template primitives are shared.
std::vector<std::string> RenderWorld::MeshNames() const {
    std::vector<std::string> names;
    names.reserve(namedMeshes.size());
    for (const auto& [name, mesh] : namedMeshes)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

const MeshPtr& RenderWorld::MeshFor(MeshRenderer& renderer) {
    static const MeshPtr none;
    // Comes before `renderer.mesh` is read, since a renderer loaded from a template may so far
    // hold only a mesh name.
    if (!renderer.GetMesh())
        return none;
    const MeshPtr& plain = renderer.mesh;
    if (posedBasesStale)
        IndexPoses();
    // A mesh without posed forms leaves here, before the search for an animator through the
    // parents.
    auto base = posedBases.find(plain.get());
    if (base == posedBases.end())
        return plain;
    const Animator* animator = renderer.gameObject().GetComponentInParent<Animator>();
    if (!animator || !animator->IsActiveAndEnabled() || !animator->controller)
        return plain;
    const AnimatorPose pose = animator->GetPose(0);
    // At a blend of 0.4 the current state's pose is shown, from 0.5 on the next one's. Meshes are
    // switched, not mixed.
    const bool next = pose.next && pose.blend >= 0.5f;
    const std::string* shown = next ? pose.next : pose.current;
    if (!shown || shown->empty())
        return plain;
    poseKey.assign(base->second).append(1, '/').append(*shown);
    auto frames = poseFrames.find(poseKey);
    if (frames == poseFrames.end())
        return plain;
    const std::vector<MeshPtr>& f = frames->second;
    const float time = next ? pose.nextTime : pose.currentTime;
    // Takes the fraction of the loop: time 2.6 with 4 frames gives 0.6, then 2.4, so frame 2. For
    // a tiny negative time the fraction can round to 1, which the std::min below brings back to
    // the last frame. `f` holds at least the form itself, so size() - 1 cannot wrap.
    const float loop = std::isfinite(time) ? time - std::floor(time) : 0.f;
    const auto i =
        std::min(f.size() - 1, static_cast<std::size_t>(loop * static_cast<float>(f.size())));
    return f[i];
}

// With "Fox", "Fox/Run" and "Fox/Run/1" registered, the mesh of "Fox" is entered as a base and
// "Fox/Run" gets two frames. By the same rule "Fox/Run/1" is also entered as a form of "Fox/Run".
void RenderWorld::IndexPoses() {
    posedBases.clear();
    poseFrames.clear();
    // Only the posed models and their forms are made here (a renderer asks).
    for (auto& [name, named] : namedMeshes) {
        const auto slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        auto base = namedMeshes.find(name.substr(0, slash));
        // The base is checked first, so a name that merely contains a slash, like "Art/LandTile"
        // without an "Art", does not get its mesh made.
        if (base == namedMeshes.end() || !named.Get() || !base->second.Get())
            continue;
        posedBases[base->second.mesh.get()] = base->first;
        std::vector<MeshPtr>& frames = poseFrames[name];
        frames.push_back(named.mesh);
        // Numbering has to be without gaps: with "/1" and "/3" registered, only "/1" is taken.
        for (int k = 1;; ++k) {
            auto frame = namedMeshes.find(name + "/" + std::to_string(k));
            if (frame == namedMeshes.end() || !frame->second.Get())
                break;
            frames.push_back(frame->second.mesh);
        }
    }
    posedBasesStale = false;
}

MeshPtr RenderWorld::LoadMesh(Resources& resources, std::string_view path) {
    const std::string key(path);
    if (auto it = meshFiles.find(key); it != meshFiles.end())
        return it->second;
    MeshPtr result;
    if (auto j = resources.LoadJson(path)) {
        std::string error;
        if (auto mesh = Mesh::FromJson(*j, error)) {
            // The path serves as the name when the file gives none. It is set here because the
            // shared mesh is const.
            if (mesh->name.empty())
                mesh->name = key;
            result = std::make_shared<const Mesh>(std::move(*mesh));
        } else {
            Log::ErrorF("mesh \"{}\" is broken: {}", key, error);
        }
    } else if (!resources.Exists(path, ".json")) {
        Log::ErrorF("mesh \"{}\" not found", key);
    }
    // A null result is stored too, so a missing or broken file is logged once and not read again
    // by this world.
    meshFiles[key] = result;
    return result;
}

AnimatorControllerPtr RenderWorld::LoadController(Resources& resources, std::string_view path) {
    const std::string key(path);
    if (auto it = controllerFiles.find(key); it != controllerFiles.end())
        return it->second;
    AnimatorControllerPtr result;
    if (auto j = resources.LoadJson(path)) {
        std::vector<std::string> warnings;
        auto c = AnimatorController::FromJson(*j, warnings);
        // Warnings alone do not reject a controller; the result stays null only when FromJson
        // gives none.
        for (const auto& w : warnings)
            Log::WarningF("animator controller \"{}\": {}", key, w);
        if (c) {
            if (c->name.empty())
                c->name = key;
            result = std::make_shared<const AnimatorController>(std::move(*c));
        }
    } else if (!resources.Exists(path, ".json")) {
        Log::ErrorF("animator controller \"{}\" not found", key);
    }
    controllerFiles[key] = result;
    return result;
}

}  // namespace engine
