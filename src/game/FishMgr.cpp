/*
 * Sets up the fish, ticks the single ones and moves the school through its group object. Init
 * creates the group, fills the school and only then draws the first goal, because MakeSchool
 * parents its fish to the group and RefreshTarget hands the goal to the finished groupList. After
 * that Tick drives the movement, and each arrival of the group leads to RefreshTarget, which picks
 * a new goal and speed and turns the school.
 */
#include "game/FishMgr.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "game/FishAi.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "ui/util/Util.h"

namespace island {

// With no land the scale is 0.5, so goals span x from -15.5 to 9; from half the land on it is 1
// and the full area is open.
float FishMgr::GoalScale(float landProgress) {
    return std::clamp(landProgress + 0.5f, 0.f, 1.f);
}

void FishMgr::Init() {
    // 1. The single fish, inactive ones too: a fish hidden in the scene still swims.
    fishList.clear();
    gameObject().GetComponentsInChildren<FishAi>(fishList, true);
    for (FishAi* fish : fishList)
        fish->Init(false);
    // 2.
    engine::Random& random = engine::Random::Current();
    // Only x and z of the point are used, so the group starts at height 0. Its goals have height 0
    // too, and the fish keep their depth through their local positions.
    const glm::vec3 u = FishAi::InsideUnitSphere(random);
    engine::GameObject* group = engine::GameObject::Create(GroupName);
    group->transform().SetPosition({StartSpread * u.x, 0.f, StartSpread * u.z});
    tranGroupTarget = &group->transform();
    // 3.
    MakeSchool();
    isInit = true;
    // 4.
    RefreshTarget();
}

void FishMgr::MakeSchool() {
    engine::Random& random = engine::Random::Current();
    groupList.clear();
    groupList.reserve(GroupCount);
    for (int i = 0; i < GroupCount; ++i) {
        const std::string& kind = fishName[static_cast<std::size_t>(
            random.NextRange(0, static_cast<int>(fishName.size())))];
        engine::GameObject* go =
            ObjectPool::Instance().Get(FishAi::PoolPath, kind, tranGroupTarget.Get(), false);
        if (!go) {
            engine::Log::ErrorF("FishMgr: no fish \"{}\" in the pool; the school is one short",
                                kind);
            continue;
        }
        // A fish that leapt before lies in the pool with its behaviour off.
        FishAi* fish = Util::AddMissingComponent<FishAi>(go);
        fish->SetEnabled(true);
        if (auto* collider = go->GetComponent<engine::Collider>())
            collider->SetEnabled(true);
        // Parent and local position must be set before Init, which stores the local position as
        // the fish's offset.
        go->transform().SetLocalPosition(GroupRadius * FishAi::InsideUnitSphere(random));
        const float s = random.NextRange(MinScale, MaxScale);
        go->transform().SetLocalScale(glm::vec3(s));
        fish->Init(true, kind);
        groupList.push_back(fish);
    }
}

void FishMgr::RefreshTarget() {
    // 1.
    const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    const float c = GoalScale(world ? world->GetLandUnlockProgress() : 0.f);
    // 2.
    target = {engine::Random::Range(GoalMinX * c, GoalMaxX * c), 0.f,
              engine::Random::Range(GoalMinZ * c, GoalMaxZ * c)};
    // 3.
    moveSpeed = engine::Random::Range(1.5f, 2.5f);
    // 4.
    for (FishAi* fish : groupList)
        fish->SetGroupTarget(target);
}

void FishMgr::Tick() {
    if (!isInit)
        return;
    // 1.
    for (FishAi* fish : fishList)
        fish->Tick();
    // 2. Never past the goal, however long the frame.
    engine::Transform* group = tranGroupTarget.Get();
    // Without a group object the school stands still, but the single fish have already had their
    // tick.
    if (!group)
        return;
    FishAi::StepTowards(*group, target, moveSpeed * engine::Engine::Current().GetTime().deltaTime);
    // 3.
    const glm::vec3 left = target - group->Position();
    if (glm::dot(left, left) < FishAi::ArriveDistanceSq)
        RefreshTarget();
}

}  // namespace island
