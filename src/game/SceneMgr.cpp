/*
 * Looks up the scene's objects, hands the frame tick on to the worlds and switches the island
 * between its normal and its dark look. Init fills the lists, leaves the fires out and subscribes
 * to the speed boost, so before it runs Tick has no world to forward to. The boost handler
 * recolours the light and queues one timer per fire, and each timer comes back through LightFire,
 * which checks the state again. CatchFish shares none of this and works from the camera and the
 * physics hits alone. OnDestroy withdraws the timers and the subscription.
 */
#include "game/SceneMgr.h"

#include "core/Timer.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/FishAi.h"
#include "game/GameConst.h"
#include "game/RewardMgr.h"
#include "game/World.h"
#include "view/CameraMgr.h"

namespace island {

void SceneMgr::Init() {
    // 1.
    if (engine::GameObject* water = engine::GameObject::Find("water")) {
        glm::vec3 p = water->transform().Position();
        p.y = GameConst::SeaHeight;
        water->transform().SetPosition(p);
    } else {
        engine::Log::Warning("SceneMgr: the scene has no \"water\"");
    }
    // 2. Every world is set up, so every object has its saved state.
    worldList.clear();
    const auto& children = transform().Children();
    // World::Init receives the child's index and worldList keeps the same order, so reordering the
    // children in the scene changes both the indices and the world CurWorld returns.
    for (std::size_t i = 0; i < children.size(); ++i) {
        engine::GameObject& child = children[i]->gameObject();
        World* world = child.GetComponent<World>();
        if (!world)
            world = child.AddComponent<World>();
        world->Init(static_cast<int>(i));
        worldList.push_back(world);
    }
    if (worldList.empty())
        engine::Log::Error("SceneMgr: no world under the scene manager");
    // 3.
    engine::GameObject* light = engine::GameObject::Find("Directional Light");
    envLight = light ? light->GetComponent<engine::Light>() : nullptr;
    if (!envLight)
        engine::Log::Warning("SceneMgr: the scene has no \"Directional Light\" with a light");
    // 4.
    fireList.clear();
    if (engine::GameObject* fires = engine::GameObject::Find("Fires")) {
        for (engine::Transform* child : fires->transform().Children()) {
            auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>();
            if (!ps) {
                engine::Log::WarningF("SceneMgr: fire \"{}\" has no particle system",
                                      child->gameObject().Name());
                continue;
            }
            fireList.push_back(ps);
            // Has to come before step 5, which may already queue the fires to be lit.
            ps->Stop(true);
        }
    } else {
        engine::Log::Warning("SceneMgr: the scene has no \"Fires\"");
    }
    isInit = true;
    // 5. A boost still running from the last session shows at once.
    speedRewardData = RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    if (speedRewardData) {
        speedRewardData->RewardValueChange.Add(
            GameEvent<float>::Handler::Bind<&SceneMgr::OnSpeedRewardChange>(this));
        // A value of 0 matches the initial isPlayDark of false, so the handler then returns early
        // and the light keeps the colour it has in the scene.
        OnSpeedRewardChange(speedRewardData->RewardValue());
    } else {
        engine::Log::Error("SceneMgr: no speed boost record; RewardMgr is not set up");
    }
}

void SceneMgr::Tick() {
    for (World* world : worldList)
        world->Tick();
}

void SceneMgr::OnSpeedRewardChange(float value) {
    // 1. Only the switches on and off matter.
    const bool dark = value > 0.f;
    // A boost that moves from 30 to 29 is dark both times and stops here; going on would cancel
    // the fire timers and start the sequence again.
    if (dark == isPlayDark)
        return;
    // 2.
    isPlayDark = dark;
    // 3.
    if (envLight)
        envLight->color = dark ? engine::Color(DarkLight) : engine::colors::white;
    // 4. Fires still waiting to light when the boost ends stay out.
    CancelFireTimers();
    if (dark) {
        for (std::size_t i = 0; i < fireList.size(); ++i) {
            // Fire i waits 0.2 * i seconds, so three fires start at 0, 0.2 and 0.4. The callback
            // carries an index rather than a particle pointer, and LightFire checks it against the
            // list when the timer fires.
            auto timer = Timer::Make(FireInterval * static_cast<float>(i),
                                     Timer::Handler([self = engine::Ref<SceneMgr>(this), i] {
                                         if (SceneMgr* mgr = self.Get())
                                             mgr->LightFire(i);
                                     }));
            fireTimers.push_back(timer);
            TimerUpdate::Instance()->AddTimer(timer);
        }
    } else {
        for (engine::ParticleSystem* fire : fireList)
            fire->Stop(true);
    }
}

// The index must still lie in the list and the dark look must still be on, so a timer that fires
// late lights nothing.
void SceneMgr::LightFire(std::size_t index) {
    if (index < fireList.size() && isPlayDark)
        fireList[index]->Play(true);
}

void SceneMgr::CancelFireTimers() {
    // OnDestroy comes here too, when TimerUpdate may already be gone. Timers that have fired stay
    // in the list until it is cleared, so RemoveTimer can be handed those as well.
    if (TimerUpdate::HasInstance()) {
        for (const auto& t : fireTimers)
            TimerUpdate::Instance()->RemoveTimer(t.get());
    }
    fireTimers.clear();
}

void SceneMgr::CatchFish(const glm::vec3& screenPos) {
    // 1.
    CameraMgr* rig = CameraMgr::HasInstance() ? CameraMgr::Instance() : nullptr;
    engine::Camera* camera = rig ? rig->MainCamera : nullptr;
    if (!camera) {
        // Once: a held net asks every frame.
        if (!warnedNoCamera)
            engine::Log::Warning("SceneMgr: no main camera to catch fish with");
        warnedNoCamera = true;
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(screenPos);
    // 2.
    const int count = engine::Physics::SphereCastNonAlloc(ray, CatchRadius, catchHits);
    // 3. The nearest fish, unless land lies in front of it.
    for (int i = 0; i < count; ++i) {
        // The loop compares no distances: it relies on the hits being ordered nearest first and
        // acts on the first that decides the cast.
        engine::GameObject* target = catchHits[static_cast<std::size_t>(i)].gameObject();
        if (!target)
            continue;
        if (target->CompareTag(LandTag))
            return;
        // A disabled fish is passed over and the search goes on behind it. Returning after OnCatch
        // limits one cast to one fish.
        if (auto* fish = target->GetComponent<FishAi>(); fish && fish->Enabled()) {
            fish->OnCatch();
            return;
        }
    }
}

void SceneMgr::OnDestroy() {
    CancelFireTimers();
    // The record came from RewardMgr, so it is touched only while that still exists.
    if (speedRewardData && RewardMgr::Exists())
        speedRewardData->RewardValueChange.Remove(
            GameEvent<float>::Handler::Bind<&SceneMgr::OnSpeedRewardChange>(this));
}

}  // namespace island
