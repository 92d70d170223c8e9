/*
 * Runs particle emitters on the CPU. The controls go through ForTree, which applies an action to
 * this system alone or to those gathered from the tree. PlaySelf resets the clock and seeds the
 * generator if needed; each Step then ages and moves the living particles before it emits, so a
 * newborn is not aged until the next step. The flags playing, paused and emitting are separate: a
 * system that has finished emitting stays playing until its last particle is gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/object/GameObject.h"

namespace engine {
namespace {

constexpr int kParticleCap = 100000;  // whatever a template says
constexpr float kGravity = 9.81f;

// The systems of a tree, gathered without allocating once it has grown.
std::vector<ParticleSystem*>& TreeScratch() {
    static std::vector<ParticleSystem*> scratch;
    return scratch;
}

float Finite(float v, float fallback = 0.f) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      emission(other.emission),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      seed(other.seed) {}

// The list is shared by all systems, so f must not walk a tree itself: that would clear the list
// under this loop.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    auto& systems = TreeScratch();
    systems.clear();
    gameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    for (ParticleSystem* ps : systems)
        f(*ps);
    systems.clear();
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& ps) { ps.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        // A stopped system is left alone; were it marked paused, the next Play would only lift the
        // pause and start nothing.
        if (ps.playing)
            ps.paused = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) { ps.particles.clear(); });
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    ForTree(withChildren, [seconds](ParticleSystem& ps) { ps.Step(seconds); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (!withChildren)
        return playing || !particles.empty();
    auto& systems = TreeScratch();
    systems.clear();
    gameObject().GetComponentsInChildren<ParticleSystem>(systems, true);
    const bool alive = std::any_of(systems.begin(), systems.end(), [](const ParticleSystem* ps) {
        return ps->playing || !ps->particles.empty();
    });
    systems.clear();
    return alive;
}

void ParticleSystem::PlaySelf() {
    if (paused) {  // a paused system resumes where it was
        paused = false;
        return;
    }
    // Playing again does not restart a running system.
    if (playing)
        return;
    playing = true;
    emitting = true;
    time = 0.f;
    emitCarry = 0.f;
    // The sequence goes on from play to play unless the seed was changed.
    if (rng == 0 || seed != seededWith) {
        // Seed 0 mixes in the slot index instead. A zero state is replaced by 1, because xorshift
        // never leaves zero; that also lets rng == 0 mean not yet seeded.
        const std::uint32_t s = seed != 0 ? seed : 0x9E3779B9u ^ (SlotIndex() * 2654435761u);
        rng = s != 0 ? s : 1u;
        seededWith = seed;
    }
    particles.reserve(static_cast<std::size_t>(std::clamp(emission.maxParticles, 0, kParticleCap)));
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    playing = false;
    paused = false;
    emitting = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear)
        particles.clear();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the game's own random sequence stays untouched.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is
    // never reached.
    return static_cast<float>(rng >> 8) * (1.f / 16777216.f);
}

void ParticleSystem::EmitOne() {
    const auto cap = static_cast<std::size_t>(std::clamp(emission.maxParticles, 0, kParticleCap));
    // At the cap new particles are dropped; the living ones are not replaced.
    if (particles.size() >= cap)
        return;
    const float twoPi = glm::two_pi<float>();
    const float radius = std::max(0.f, Finite(emission.shapeRadius));
    glm::vec3 pos(0.f), dir(0.f, 0.f, 1.f);
    switch (emission.shape) {
        case ParticleShape::Cone: {
            // The square root spreads the starts evenly over the disc's area. The same rn sets the
            // tilt, so the centre shoots straight and the rim leans most: with radius 1 and angle
            // 25, rn 0.5 starts 0.5 out, tilted 12.5 degrees. Without a radius the tilt gets its
            // own draw.
            const float rn = std::sqrt(Random01()), a = twoPi * Random01();
            const float tilt = glm::radians(std::clamp(Finite(emission.shapeAngle), 0.f, 90.f)) *
                               (radius > 0.f ? rn : Random01());
            pos = glm::vec3(std::cos(a), std::sin(a), 0.f) * (radius * rn);
            dir = {std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt)};
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Point: {
            // An even z and an even angle give directions spread evenly over the sphere; the cube
            // root below does the same for the ball's volume.
            const float z = 2.f * Random01() - 1.f, a = twoPi * Random01();
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = {r * std::cos(a), r * std::sin(a), z};
            if (emission.shape == ParticleShape::Sphere)
                pos = dir * (radius * std::cbrt(Random01()));
            break;
        }
    }
    auto pick = [this](const FloatRange& r) {
        const float lo = Finite(r.min), hi = Finite(r.max);
        return lo + (hi - lo) * Random01();
    };
    Particle p;
    // Kept above zero because Step divides by it.
    p.lifetime = std::max(pick(emission.startLifetime), 1e-3f);
    p.startSize = std::max(pick(emission.startSize), 0.f);
    p.size = p.startSize * emission.sizeStart;
    p.color = emission.startColor * emission.colorStart;
    const float speed = pick(emission.startSpeed);
    // World particles are converted once, at birth, so later moves of the emitter do not carry
    // them along.
    if (emission.simulationSpace == ParticleSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::Step(float dt) {
    if (paused || !std::isfinite(dt) || dt <= 0.f)
        return;
    // A stopped system still steps while particles are left, so they can live out their lives.
    if (!playing && particles.empty())
        return;

    // 1. Age, move and fade what is out; the dead leave (order is not kept).
    glm::vec3 gravity(0.f, -kGravity * Finite(emission.gravityModifier), 0.f);
    // Local velocities are in the emitter's axes, so world down has to be turned into them.
    if (emission.simulationSpace == ParticleSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and i stays put, so the moved one is handled next.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = p.startSize * (emission.sizeStart + (emission.sizeEnd - emission.sizeStart) * t);
        p.color = emission.startColor *
                  (emission.colorStart + (emission.colorEnd - emission.colorStart) * t);
        ++i;
    }

    // 2. Emit for the part of [time, time + dt) past the start delay.
    if (playing) {
        const float duration = std::max(Finite(emission.duration, 5.f), 1e-3f);
        const float delay = std::max(Finite(emission.startDelay), 0.f);
        // With delay 1, time 0.9 and a step of 0.2, from is 0 and to becomes 0.1: only the part
        // past the delay emits.
        const float from = std::max(time - delay, 0.f);
        time += dt;
        float to = time - delay;
        if (emitting && to > from) {
            if (!emission.looping)
                to = std::min(to, duration);
            const float rate = std::max(Finite(emission.rateOverTime), 0.f);
            // The fraction is carried over: 10 per second at 60 steps per second adds about 0.17 a
            // step, so one particle comes out roughly every sixth step.
            emitCarry += rate * (to - from);
            const float whole = std::floor(emitCarry);
            emitCarry -= whole;
            Emit(static_cast<int>(std::min(whole, static_cast<float>(kParticleCap))));
            for (const ParticleBurst& b : emission.bursts) {
                if (!std::isfinite(b.time) || b.time < 0.f || b.time >= duration || b.count <= 0)
                    continue;
                // Cycles k whose burst time b.time + k x duration lies in [from, to).
                const float first = std::ceil((from - b.time) / duration);
                // With duration 5 and a burst at 1, the window [5.9, 6.1) gives k = 1, time 6, and
                // fires. The next window starts at 6.1 and gives k = 2, time 11, so no burst
                // repeats.
                float k = std::max(first, 0.f);
                for (int n = 0; b.time + k * duration < to && n < kParticleCap; ++n, k += 1.f) {
                    if (!emission.looping && k > 0.f)
                        break;
                    Emit(b.count);
                }
            }
            if (!emission.looping && time - delay >= duration)
                emitting = false;
        }
        // Checked after emission, so particles born in this very step keep the system playing.
        if (!emitting && particles.empty())
            playing = false;
    }
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    if (emission.simulationSpace == ParticleSpace::World)
        return glm::mat4(1.f);
    return transform().LocalToWorldMatrix();
}

void ParticleSystem::OnEnable() {
    listed.Join(this);
    if (playOnAwake)
        PlaySelf();
}

void ParticleSystem::OnDisable() {
    listed.Leave();
    // Clearing the flags as well lets the next PlaySelf start from time 0 instead of resuming.
    StopSelf(ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace engine
