#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonMonoBehavior.h"
#include "game/EnumResType.h"
#include "game/UpgradeData.h"
#include "persistence/LocalBindValue.h"

namespace island {

class ResObj;
class World;

// The sea's supply of resources: a float every wave interval (shorter with
// the wave upgrade), a diamond box every minute, and at start the floats
// already waiting at the shore. It keeps the floats that are not yet
// delivered, so workers can find the nearest one waiting.
class WaveMgr : public SingletonMonoBehavior<WaveMgr> {
  public:
    static constexpr int SandCount = 1;  // model variants per resource
    static constexpr int StoneCount = 1;
    static constexpr int WoodCount = 6;
    static constexpr float ObjInternalTime = 5.f;  // the wave interval at wave level 0
    static constexpr float DiamondBoxTime = 60.f;  // between diamond boxes
    static constexpr float ReleaseMin = 10.f;      // a float starts this far out from its tile
    static constexpr float ReleaseMax = 15.f;
    static constexpr float SideReach = 100.f;  // picks the outermost tile on a side
    static constexpr int FirstSand = 3;        // the first three floats ever are sand,
    static constexpr int FirstStone = 4;       // the fourth stone,
    static constexpr int FirstWood = 5;        // the fifth wood
    static constexpr const char* FloatCountKey = "AllFloatCount";

    NormalUpgradeData* WaveData = nullptr;  // upgrade 0: float speed and wave interval
    float timer = 100.f;                    // since the last timed float; the first comes at once
    std::vector<ResObj*> floatList;         // floats not yet delivered, oldest first; no boxes
    float diamondTimer = 0.f;               // since the last diamond box
    std::unique_ptr<LocalBindIntValue> floatCount;  // resource floats ever made

    // What was paid since start, per resource.
    struct Delivered {
        int floats = 0;
        long long amount = 0;
    };

    void Init();
    bool IsInit() const { return isInit; }
    void Tick();

    // 5 / (1 + 0.2 x wave level) seconds.
    float GetWaveInternal() const;
    // Drift speed of a new float, from the wave upgrade.
    float FloatSpeed() const;

    // Releases one float (or the diamond box) out at sea, heading for the
    // shore; with arriveAtOnce it already waits there. Null, and nothing
    // counted, when the island has no unlocked land or the model is missing.
    ResObj* AddFloat(bool isDiamondBox, bool arriveAtOnce);
    // Off the list of floats, if it is there; it flies ashore until paid.
    void CollectFloat(ResObj* obj);
    // The waiting float nearest to pos (earlier wins a tie); null if none.
    ResObj* GetCanCollectClosestRes(const glm::vec3& pos) const;

    // A tapped diamond box leaves the sea.
    void CollectBox(ResObj* box);
    // A delivered float's load has been paid.
    void OnDelivered(ResObj* obj, EnumResType type, int count);

    const std::vector<ResObj*>& Boxes() const { return boxList; }
    // Delivered floats on their flight ashore, not yet paid.
    const std::vector<ResObj*>& Landing() const { return landingList; }
    const Delivered& DeliveredOf(EnumResType type) const;

  private:
    EnumResType NextType(int count) const;
    // The anchor tile and the direction out to sea; false without land.
    bool ChooseShore(const World& world, glm::vec3& anchor, glm::vec3& dir);

    std::vector<ResObj*> boxList;          // diamond boxes waiting to be tapped
    std::vector<ResObj*> landingList;      // delivered, paid a second later
    std::array<Delivered, 4> delivered{};  // by EnumResType
    std::string nameScratch;               // the model's name, reused
    bool isInit = false;
    bool noLandWarned = false;
};

}  // namespace island
