#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/EnumBuildType.h"
#include "persistence/LocalBindValue.h"

namespace island {

class BuildTip;
class World;

// One object of a world: a land tile (type Sand) or something built on land.
// Hidden until the player pays for it; its type, stage and costs come from
// the scene and never change.
class BuildObj : public engine::Component {
  public:
    static constexpr const char* UnlockKey = "UnlockState_world{0}_id{1}";
    static constexpr float TipHeight = -0.56f;   // markers stand at this height
    static constexpr float GrowSeconds = 0.5f;   // an unlocked object grows to size
    static constexpr float EffectLift = 1.f;     // the build effect, above the object
    static constexpr float EffectSeconds = 5.f;  // until the effect goes back to the pool
    static constexpr float DiamondDelay = 0.2f;  // until the diamonds are handed over
    static constexpr float DiamondLift = 1.5f;   // the diamonds fly from here above it

    BuildObj() = default;
    // Copies the scene's settings only; a copy is initialised on its own.
    BuildObj(const BuildObj& other);

    // Scene settings.
    EnumBuildType BuildType = EnumBuildType::Sand;
    int UnlockIndex = 0;  // the stage
    bool DefaultUnlock = false;
    int WoodNeed = 0;
    int StoneNeed = 0;
    int SandNeed = 0;

    // Set by Init.
    island::World* World = nullptr;                // owning world
    int Id = -1;                                   // number inside the world
    std::unique_ptr<LocalBindBoolValue> IsUnlock;  // saved; default DefaultUnlock

    bool NeedWood() const { return WoodNeed > 0; }
    bool NeedStone() const { return StoneNeed > 0; }
    bool NeedSand() const { return SandNeed > 0; }
    bool IsLand() const { return BuildType == EnumBuildType::Sand; }
    bool Unlocked() const { return IsUnlock && IsUnlock->Value(); }

    void Init(int id, island::World* world);

    // Locked, affordable, and (for a build object) the previous stage done.
    bool CanUnlock() const;
    // Pays, unlocks, announces BuildUnlock, plays the build effect, hands the
    // diamonds over 0.2 s later and adds the experience.
    bool TryUnlock();

    void OnUnlockChange(bool unlocked);
    void OnLastUnlockIndexChange(int index);

    void AddBuildTip();
    void ClearTip();
    BuildTip* Tip() const;  // the marker shown now, if any

    // Experience an unlock pays: 20 for land, 40 for anything else.
    static int GetBuildExp(EnumBuildType type);
    // Diamonds an unlock pays: 5 for land, 8 for anything else.
    int GetDiamondCount() const;

    glm::vec3 OriginScale() const { return originScale; }

  private:
    engine::Ref<BuildTip> buildTip;  // the marker shown for it, if any
    glm::vec3 originScale{1.f};      // local scale at Init: the size it grows back to
};

}  // namespace island
