/*
 * Builds a JSON snapshot of the worlds' unlock progress by asking each listed world for its counts
 * and for its next locked land tile and building.
 */
#include "game/WorldReport.h"

#include "core/EnumHelper.h"
#include "game/BuildObj.h"
#include "game/SceneMgr.h"
#include "game/World.h"

namespace island {

namespace {

// What the build panel would offer next: from stage 1, as when it opens.
nlohmann::ordered_json Offer(const World& world, bool isLand) {
    const BuildObj* b = world.GetNextBuildObj(1, isLand);
    // With nothing left to offer, nullptr becomes a JSON null, so the key still appears in the
    // report.
    if (!b)
        return nullptr;
    return {{"id", b->Id},
            {"stage", b->UnlockIndex},
            {"type", EnumHelper<EnumBuildType>::ToString(b->BuildType)},
            {"wood", b->WoodNeed},
            {"stone", b->StoneNeed},
            {"sand", b->SandNeed}};
}

}  // namespace

nlohmann::ordered_json WorldsReport() {
    // Instance() is reached only when an instance exists, so a report asked for too early gives
    // null and never touches worldList.
    if (!SceneMgr::HasInstance() || !SceneMgr::Instance()->IsInit())
        return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const World* w : SceneMgr::Instance()->worldList) {
        // LastUnlockIndex is dereferenced here, so a listed world must already hold its bound
        // value.
        list.push_back({{"id", w->WorldId},
                        {"landUnlocked", w->GetUnlockCount(true)},
                        {"landTotal", w->GetTotalCount(true)},
                        {"buildUnlocked", w->GetUnlockCount(false)},
                        {"buildTotal", w->GetTotalCount(false)},
                        {"lastUnlockIndex", w->LastUnlockIndex->Value()},
                        {"nextLand", Offer(*w, true)},
                        {"nextBuild", Offer(*w, false)}});
    }
    return list;
}

}  // namespace island
