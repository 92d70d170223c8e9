#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "core/BaseSend.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/EnumWorkerState.h"
#include "persistence/LocalBindValue.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace island {

class RewardData;
class ResObj;

// A survivor on a pooled worker model ("Worker0", "Worker1"). It rests on a
// land tile until a float waits at the shore, swims out to the nearest one,
// tows it back and delivers it, then fetches the next or goes back to rest.
// Whether it stands on land is probed below it every frame.
class Worker : public engine::Component {
  public:
    static constexpr int HitCount = 30;          // ground-probe hits kept
    static constexpr float ReachSqr = 0.3f;      // squared distance that reaches a tile or float
    static constexpr float DeliverSqr = 1.5f;    // squared distance that reaches the shore point
    static constexpr float SwimHeight = -1.2f;   // a swimmer's height from the second frame on
    static constexpr float ProbeLift = 20.f;     // the probe starts this far above
    static constexpr float ProbeRadius = 0.2f;   //
    static constexpr float BoostFactor = 2.f;    // speed while the boost runs
    static constexpr float SplashHeight = 0.3f;  // the swimming effect above the worker's feet
    static constexpr const char* LandTag = "Land";

    engine::Ref<engine::Animator> anim;  // on the child "model"
    EnumWorkerState State = EnumWorkerState::Sleeping;
    std::unique_ptr<LocalBindBoolValue> onLand;  // in memory only
    std::vector<engine::RaycastHit> hits;        // HitCount records, made once per worker
    glm::vec3 targetMovePos{0.f};                // where it is heading
    engine::Ref<ResObj> targetCollect;           // the float claimed or carried
    engine::Ref<engine::ParticleSystem> ps;      // the swimming effect
    RewardData* speedRewardData = nullptr;       // the DoubleSpeed boost
    // The last ground probe: where it started, the ground's content stamp
    // then, and what it found. A worker at rest over unchanged ground asks
    // the physics world nothing.
    bool probed = false;
    glm::vec3 probeOrigin{0.f};
    std::uint64_t probeStamp = 0;
    bool probeLand = false;
    // The ground (x, z) over which the last survey of the tiles vouched for
    // probeLand: clear of every tile, or over a tile from probeOrigin's
    // height. While the ground is unchanged, nothing is asked in between.
    engine::GroundArea settled;
    engine::Ref<engine::GameObject> goTrail;  // child "trailing", shown while boosted

    Worker() = default;
    // A copy is a fresh worker: it is set up by its own Init.
    Worker(const Worker& other) : Component(other) {}
    ~Worker() override;

    void Init(const glm::vec3& pos);
    void Tick();
    // Claims the waiting float nearest to it; false when it has one already
    // or none waits (then it goes back to rest).
    bool TryCollectResObj();
    void GoSleep();
    // Hands the carried float over at the shore and looks for the next one.
    void CollectOver();
    void RefreshHeight();
    // Whether the ground probe from `origin` finds land; asks the physics
    // world only when the last answer does not settle it.
    bool ProbeLand(const glm::vec3& origin);
    // Bullet's answer: whether a sphere cast down from `origin` meets a land tile.
    bool CastForLand(const glm::vec3& origin);
    void Move();
    void ChangeState(EnumWorkerState state);
    // At pos, at the height of land or sea.
    void SetPos(const glm::vec3& pos);

    void OnResStateChange(Payload payload);
    void OnLandChange(bool value);
    void OnSpeedChange(int level);
    void OnSpeedRewardChange(float value);
    void RefreshAnimSpeed();
    // Back to the pool, listeners removed. Workers stay for the whole game;
    // this is for tearing one down on purpose.
    void Clear();

    // Units per second now: the upgrade's speed, doubled while boosted.
    float CurrentSpeed() const;
    bool OnLand() const { return onLand && onLand->Value(); }

  private:
    void Unlisten();
    bool listening = false;  // the bus, the upgrade and the boost know it
};

}  // namespace island
