/*
 * Reports HUD purchases through FBMgr::UpgradePurchase. Unlocked must run after the unlock for its
 * count to include the new object.
 */
#include "services/BuildPurchaseEvents.h"

#include "game/BuildObj.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "services/FBMgr.h"

namespace island {

void BuildPurchaseEvents::Unlocked(const BuildObj& unlocked) {
    const bool isLand = unlocked.IsLand();
    const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    // The object's own world stands in when no current one exists; without either the count is 0.
    if (!world)
        world = unlocked.World;
    const int count = world ? world->GetUnlockCount(isLand) : 0;
    FBMgr::Instance().UpgradePurchase(isLand ? Land : Building, count, unlocked.SandNeed);
}

void BuildPurchaseEvents::SurvivorsBought(int newLevel, int cost) {
    FBMgr::Instance().UpgradePurchase(Survivors, newLevel, cost);
}

}  // namespace island
