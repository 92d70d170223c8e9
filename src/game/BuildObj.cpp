/*
 * Takes one object from hidden and locked to paid for and visible. Init ties it to its saved
 * unlock flag and to the world's current stage, and a locked object gets a marker when that stage
 * equals its UnlockIndex. TryUnlock pays and sets the flag; the flag's listener then shows the
 * object, while the effect, diamonds and experience follow in TryUnlock itself. Init has to run
 * first, since World and IsUnlock are empty until then.
 */
#include "game/BuildObj.h"

#include <memory>

#include "assets/ObjectPool.h"
#include "core/Send.h"
#include "core/TimerUpdate.h"
#include "core/UtilityText.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "game/BuildTip.h"
#include "game/DiamondLedger.h"
#include "game/GameMgr.h"
#include "game/World.h"
#include "ui/windows/GameWindow.h"

namespace island {

namespace {
const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

// Plays an effect's particles, its children's included.
void PlayParticles(engine::GameObject& effect) {
    if (auto* ps = effect.GetComponentInChildren<engine::ParticleSystem>(true))
        ps->Play(true);
}
}  // namespace

// World, Id and IsUnlock keep their defaults, so a copy counts as locked and CanUnlock refuses it
// until its own Init.
BuildObj::BuildObj(const BuildObj& other)
    : Component(other),
      BuildType(other.BuildType),
      UnlockIndex(other.UnlockIndex),
      DefaultUnlock(other.DefaultUnlock),
      WoodNeed(other.WoodNeed),
      StoneNeed(other.StoneNeed),
      SandNeed(other.SandNeed) {}

void BuildObj::Init(int id, island::World* world) {
    // 1.
    World = world;
    Id = id;
    // Read before the unlock listener can run: OnUnlockChange zeroes the scale, and a later
    // reading would make the growth end at nothing.
    originScale = transform().LocalScale();
    // 2.
    IsUnlock = std::make_unique<LocalBindBoolValue>(
        Utility::Text::Format(UnlockKey, world->WorldId, id), DefaultUnlock);
    IsUnlock->AddListener(LocalBindBoolValue::Handler::Bind<&BuildObj::OnUnlockChange>(this),
                          false);
    // 3. A restart shows unlocked objects at full size, without the growth.
    gameObject().SetActive(IsUnlock->Value());
    // 4.
    world->LastUnlockIndex->AddListener(
        LocalBindIntValue::Handler::Bind<&BuildObj::OnLastUnlockIndexChange>(this), false);
    // 5.
    if (world->LastUnlockIndex->Value() == UnlockIndex)
        AddBuildTip();
}

bool BuildObj::CanUnlock() const {
    // Also turns away calls made before Init, which sets World ahead of IsUnlock, so World is set
    // wherever it is used below.
    if (!IsUnlock || IsUnlock->Value())
        return false;
    const GameMgr* game = GameMgr::HasInstance() ? GameMgr::Instance() : nullptr;
    if (!game || !game->IsInit())
        return false;
    if (NeedWood() && game->Wood->Value() < WoodNeed)
        return false;
    if (NeedStone() && game->Stone->Value() < StoneNeed)
        return false;
    if (NeedSand() && game->Sand->Value() < SandNeed)
        return false;
    // A build object waits for every object of the stage before it.
    return IsLand() || World->IsBuildUnlock(UnlockIndex - 1);
}

bool BuildObj::TryUnlock() {
    // 1.
    if (!CanUnlock())
        return false;
    GameMgr* game = GameMgr::Instance();
    // 2.
    game->ConsumeResource(WoodNeed, StoneNeed, SandNeed);
    // 3. Listeners: this object's look first, then (land) the world's stage.
    IsUnlock->SetValue(true);
    // 4.
    Send::SendWith(SendType::BuildUnlock, this);
    // 5.
    const glm::vec3 pos = transform().Position();
    if (engine::GameObject* effect = ObjectPool::Instance().Get(
            "Particles", "BuildOver", pos + glm::vec3(0.f, EffectLift, 0.f), kIdentity)) {
        PlayParticles(*effect);
        ObjectPool::Instance().Recycle(effect, EffectSeconds);
    }
    // 6.
    const glm::vec3 from = pos + glm::vec3(0.f, DiamondLift, 0.f);
    const int diamonds = GetDiamondCount();
    // The timer captures copies rather than this, so the payout does not depend on the object
    // still existing by then.
    TimerUpdate::Instance()->AddTimer(Timer::Make(DiamondDelay, Timer::Handler([from, diamonds] {
                                                      DiamondLedger::Instance().Record(
                                                          DiamondSource::Unlock, diamonds);
                                                      GameWindow::GiveDiamond(from, diamonds);
                                                  })));
    // 7.
    game->AddExp(GetBuildExp(BuildType));
    return true;
}

void BuildObj::OnUnlockChange(bool unlocked) {
    gameObject().SetActive(unlocked);
    if (!unlocked)
        return;
    ClearTip();
    transform().SetLocalScale(glm::vec3(0.f));
    engine::tween::Scale(transform(), originScale, GrowSeconds);
}

void BuildObj::OnLastUnlockIndexChange(int index) {
    if (index == UnlockIndex)
        AddBuildTip();
}

void BuildObj::AddBuildTip() {
    // Releases an earlier marker before the unlock check, so repeated calls don't leave two and an
    // unlocked object keeps none.
    ClearTip();
    if (Unlocked())
        return;
    // Only x and z follow the object: one at (3, 2, 5) gets its marker at (3, -0.56, 5).
    const glm::vec3 pos = transform().Position();
    engine::GameObject* marker =
        ObjectPool::Instance().Get("", "BuildTip", glm::vec3(pos.x, TipHeight, pos.z), kIdentity);
    if (!marker)
        return;  // the pool has logged the missing template
    // A pooled marker may still carry the component from an earlier use; adding one regardless
    // could leave two on it.
    BuildTip* tip = marker->GetComponent<BuildTip>();
    if (!tip)
        tip = marker->AddComponent<BuildTip>();
    tip->SetBuildObj(this);
    buildTip = tip;
}

void BuildObj::ClearTip() {
    if (BuildTip* tip = buildTip.Get())
        tip->Clear();
    // Pooled markers are reused, so a reference kept here could later clear a marker standing on
    // another object.
    buildTip = nullptr;
}

BuildTip* BuildObj::Tip() const {
    return buildTip.Get();
}

int BuildObj::GetBuildExp(EnumBuildType type) {
    return type == EnumBuildType::Sand ? 20 : 40;
}

int BuildObj::GetDiamondCount() const {
    return IsLand() ? 5 : 8;
}

}  // namespace island
