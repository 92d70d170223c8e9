#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "game/EnumResType.h"
#include "game/UpgradeData.h"
#include "persistence/LocalBindValue.h"

namespace island {

// The player's economy: wood, stone, sand and diamonds, the level and its
// experience, the fishing switch and the three diamond upgrades. Every
// counter is a bound value, so each write is saved and announced at once.
// The values exist from Init on.
class GameMgr : public SingletonMonoBehavior<GameMgr> {
  public:
    // Upgrade ids, in the order Init creates them.
    static constexpr int WaveUpgradeId = 0;         // float speed and wave interval
    static constexpr int WorkerSpeedUpgradeId = 1;  // worker speed
    static constexpr int WorkerCountUpgradeId = 2;  // number of workers

    std::unique_ptr<LocalBindIntValue> Wood;     // "Game_Wood", 10
    std::unique_ptr<LocalBindIntValue> Stone;    // "Game_Stone", 10
    std::unique_ptr<LocalBindIntValue> Sand;     // "Game_Sand", 5
    std::unique_ptr<LocalBindIntValue> Diamond;  // "Game_Diamond", 0
    std::unique_ptr<LocalBindIntValue> Level;    // "GameLevel", 0 until the first start raises it
    std::unique_ptr<LocalBindIntValue> Exp;      // "GameExp", experience towards the next level
    std::unique_ptr<LocalBindBoolValue> IsFishMode;  // in memory only: true after every start

    void Init();
    bool IsInit() const { return isInit; }

    // Experience the current level needs: Level x 40 + 120.
    int ExpNeed() const;
    bool CanLevelUp() const { return Exp->Value() >= ExpNeed(); }

    // Takes each amount that is above 0 and covered by what the player owns;
    // any other amount leaves its resource alone. Sends ConsumeResource
    // whatever was taken.
    void ConsumeResource(int wood, int stone, int sand);
    // With enough experience: experience back to 0 (the excess is dropped),
    // one level more, LevelUp sent.
    void TryLevelUp();
    // Experience only gathers; nothing levels up by itself.
    void AddExp(int count);
    // The bound value of one resource; null for a value that names none.
    LocalBindIntValue* GetRes(EnumResType type) const;
    // Whether the wave or the worker-speed upgrade can be bought now (the
    // worker-count upgrade is sold elsewhere and does not count).
    bool HasUpgradeItem() const;
    // The upgrade with that id, or null.
    NormalUpgradeData* GetUpgradeData(int upgradeId) const;
    const std::vector<std::unique_ptr<NormalUpgradeData>>& Upgrades() const { return upgradeList; }

  private:
    void StartFirstGuide();

    std::map<EnumResType, LocalBindIntValue*> res;
    std::vector<std::unique_ptr<NormalUpgradeData>> upgradeList;  // ids 0, 1, 2 in order
    bool isInit = false;
};

}  // namespace island
