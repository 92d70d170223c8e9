/*
 * Moves single fish between random goals near their start and handles a catch from hiding the fish
 * to paying for it. Init must run first, since it fixes the start point, the wander radius and the
 * place in the school that later goals are built from. Tick steps towards the goal and draws a new
 * one on arrival; school fish skip it and get their goals through SetGroupTarget. OnCatch starts a
 * timer that ends in Show, while a pooled copy flies ashore and the end of its flight books the
 * diamond.
 */
#include "game/FishAi.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "assets/ObjectPool.h"
#include "core/Timer.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Random.h"
#include "engine/tween/Tweens.h"
#include "game/BuildObj.h"
#include "game/DiamondLedger.h"
#include "game/FishMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "ui/util/ToolMgr.h"
#include "ui/windows/GameWindow.h"

namespace island {

// Scales the line to the goal by step / distance: with 10 units to go and a step of 2 it covers a
// fifth of the way. A step at least as long as the rest lands exactly on the goal.
void FishAi::StepTowards(engine::Transform& t, const glm::vec3& goal, float step) {
    const glm::vec3 pos = t.Position();
    const glm::vec3 to = goal - pos;
    const float distance = glm::length(to);
    // Written as a negation so that a NaN distance returns here as well as zero, before the
    // division.
    if (!(distance > 0.f))
        return;
    t.SetPosition(distance <= step ? goal : pos + to * (step / distance));
}

// Draws points in the cube from -1 to 1 until one falls inside the sphere. About 52% do, so a few
// rounds are usually enough.
glm::vec3 FishAi::InsideUnitSphere(engine::Random& random) {
    for (;;) {
        const glm::vec3 p(random.NextRange(-1.f, 1.f), random.NextRange(-1.f, 1.f),
                          random.NextRange(-1.f, 1.f));
        if (glm::dot(p, p) <= 1.f)
            return p;
    }
}

glm::vec3 FishAi::OnUnitSphere(engine::Random& random) {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere(random);
        const float lengthSq = glm::dot(p, p);
        // A point this near the centre would mean dividing by almost zero, so it is drawn again.
        if (lengthSq > 1e-6f)
            return p / std::sqrt(lengthSq);
    }
}

float FishAi::RandomHeight() {
    return engine::Random::Range(MinHeight, MaxHeight);
}

void FishAi::Init(bool group) {
    Init(group, gameObject().Name());
}

void FishAi::Init(bool group, std::string name) {
    // 1.
    isGroup = group;
    fishName = std::move(name);
    startPos = transform().Position();
    // 2.
    radius = engine::Random::Range(3.f, 8.f);
    // 3.
    RefreshTarget();
    // 4.
    glm::vec3 p = transform().Position();
    // Set before offset is read, so the offset includes the swimming height; startPos keeps the
    // height the object was placed at.
    p.y = RandomHeight();
    transform().SetPosition(p);
    // 5.
    offset = transform().LocalPosition();
}

void FishAi::RefreshTarget() {
    // The next line replaces the height, so measured flat the goal lies at most radius from
    // startPos, and nearer when the direction points steeply up or down.
    target = startPos + OnUnitSphere(engine::Random::Current()) * radius;
    target.y = RandomHeight();
    moveSpeed = engine::Random::Range(0.2f, 1.8f);
}

void FishAi::Tick() {
    if (isGroup)
        return;
    transform().LookAt(target);
    StepTowards(transform(), target, moveSpeed * engine::Engine::Current().GetTime().deltaTime);
    // Compares squared lengths: 0.3 stands for a distance of about 0.55 units.
    const glm::vec3 to = target - transform().Position();
    if (glm::dot(to, to) < ArriveDistanceSq)
        RefreshTarget();
}

void FishAi::SetGroupTarget(const glm::vec3& pos) {
    target = offset + pos;
    target.y = RandomHeight();
    transform().LookAt(target);
}

void FishAi::OnCatch() {
    // 1. Away for a whole number of seconds; hidden, its collider is out of
    // the world, so the net cannot find it again.
    gameObject().SetActive(false);
    const int seconds = engine::Random::RangeInclusive(MinHideSeconds, MaxHideSeconds);
    // A timer still pending from an earlier catch would bring the fish back too soon.
    if (showTimer && TimerUpdate::HasInstance())
        TimerUpdate::Instance()->RemoveTimer(showTimer.get());
    showTimer =
        Timer::Make(static_cast<float>(seconds), Timer::Handler([self = engine::Ref<FishAi>(this)] {
                        if (FishAi* fish = self.Get())
                            fish->Show();
                    }));
    TimerUpdate::Instance()->AddTimer(showTimer);
    ++FishMgr::Instance()->fishCaught;

    // 2.
    const glm::vec3 p0 = transform().Position();
    World* world = SceneMgr::Instance()->CurWorld();
    BuildObj* anchor = world ? world->GetClosestUnlockBuildObj(EnumBuildType::Sand, p0) : nullptr;
    // The catch ends here without a shore: the fish still returns by its timer, but no copy leaps
    // and nothing is paid.
    if (!anchor)
        return;
    const glm::vec3 shore = anchor->transform().Position();

    // 3. The copy looks like the fish and never counts as one.
    engine::GameObject* copy =
        ObjectPool::Instance().Get(PoolPath, fishName, p0, transform().Rotation());
    if (!copy) {
        engine::Log::ErrorF("FishAi: no \"{}/{}\" in the pool for the leap", PoolPath, fishName);
        return;
    }
    if (auto* ai = copy->GetComponent<FishAi>())
        ai->SetEnabled(false);
    if (auto* collider = copy->GetComponent<engine::Collider>())
        collider->SetEnabled(false);
    engine::Transform& leap = copy->transform();
    leap.SetPosition(p0);
    leap.SetEulerAngles(transform().EulerAngles());
    leap.SetLocalScale(transform().LocalScale());
    // Aiming at the shore at the fish's own height keeps the copy level.
    leap.LookAt({shore.x, p0.y, shore.z});

    // 4.
    const glm::vec3 p3 = shore + glm::vec3(0.f, LandAbove, 0.f);
    const glm::vec3 rise(0.f, LeapRise, 0.f);
    // From p0 (0, -4, 0) to a tile at (10, 0, 0), p3 is (10, 1.5, 0), p1 is (3, 0.65, 0) and p2 is
    // (6, 2.3, 0).
    const glm::vec3 p1 = p0 + 0.3f * (p3 - p0) + rise;
    const glm::vec3 p2 = p0 + 0.6f * (p3 - p0) + rise;
    // 5.
    std::vector<glm::vec3> path(LeapPoints);
    ToolMgr::GetBezierPointList(path, p0, p1, p2, p3);
    // 6. and 7.
    engine::tween::Path(leap, std::move(path), LeapTime, engine::PathType::Linear, LeapPoints)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([p3, copyRef = engine::Ref<engine::GameObject>(copy)] {
            DiamondLedger::Instance().Record(DiamondSource::Fish, FishMgr::DiamondsPerFish);
            GameWindow::GiveDiamond(p3, FishMgr::DiamondsPerFish);
            FishMgr::Instance()->fishDiamonds += FishMgr::DiamondsPerFish;
            ObjectPool::Instance().Recycle(copyRef.Get());
        });
}

void FishAi::Show() {
    showTimer.reset();
    gameObject().SetActive(true);
}

void FishAi::OnDestroy() {
    if (showTimer && TimerUpdate::HasInstance())
        TimerUpdate::Instance()->RemoveTimer(showTimer.get());
    showTimer.reset();
}

}  // namespace island
