/*
 * Collects a snapshot of the running game into one ordered JSON object. BuildStateReport reads the
 * boot flag, log counts, save buffer and tables itself and takes the other sections from the
 * subsystems' report functions. Sections appear in the order they are assigned. Parts that may not
 * exist yet are checked first, so a report can be built before the boot has finished.
 */
#include "boot/StateReport.h"

#include "boot/Autoplay.h"
#include "boot/Launch.h"
#include "core/GameStateMgr.h"
#include "engine/log/Log.h"
#include "engine/sdk/AdKit.h"
#include "engine/sdk/AppEvents.h"
#include "game/FishMgr.h"
#include "game/GameReport.h"
#include "game/WaveReport.h"
#include "game/WorldReport.h"
#include "persistence/LocalDataBuffer.h"
#include "tables/RefBuild.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"
#include "ui/WindowMgr.h"
#include "ui/windows/HudReport.h"
#include "ui/windows/PopupReport.h"
#include "view/CameraReport.h"

namespace island {
namespace {

// Copies a map entry by entry in the map's own iteration order, which ordered_json keeps.
template <class M>
nlohmann::ordered_json MapToJson(const M& map) {
    // Starts as an object because a default-constructed value is null: an empty map has to give {}
    // and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : map)
        j[k] = v;
    return j;
}

// Both branches return the same five keys, so a reader finds "ints" or "bools" whether or not a
// buffer exists.
nlohmann::ordered_json BufferReport() {
    if (!LocalDataBuffer::Exists()) {
        const auto empty = nlohmann::ordered_json::object();
        return {{"ints", empty},
                {"floats", empty},
                {"strings", empty},
                {"bools", empty},
                {"doubles", empty}};
    }
    return {{"ints", MapToJson(LocalDataBuffer::Ints())},
            {"floats", MapToJson(LocalDataBuffer::Floats())},
            {"strings", MapToJson(LocalDataBuffer::Strings())},
            {"bools", MapToJson(LocalDataBuffer::Bools())},
            {"doubles", MapToJson(LocalDataBuffer::Doubles())}};
}

// A null section leaves its key out altogether, while an empty object or array is still written.
// Sections assigned directly to state skip this test, so their keys are present whatever the
// value.
void PutSection(nlohmann::ordered_json& state, const char* name, nlohmann::ordered_json section) {
    if (!section.is_null())
        state[name] = std::move(section);
}

}  // namespace

nlohmann::ordered_json BuildStateReport() {
    nlohmann::ordered_json state;
    // HasInstance comes first so that Instance() is dereferenced only when a Launch exists;
    // without one the value is false.
    state["isInit"] = Launch::HasInstance() && Launch::Instance()->isInit;
    // A value that names no member is written as its number in text form.
    state["gameState"] = EnumHelper<GameState>::ToString(GameStateMgr::Instance().curState);
    // The counts are taken at this point, so anything logged while the later sections are built is
    // not in them.
    state["log"] = {{"info", engine::Log::Count(engine::LogLevel::Info)},
                    {"warning", engine::Log::Count(engine::LogLevel::Warning)},
                    {"error", engine::Log::Count(engine::LogLevel::Error)}};
    state["buffer"] = BufferReport();
    state["tables"] = {{"build", RefBuild::cacheMap.Count()},
                       {"units", RefUnits::cacheMap.Count()},
                       {"language", RefLanguage::cacheMap.Count()}};
    PutSection(state, "economy", EconomyReport());
    PutSection(state, "upgrades", UpgradesReport());
    PutSection(state, "worlds", WorldsReport());
    PutSection(state, "rewards", RewardsReport());
    PutSection(state, "guide", GuideReport());
    PutSection(state, "camera", CameraReport());
    PutSection(state, "time", TimeReport());
    PutSection(state, "floats", FloatsReport());
    PutSection(state, "floatCount", FloatCountReport());
    PutSection(state, "delivered", DeliveredReport());
    PutSection(state, "workers", WorkersReport());
    // The key is absent, rather than 0, until FishMgr is initialised.
    if (FishMgr::HasInstance() && FishMgr::Instance()->IsInit())
        state["fishCaught"] = FishMgr::Instance()->fishCaught;
    state["diamondsBySource"] = DiamondsBySourceReport();
    state["windows"] = WindowMgr::Instance().OpenNames();
    PutSection(state, "hud", HudReport());
    state["popups"] = PopupsReport();
    // Without a current AdKit the "ads" key is left out; the analytics count below follows the
    // same rule.
    if (const engine::sdk::AdKit* ads = engine::sdk::AdKit::Current())
        state["ads"] = {{"shown", ads->Counts().shown}, {"rewarded", ads->Counts().rewarded}};
    if (const engine::sdk::AppEvents* events = engine::sdk::AppEvents::Current())
        state["analyticsEvents"] = events->Counts().logged;
    PutSection(state, "autoplay", AutoplayReport());
    return state;
}

}  // namespace island
