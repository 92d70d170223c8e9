#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/render/RenderListed.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}  // NOLINT(google-explicit-constructor): a constant
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape {
    Cone,    // from a disc of `shapeRadius` in the XY plane, within `shapeAngle` of +Z
    Sphere,  // from inside a ball of `shapeRadius`, outwards
    Point,   // from the origin, in every direction
};

enum class ParticleSpace {
    Local,  // particles follow the emitter as it moves
    World,  // particles stay where they were emitted
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0.f;  // seconds into each cycle of `duration`
    int count = 0;
};

// How a system emits. Sizes and speeds are in the emitter's units, times in
// seconds of the game clock (or of real time with useUnscaledTime).
struct ParticleEmission {
    float duration = 5.f;  // one cycle; a looping system starts the next at once
    bool looping = true;
    float startDelay = 0.f;
    FloatRange startLifetime{5.f};
    FloatRange startSpeed{5.f};
    FloatRange startSize{1.f};
    Color startColor = colors::white;
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    float gravityModifier = 0.f;  // x 9.81 units/s^2 downwards (world -Y)
    // Over each particle's life its size and colour are multiplied by a
    // value running linearly from the first to the second.
    float sizeStart = 1.f, sizeEnd = 1.f;
    Color colorStart = colors::white, colorEnd = colors::white;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.f;  // degrees (cone)
    float shapeRadius = 1.f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
};

// One live particle, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
    float size = 1.f;             // now
    Color color = colors::white;  // now
};

// Emits and moves particles, headless: the renderer only draws them, each
// as a camera-facing square of side `size` centred on `position`, carried to
// the world by SimulationToWorld().
//
// Play and Stop act on the systems of the children too unless told not to.
// Stop ends emission; the particles already out live their lives unless
// cleared. A non-looping system stops emitting after its duration and stops
// playing when its last particle dies. Systems advance once a frame after the
// update pass (RenderWorld), only while enabled on an active object;
// deactivating one clears it, and with playOnAwake it starts again each time
// it becomes enabled.
class ParticleSystem : public Component {
  public:
    ParticleEmission emission;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    std::uint32_t seed = 0;  // 0: one of its own; particles never use the game's random

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);  // settings only; a copy starts stopped

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Advances by `seconds` at once (tests, warming up an effect).
    void Simulate(float seconds, bool withChildren = true);

    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return paused; }
    bool IsEmitting() const { return playing && !paused && emitting; }
    bool IsStopped() const { return !playing && !paused && particles.empty(); }
    // Playing or still showing particles, children included when asked.
    bool IsAlive(bool withChildren = true) const;
    float Time() const { return time; }  // seconds since Play, delay included

    std::span<const Particle> Particles() const { return particles; }
    std::size_t ParticleCount() const { return particles.size(); }
    glm::mat4 SimulationToWorld() const;

    // One frame's step (RenderWorld calls it).
    void Step(float seconds);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void Emit(int count);
    void EmitOne();
    float Random01();
    template <class F>
    void ForTree(bool withChildren, F&& f);

    std::vector<Particle> particles;
    float time = 0.f;
    float emitCarry = 0.f;  // part of a particle owed by the rate
    bool playing = false;
    bool paused = false;
    bool emitting = false;
    std::uint32_t rng = 0;
    std::uint32_t seededWith = 0;
    detail::RenderListed<ParticleSystem> listed;
};

}  // namespace engine
