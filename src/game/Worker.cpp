/*
 * Runs one worker as a small state machine and tracks whether land lies beneath it. Init places
 * the worker, registers its listeners and tries for a float; from then on Tick moves it towards
 * targetMovePos, changes state on arrival and probes the ground. The probe writes onLand, whose
 * listener OnLandChange sets height, animation and splash and can complete a delivery.
 * TryCollectResObj links the rounds: after a delivery or a ResStateChange message it claims a
 * float or sends the worker to rest. Init must come before Tick, because RefreshHeight
 * dereferences onLand.
 */
#include "game/Worker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "assets/ObjectPool.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Time.h"
#include "game/BuildObj.h"
#include "game/GameConst.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/WorkerMgr.h"
#include "game/World.h"

namespace island {

namespace {

// Only the ground's layer holds land tiles.
constexpr std::uint32_t Ground = 1u << GameConst::GroundLayer;

// Null without a worker manager or before it has found the upgrade, so callers test the result.
NormalUpgradeData* SpeedUpgrade() {
    return WorkerMgr::HasInstance() ? WorkerMgr::Instance()->WorkerSpeed : nullptr;
}

}  // namespace

Worker::~Worker() {
    // The handlers are bound to this object's address and must be gone before its memory is.
    Unlisten();
}

void Worker::Init(const glm::vec3& pos) {
    // A pooled worker can be initialised again; dropping the old listeners first keeps a handler
    // from being registered twice.
    Unlisten();
    // 1. The animator keeps its state while the object is inactive (template setting).
    engine::Transform* model = transform().Find("model");
    anim = model ? model->gameObject().GetComponent<engine::Animator>() : nullptr;
    engine::Transform* trail = transform().Find("trailing");
    goTrail = trail ? &trail->gameObject() : nullptr;
    if (!anim || !goTrail)
        engine::Log::ErrorF("Worker: \"{}\" lacks the model's animator or the child trailing",
                            gameObject().Name());
    if (hits.size() != HitCount)
        hits.resize(HitCount);
    // 2.
    targetMovePos = pos;
    // Throws away the cached probe, so the first RefreshHeight surveys the ground at the new
    // place.
    probed = false;
    if (engine::Animator* a = anim.Get())
        a->Play("Sleep", 0, 0.f);
    State = EnumWorkerState::Sleeping;
    // 3.
    if (!onLand)
        onLand = std::make_unique<LocalBindBoolValue>(true);
    else
        onLand->SetValue(true);
    // Added after the value is set, so the reset to true does not itself run OnLandChange.
    onLand->AddListener(LocalBindBoolValue::Handler::Bind<&Worker::OnLandChange>(this), false);
    if (engine::Animator* a = anim.Get()) {
        a->SetBool("OnLand", true);
        a->SetBool("Walk", false);
    }
    // 4.
    SetPos(pos);
    // 5. A new worker takes the nearest float waiting, if any.
    TryCollectResObj();
    // 6.
    if (!ps) {
        // Fetched only while ps is empty, so a worker initialised again keeps the effect it has.
        if (engine::GameObject* fx =
                ObjectPool::Instance().Get("Worker", "swiming", &transform(), false)) {
            fx->transform().SetLocalPosition({0.f, SplashHeight, 0.f});
            ps = fx->GetComponent<engine::ParticleSystem>();
        }
        if (!ps)
            engine::Log::Error("Worker: the swimming effect Worker/swiming could not be loaded");
    }
    if (engine::ParticleSystem* p = ps.Get())
        p->Stop(true);
    // 7.
    speedRewardData = RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    if (speedRewardData) {
        speedRewardData->RewardValueChange.Add(
            GameEvent<float>::Handler::Bind<&Worker::OnSpeedRewardChange>(this));
        // Called by hand once, so that a boost already running shows its trail on a worker made in
        // the middle of it.
        OnSpeedRewardChange(speedRewardData->RewardValue());
    }
    // 8.
    Send::RegisterMsg(SendType::ResStateChange,
                      BroadcastCallBack::Bind<&Worker::OnResStateChange>(this));
    // 9.
    if (NormalUpgradeData* speed = SpeedUpgrade())
        speed->Level.AddListener(LocalBindIntValue::Handler::Bind<&Worker::OnSpeedChange>(this),
                                 true);
    listening = true;
}

// Undoes the registrations of Init, testing that the singletons involved still exist, since at
// shutdown they may go before the worker. The flag makes a second call harmless, as when Clear is
// followed by the destructor.
void Worker::Unlisten() {
    if (!listening)
        return;
    listening = false;
    if (Send::Exists())
        Send::UnregisterMsg(SendType::ResStateChange,
                            BroadcastCallBack::Bind<&Worker::OnResStateChange>(this));
    // The upgrade lives on the game manager; at teardown it may be gone first.
    if (GameMgr::HasInstance())
        if (NormalUpgradeData* speed = SpeedUpgrade())
            speed->Level.RemoveListener(
                LocalBindIntValue::Handler::Bind<&Worker::OnSpeedChange>(this));
    if (speedRewardData && RewardMgr::Exists())
        speedRewardData->RewardValueChange.Remove(
            GameEvent<float>::Handler::Bind<&Worker::OnSpeedRewardChange>(this));
    if (onLand)
        onLand->RemoveListener(LocalBindBoolValue::Handler::Bind<&Worker::OnLandChange>(this));
}

void Worker::Tick() {
    // 1.
    const auto reached = [this](float squared) {
        // The height counts here, although Move works in x and z only. A swimmer at -1.2 with a
        // target at height 0 has 1.44 from height alone, so it passes DeliverSqr (1.5) only within
        // about 0.24 units sideways.
        const glm::vec3 d = targetMovePos - transform().Position();
        return glm::dot(d, d) < squared;
    };
    switch (State) {
        case EnumWorkerState::Sleeping:
            break;
        case EnumWorkerState::GoSleep:
            Move();
            if (reached(ReachSqr))
                ChangeState(EnumWorkerState::Sleeping);
            break;
        case EnumWorkerState::GoCollect:
            Move();
            if (reached(ReachSqr)) {
                ResObj* res = targetCollect.Get();
                if (!res) {
                    // The float left the sea some other way: look for another.
                    targetCollect = nullptr;
                    TryCollectResObj();
                    break;
                }
                targetMovePos = res->CollectPos;
                res->StartCollect(this);
                // Leaving GoCollect here keeps a later tick from calling StartCollect on the same
                // float again.
                ChangeState(EnumWorkerState::CollectBack);
            }
            break;
        case EnumWorkerState::CollectBack:
            Move();
            // One of two ways to deliver: this one fires on nearing the shore point, the other in
            // OnLandChange when the probe finds land first.
            if (reached(DeliverSqr))
                CollectOver();
            break;
        default:
            engine::Log::Error("not add: " + EnumHelper<EnumWorkerState>::ToString(State));
            break;
    }
    // 2.
    RefreshHeight();
}

void Worker::Move() {
    const glm::vec3 pos = transform().Position();
    const glm::vec3 d(targetMovePos.x - pos.x, 0.f, targetMovePos.z - pos.z);
    const float distance = glm::length(d);
    // On the spot there is no direction to look in, and the division by distance below would be by
    // zero.
    if (distance <= 0.f)
        return;
    transform().LookAt(pos + d);
    // Never past the target: a long frame would otherwise step over the reach
    // test and swing to and fro around it.
    const float step = std::min(engine::Time::DeltaTime() * CurrentSpeed(), distance);
    // At speed 1.5 a frame of 0.02 s allows a step of 0.03; with 0.01 left, the step is 0.01 and
    // ends on the target.
    transform().SetPosition(pos + d / distance * step);
}

// Without the upgrade the base is 1.5, which makes 3 while boosted.
float Worker::CurrentSpeed() const {
    const NormalUpgradeData* speed = SpeedUpgrade();
    const float base = speed ? speed->GetProperty() : 1.5f;
    return base * (speedRewardData && speedRewardData->IsReward() ? BoostFactor : 1.f);
}

void Worker::RefreshHeight() {
    // 1.
    glm::vec3 pos = transform().Position();
    // Uses the answer of the previous probe. When the probe below changes it, OnLandChange
    // corrects the height in the same frame through SetPos.
    pos.y = OnLand() ? GameConst::FloorHeight : SwimHeight;
    transform().SetPosition(pos);
    // 2.
    const bool land = ProbeLand(pos + glm::vec3(0.f, ProbeLift, 0.f));
    // Written only when the answer flips, so OnLandChange runs at the shoreline and not on each
    // frame.
    if (land != onLand->Value())
        onLand->SetValue(land);
}

// Answers from the cheapest source that is sure: the same origin, then the area settled by the
// last survey, then a new survey, and last a real sphere cast. A changed content stamp rules out
// the first two.
bool Worker::ProbeLand(const glm::vec3& origin) {
    const std::uint64_t stamp = engine::Physics::ContentStamp(Ground);
    const glm::vec2 at(origin.x, origin.z);
    if (probed && stamp == probeStamp) {
        if (origin == probeOrigin)
            return probeLand;
        // Still over the ground the last survey vouched for; land only from
        // the height it was made at.
        if ((!probeLand || origin.y == probeOrigin.y) && settled.Contains(at)) {
            // Remembering the new origin lets a worker that stops here pass the equality test next
            // time.
            probeOrigin = origin;
            return probeLand;
        }
    }
    // The tiles' boxes settle the answer but near a tile's edge, where
    // Bullet's cast has to make it.
    const glm::vec2 heading(targetMovePos.x - origin.x, targetMovePos.z - origin.z);
    const engine::ColumnSurvey survey =
        engine::Physics::SurveyColumn(origin, ProbeRadius, heading, Ground);
    bool land = false;
    // Emptied first, so that when the cast decides, no area is vouched for and the next new origin
    // is surveyed again. With nothing reachable, land stays false without a cast.
    settled = {};
    if (survey.clear.Contains(at)) {
        settled = survey.clear;
    } else if (survey.cover && survey.reachable <= HitCount &&
               survey.cover->gameObject().CompareTag(LandTag)) {
        // Taken without a cast only if the tiles in reach fit the HitCount records; with more, the
        // cast might not report this tile, so it has to decide itself.
        land = true;
        settled = survey.covered;
    } else if (survey.reachable > 0) {
        land = CastForLand(origin);
    }
    probed = true;
    probeOrigin = origin;
    probeStamp = stamp;
    probeLand = land;
    return land;
}

bool Worker::CastForLand(const glm::vec3& origin) {
    const int count = engine::Physics::SphereCastNonAlloc(
        origin, ProbeRadius, glm::vec3(0.f, -1.f, 0.f), hits, engine::Physics::kInfinity, Ground);
    // Only the first count records belong to this cast; those after them may be left over from an
    // earlier one.
    for (int i = 0; i < count; ++i) {
        const engine::GameObject* o = hits[static_cast<std::size_t>(i)].gameObject();
        if (o && o->CompareTag(LandTag))
            return true;
    }
    return false;
}

// Runs inside Tick, through the write in RefreshHeight, so state and target may change there after
// the switch is done. SetPos comes before the delivery because the search for the next float
// starts from the worker's position. The state test keeps a worker still on its way to a float
// from delivering it.
void Worker::OnLandChange(bool value) {
    // 1.
    if (engine::Animator* a = anim.Get())
        a->SetBool("OnLand", value);
    // 2.
    SetPos(transform().Position());
    // 3. Stepping ashore with a float delivers it.
    if (value && State == EnumWorkerState::CollectBack && targetCollect)
        CollectOver();
    // 4.
    if (engine::ParticleSystem* p = ps.Get()) {
        if (value)
            p->Stop(true);
        else
            p->Play(true);
    }
}

void Worker::SetPos(const glm::vec3& pos) {
    transform().SetPosition(
        {pos.x, OnLand() ? GameConst::FloorHeight : GameConst::SeaHeight, pos.z});
}

void Worker::ChangeState(EnumWorkerState state) {
    // Stored before the animator is looked at, so a worker without one still goes through its
    // rounds.
    State = state;
    engine::Animator* a = anim.Get();
    switch (state) {
        case EnumWorkerState::Sleeping:
            if (a)
                a->SetBool("Walk", false);
            break;
        case EnumWorkerState::GoSleep:
        case EnumWorkerState::GoCollect:
        case EnumWorkerState::CollectBack:
            if (a)
                a->SetBool("Walk", true);
            break;
        default:
            engine::Log::Error("not add: " + EnumHelper<EnumWorkerState>::ToString(state));
            break;
    }
}

void Worker::RefreshAnimSpeed() {
    if (engine::Animator* a = anim.Get())
        a->SetFloat("MoveSpeed", CurrentSpeed());
}

void Worker::OnSpeedChange(int) {
    RefreshAnimSpeed();
}

void Worker::OnSpeedRewardChange(float value) {
    RefreshAnimSpeed();
    if (engine::GameObject* trail = goTrail.Get())
        trail->SetActive(value > 0.f);
}

bool Worker::TryCollectResObj() {
    // 1.
    if (targetCollect)
        return false;
    // 2.
    ResObj* res = WaveMgr::HasInstance()
                      ? WaveMgr::Instance()->GetCanCollectClosestRes(transform().Position())
                      : nullptr;
    // 3.
    if (!res) {
        GoSleep();
        return false;
    }
    // 4.
    res->SetCollect();
    targetCollect = res;
    // The float's position at the moment of the claim; it is not followed while the worker swims.
    targetMovePos = res->transform().Position();
    ChangeState(EnumWorkerState::GoCollect);
    return true;
}

void Worker::OnResStateChange(Payload) {
    TryCollectResObj();
}

void Worker::GoSleep() {
    // GetRestObj picks at random, so without this test each message that finds no float could send
    // a resting worker to another tile.
    if (State == EnumWorkerState::Sleeping || State == EnumWorkerState::GoSleep)
        return;
    World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    BuildObj* rest = world ? world->GetRestObj() : nullptr;
    // Without a tile to go to it rests where it stands.
    targetMovePos = rest ? rest->transform().Position() : transform().Position();
    ChangeState(EnumWorkerState::GoSleep);
}

void Worker::CollectOver() {
    if (ResObj* res = targetCollect.Get())
        res->CollectOver();
    // Cleared before the search, which returns at once while a claim is held.
    targetCollect = nullptr;
    TryCollectResObj();
}

void Worker::Clear() {
    // Recycling need not destroy the worker, so the destructor cannot be counted on to remove the
    // listeners.
    Unlisten();
    targetCollect = nullptr;
    ObjectPool::Instance().Recycle(&gameObject());
}

}  // namespace island
