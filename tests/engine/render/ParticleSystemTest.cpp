/*
 * Runs ParticleSystem through simulated frames and checks its play state, its emission, the motion
 * of its particles and its handling of bad settings. A typical test gets a stopped, empty system
 * from MakeSystem, overwrites its emission settings, calls Play, advances time with Step or
 * Seconds, then reads back counts or particles. The main fixture marks the current RenderWorld as
 * drawn, because a system does not advance in a world nothing draws. The last fixture leaves that
 * mark unset at first, to check just this.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public testing_support::EngineTest {
  protected:
    // These tests read the particles, as a renderer would.
    void SetUp() override {
        // The base set-up has to run first, since the next line dereferences the current
        // RenderWorld.
        EngineTest::SetUp();
        RenderWorld::Current()->SetDrawn(true);
    }
    // Returns a stopped, empty system, so a test can change its settings before the first particle
    // is born. Particles live exactly 1 s unless the test says otherwise, and several counts below
    // rely on that. The component belongs to its game object, so callers must not delete it.
    ParticleSystem* MakeSystem(const char* name, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // ignore playOnAwake
        ps->emission.startLifetime = 1.f;
        return ps;
    }
    // Converts seconds to whole frames at 60 a second. Adding 0.5 before the cast rounds to the
    // nearest frame, so a product a hair under a whole number does not lose one: 0.9 s gives 54
    // frames, 0.25 s gives 15.
    void Seconds(float s) { Step(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(ParticleSystemTest, PlayOnAwakeStartsASystemWhenItsObjectBecomesActive) {
    auto* ps = GameObject::Create("Fire")->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->IsPlaying());
    auto* idle = GameObject::Create("Idle");
    // Adding the component to an active object starts it at once, as the first half shows. The
    // object is therefore inactive while playOnAwake is cleared, and activating it is what would
    // start the system.
    idle->SetActive(false);
    auto* quiet = idle->AddComponent<ParticleSystem>();
    quiet->playOnAwake = false;
    idle->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildrenUnlessToldNot) {
    ParticleSystem* fire = MakeSystem("Fire");
    ParticleSystem* sparks = MakeSystem("Sparks", &fire->transform());
    ParticleSystem* smoke = MakeSystem("Smoke", &sparks->transform());
    fire->Play();
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(smoke->IsPlaying());
    fire->Stop();
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_FALSE(smoke->IsPlaying());
    // Everything is stopped here, so Play(false) must start the parent alone. The calls after it
    // check the reverse: sparks starts together with its child smoke, and Stop(false) on the
    // parent leaves both running.
    fire->Play(false);
    EXPECT_TRUE(fire->IsPlaying());
    EXPECT_FALSE(sparks->IsPlaying());
    sparks->Play(true);
    fire->Stop(false);
    EXPECT_FALSE(fire->IsPlaying());
    EXPECT_TRUE(sparks->IsPlaying());
    EXPECT_TRUE(smoke->IsPlaying());
}

TEST_F(ParticleSystemTest, EmitsAtItsRateAndInBursts) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.rateOverTime = 20.f;
    ps->emission.startLifetime = 10.f;
    ps->Play();
    Seconds(1.f);
    // 20 particles a second for 60 frames gives 20, and with a 10 s lifetime none has died. The
    // tolerance of one allows for a particle due right at the edge of the last frame.
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 20, 1);

    ParticleSystem* burst = MakeSystem("BuildOver");
    burst->emission.rateOverTime = 0.f;
    burst->emission.duration = 1.f;
    // Each burst is a time within the cycle and a count. The single step fires the first burst,
    // giving 30; 30 more frames pass 0.5 s and give 35. Another 30 make 61 frames, just past the 1
    // s cycle, so the burst at 0 fires again but the one at 0.5 does not: 30 + 5 + 30 = 65.
    burst->emission.bursts = {{0.f, 30}, {0.5f, 5}};
    burst->emission.startLifetime = 10.f;
    burst->Play();
    Step();
    EXPECT_EQ(burst->ParticleCount(), 30u);
    Seconds(0.5f);
    EXPECT_EQ(burst->ParticleCount(), 35u);
    Seconds(0.5f);  // looping: the next cycle bursts again
    EXPECT_EQ(burst->ParticleCount(), 65u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheParticlesLiveOutTheirLives) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.rateOverTime = 60.f;
    ps->emission.startLifetime = 0.5f;
    ps->Play();
    Seconds(1.f);
    const auto out = ps->ParticleCount();
    // At 60 a second and half a second of life, about 30 particles are alive at a time, so 20 is a
    // loose lower bound.
    EXPECT_GT(out, 20u);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // 15 frames are half a lifetime, so the older particles are gone and the younger remain. The
    // next 18 frames bring the total to 0.55 s, longer than even the last-born particle can live.
    Seconds(0.25f);
    EXPECT_LT(ps->ParticleCount(), out);
    EXPECT_GT(ps->ParticleCount(), 0u);
    Seconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_TRUE(ps->IsStopped());

    ps->Play();
    Seconds(0.5f);
    // Clearing takes effect inside the call: the count is 0 and the system no longer alive without
    // another step.
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, AOneShotPlaysUntilItsLastParticleDies) {
    ParticleSystem* ps = MakeSystem("BuildOver");
    ps->emission.looping = false;
    ps->emission.duration = 1.f;
    ps->emission.rateOverTime = 30.f;
    ps->emission.startLifetime = 0.5f;
    ps->Play();
    // 54 frames fall inside the 1 s duration. At 66 frames emission is over, but particles born
    // near the end live until about 1.5 s and keep the system playing. At 96 frames, 1.6 s, they
    // are gone and it stops by itself.
    Seconds(0.9f);
    EXPECT_TRUE(ps->IsEmitting());
    Seconds(0.2f);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsPlaying());
    Seconds(0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, AStartDelayHoldsEmissionBack) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.startDelay = 0.5f;
    // Burst times count from the end of the start delay, so a burst at 0 fires at 0.5 s: nothing
    // after 24 frames, all ten after 36.
    ps->emission.bursts = {{0.f, 10}};
    ps->emission.rateOverTime = 0.f;
    ps->Play();
    Seconds(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    Seconds(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsTheSystem) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.maxParticles = 25;
    // The rate asks for 1000 particles within the second and none dies before 5 s, so only the cap
    // can hold the count at 25.
    ps->emission.rateOverTime = 1000.f;
    ps->emission.startLifetime = 5.f;
    ps->Play();
    Seconds(1.f);
    EXPECT_EQ(ps->ParticleCount(), 25u);
}

TEST_F(ParticleSystemTest, DeactivationClearsASystemAndPausesItsTime) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.rateOverTime = 60.f;
    ps->Play();
    Seconds(0.5f);
    ASSERT_GT(ps->ParticleCount(), 0u);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
    ps->Play();  // played while inactive: it waits
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    // The system had already run for half a second before it was deactivated, so a time of 0 shows
    // that its clock went back to the start and was not merely held.
    EXPECT_FLOAT_EQ(ps->Time(), 0.f);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = MakeSystem("Fire");
    ps->emission.rateOverTime = 60.f;
    ps->Play();
    Seconds(0.5f);
    ps->Pause();
    const auto n = ps->ParticleCount();
    const glm::vec3 where = ps->Particles()[0].position;
    Seconds(0.5f);
    EXPECT_TRUE(ps->IsPaused());
    EXPECT_EQ(ps->ParticleCount(), n);
    EXPECT_EQ(ps->Particles()[0].position, where);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    // Six more frames add about six particles, and none is lost because the oldest is only about
    // 0.6 s into its 1 s life. The count therefore has to change.
    Seconds(0.1f);
    EXPECT_NE(ps->ParticleCount(), n);
}

TEST_F(ParticleSystemTest, ParticlesMoveFadeAndShrinkOverTheirLives) {
    ParticleSystem* ps = MakeSystem("Smoke");
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 1}};
    ps->emission.shape = ParticleShape::Point;
    ps->emission.startSpeed = 2.f;
    ps->emission.startLifetime = 1.f;
    ps->emission.startSize = 0.5f;
    ps->emission.sizeEnd = 0.f;
    ps->emission.colorEnd = {1, 1, 1, 0};
    ps->Play();
    // This step only gives birth to the particle, at age 0; the following 30 frames age it by half
    // a second. One frame more would move it another 2 / 60 = 0.033 units, beyond the tolerance.
    // Size and alpha are then halfway to their end values: 0.5 to 0 gives 0.25, and 1 to 0 gives
    // 0.5.
    Step();
    Seconds(0.5f);
    ASSERT_EQ(ps->ParticleCount(), 1u);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(glm::length(p.position), 1.f, 0.01f);  // 2 units/s for half a second
    EXPECT_NEAR(p.size, 0.25f, 0.01f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.01f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* local = MakeSystem("Trail");
    ParticleSystem* world = MakeSystem("Wake");
    for (ParticleSystem* ps : {local, world}) {
        ps->emission.rateOverTime = 0.f;
        ps->emission.bursts = {{0.f, 1}};
        ps->emission.startSpeed = 0.f;
        ps->emission.shape = ParticleShape::Point;
        ps->emission.startLifetime = 10.f;
        ps->transform().SetPosition({5, 0, 0});
    }
    world->emission.simulationSpace = ParticleSpace::World;
    local->Play();
    world->Play();
    // The particles must be born before the emitters move. With no speed and a point shape they
    // stay where they were emitted, so any difference afterwards comes from the simulation space
    // alone.
    Step();
    local->transform().SetPosition({9, 0, 0});
    world->transform().SetPosition({9, 0, 0});
    auto worldPos = [](ParticleSystem* ps) {
        // Particle positions are in the system's simulation space. The matrix carries the
        // emitter's movement for the local system, giving 9, but not for the world one, whose
        // particle stays at 5.
        return glm::vec3(ps->SimulationToWorld() * glm::vec4(ps->Particles()[0].position, 1.f));
    };
    EXPECT_NEAR(worldPos(local).x, 9.f, 1e-5f);
    EXPECT_NEAR(worldPos(world).x, 5.f, 1e-5f);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    ParticleSystem* ps = MakeSystem("Splash");
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 1}};
    ps->emission.startSpeed = 0.f;
    ps->emission.shape = ParticleShape::Point;
    ps->emission.gravityModifier = 1.f;
    ps->Play();
    Step();
    Seconds(1.f);
    // One second at full gravity changes the velocity by -9.81. The birth step must not count, as
    // a single extra frame would add about -0.16.
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 0.01f);
}

TEST_F(ParticleSystemTest, ParticlesAreReproducibleAndLeaveTheGamesRandomAlone) {
    // The generator is copied by value, here and again at the end, so drawing from the copies
    // leaves the engine's own untouched. Equal draws mean that the particles took no numbers from
    // it.
    Random before = Engine::Current().GetRandom();
    ParticleSystem* a = MakeSystem("A");
    ParticleSystem* b = MakeSystem("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->seed = 42;
        ps->emission.rateOverTime = 30.f;
        ps->Play();
    }
    Seconds(1.f);
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    for (std::size_t i = 0; i < a->ParticleCount(); ++i)
        EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
    Random after = Engine::Current().GetRandom();
    EXPECT_EQ(before.NextRange(0, 1 << 30), after.NextRange(0, 1 << 30));
}

TEST_F(ParticleSystemTest, BrokenSettingsNeverProduceNonFiniteParticles) {
    ParticleSystem* ps = MakeSystem("Broken");
    ps->emission.rateOverTime = NAN;
    ps->emission.bursts = {{0.f, 5}, {NAN, 3}, {-1.f, 4}};
    ps->emission.startSpeed = {NAN, 1.f};
    ps->emission.startLifetime = -3.f;
    ps->emission.duration = 0.f;
    ps->emission.maxParticles = -10;
    ps->Play();
    Seconds(0.5f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    // The negative cap alone keeps the count at 0. It is raised while the system plays, so that
    // the other bad settings are no longer hidden behind it.
    ps->emission.maxParticles = 100;
    Seconds(0.5f);
    for (const Particle& p : ps->Particles())
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.size));
}

// The fixture's driver is the headless one, which nothing draws.
class HeadlessParticlesTest : public testing_support::EngineTest {};

TEST_F(HeadlessParticlesTest, AWorldNothingDrawsLeavesItsParticlesUntilSomethingDrawsIt) {
    RenderWorld& world = *RenderWorld::Current();
    EXPECT_FALSE(world.Drawn()) << "the headless driver draws nothing";
    auto* ps = GameObject::Create("Fire")->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 20.f;
    Step(60);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_EQ(ps->Time(), 0.f);
    // The undrawn second left the clock at 0 and is not made up for. The next 60 frames therefore
    // emit from the start, 20 particles at 20 a second.
    world.SetDrawn(true);
    Step(60);
    EXPECT_NEAR(static_cast<int>(ps->ParticleCount()), 20, 1) << "it starts where it stood";
}

}  // namespace
}  // namespace engine
