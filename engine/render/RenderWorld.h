#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/runtime/EngineSystem.h"

namespace engine {

class Animator;
class AnimatorController;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class Resources;

// What there is to draw, per engine: every render component that is enabled
// on an active object, listed in the order it became so, plus the shared
// assets they use (named meshes built in code, and mesh files and animator
// controllers loaded by path, each loaded once; materials are Resources').
//
// It is also the engine system that advances animators and particle systems,
// once a frame after the update pass, so parameters and plays set in an
// Update take effect in the same frame.
//
// A renderer reads the lists after Engine::Frame and changes nothing.
class RenderWorld final : public EngineSystem {
  public:
    RenderWorld();
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    // The current engine's, or null without an engine.
    static RenderWorld* Current();

    Phase GetPhase() const override { return Phase::AfterUpdate; }
    void Advance(const TimeState& time) override;

    // Whether anything draws this world: true unless a driver says otherwise,
    // and true again once a renderer reads the particle list. Particles exist
    // for the picture alone: they draw from their own random source and
    // nothing in the game reads them, so a world that nothing draws (the
    // headless driver's) leaves them where they are. Animators only note
    // the frames and play them when asked (the game reads their states).
    bool Drawn() const { return drawn; }
    void SetDrawn(bool value) { drawn = value; }

    const std::vector<Camera*>& Cameras() const { return cameras; }
    const std::vector<Light*>& Lights() const { return lights; }
    const std::vector<MeshRenderer*>& MeshRenderers() const { return meshRenderers; }
    // A renderer reading this list draws the world: from then on it counts as
    // drawn (see SetDrawn).
    const std::vector<ParticleSystem*>& ParticleSystems() const {
        drawn = true;
        return particleSystems;
    }
    const std::vector<Animator*>& Animators() const { return animators; }
    const std::vector<TextMesh*>& TextMeshes() const { return textMeshes; }
    // The cameras in drawing order: by depth, then by the list order.
    void CamerasInDrawOrder(std::vector<Camera*>& out) const;

    // Meshes built in code, by the name templates use ("Art/LandTile").
    // "<name>/<pose>" registers a posed form of the mesh "<name>", and
    // "<name>/<pose>/1", "/2", ... further frames of that pose, shown in turn
    // with the form itself over each loop of the state (a stride and its
    // mirror, say).
    void RegisterMesh(std::string name, MeshPtr mesh);
    // A mesh made the first time it is found (the game's models: a game
    // that draws nothing builds none). `make` may give null (no such mesh).
    void RegisterMesh(std::string name, std::function<MeshPtr()> make);
    // Whether the name is registered, without making its mesh.
    bool HasMesh(std::string_view name) const;
    MeshPtr FindMesh(std::string_view name);
    // The names of the meshes registered so far, sorted (the art showcase).
    std::vector<std::string> MeshNames() const;

    // What a renderer draws now: when its mesh is a registered one with posed
    // forms, the form "<name>/<pose>" (or the frame of it that the state's
    // time has reached) of the pose that the nearest animator (on the
    // renderer's object or an ancestor) shows on its first layer (the next
    // state's once a transition is half-way); otherwise, and when that pose
    // has no form, its own mesh. Null when the renderer has no mesh.
    // Allocates nothing once the names have been seen; the reference lives
    // as long as the renderer's mesh or the registration it names.
    const MeshPtr& MeshFor(MeshRenderer& renderer);

    // Resource files by path without extension; null (and an error line)
    // when missing or malformed. Results, failures included, are kept.
    MeshPtr LoadMesh(Resources& resources, std::string_view path);
    std::shared_ptr<const AnimatorController> LoadController(Resources& resources,
                                                             std::string_view path);

    // Component side: OnEnable adds, OnDisable (or the destructor) removes.
    void Add(Camera* c) { cameras.push_back(c); }
    void Remove(Camera* c) { std::erase(cameras, c); }
    void Add(Light* c) { lights.push_back(c); }
    void Remove(Light* c) { std::erase(lights, c); }
    void Add(MeshRenderer* c) { meshRenderers.push_back(c); }
    void Remove(MeshRenderer* c) { std::erase(meshRenderers, c); }
    void Add(ParticleSystem* c) { particleSystems.push_back(c); }
    void Remove(ParticleSystem* c) { std::erase(particleSystems, c); }
    void Add(Animator* c) { animators.push_back(c); }
    // Animator frames stepped so far, and playing those an animator missed.
    std::uint64_t AnimatorFrames() const { return animatorFrames; }
    void Replay(const Animator& animator) const;
    void Remove(Animator* c) { std::erase(animators, c); }
    void Add(TextMesh* c) { textMeshes.push_back(c); }
    void Remove(TextMesh* c) { std::erase(textMeshes, c); }

  private:
    void IndexPoses();
    void StepAnimators(const TimeState& time);
    void CatchUpAnimators();

    // One run of frames stepped with the same deltas: the frames after the
    // previous run's `last` up to this `last`. Kept while some animator has
    // not played them; a world that is drawn plays them at once.
    struct AnimatorStep {
        float deltaTime = 0.f;
        float unscaledDeltaTime = 0.f;
        std::uint64_t last = 0;
    };
    static constexpr std::size_t kMaxAnimatorSteps = 64;  // then every animator catches up
    std::uint64_t animatorFrames = 0;
    std::vector<AnimatorStep> animatorSteps;

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Animator*> animators;
    std::vector<TextMesh*> textMeshes;
    mutable bool drawn = true;

    struct Named {
        MeshPtr mesh;
        std::function<MeshPtr()> make;  // until the mesh is made
        const MeshPtr& Get();
    };
    std::unordered_map<std::string, Named> namedMeshes;
    // Registered meshes that have posed forms, with the name they go by, and
    // each form's frames (the form first); rebuilt after registrations.
    std::unordered_map<const Mesh*, std::string> posedBases;
    std::unordered_map<std::string, std::vector<MeshPtr>> poseFrames;
    bool posedBasesStale = false;
    std::string poseKey;  // scratch for "<name>/<pose>", reused
    std::unordered_map<std::string, MeshPtr> meshFiles;
    std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllerFiles;
};

}  // namespace engine
