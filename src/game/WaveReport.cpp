/*
 * Turns the live state of the wave and worker managers into JSON, reading their public state and
 * changing none of it. Each report first checks that its manager exists and is initialised; if
 * not, it returns nullptr, which becomes a JSON null. An initialised manager with nothing to list
 * gives an empty array instead, so a reader can tell the two cases apart. Keys come out in
 * insertion order, because the type is ordered_json.
 */
#include "game/WaveReport.h"

#include <cmath>

#include "game/ResObj.h"
#include "game/WaveMgr.h"
#include "game/Worker.h"
#include "game/WorkerMgr.h"

namespace island {

namespace {

// HasInstance goes first, so the short circuit keeps Instance() from being dereferenced when there
// is no manager.
bool WavesReady() {
    return WaveMgr::HasInstance() && WaveMgr::Instance()->IsInit();
}

nlohmann::ordered_json FloatEntry(const ResObj& obj, int count) {
    return {{"type", EnumHelper<EnumResType>::ToString(obj.ResType)},
            {"state", EnumHelper<EnumResObjState>::ToString(obj.State)},
            {"count", count}};
}

// Two decimals are enough to place a worker and keep the report short.
double Rounded(float v) {
    // Widened to double before scaling, so the result prints without float noise: 1.2345f becomes
    // about 123.45, rounds to 123 and is stored as 1.23.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

}  // namespace

nlohmann::ordered_json FloatsReport() {
    if (!WavesReady())
        return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ResObj* obj : WaveMgr::Instance()->floatList)
        list.push_back(FloatEntry(*obj, obj->ResCount));
    // Delivered but not yet paid: still in sight, flying ashore.
    for (const ResObj* obj : WaveMgr::Instance()->Landing())
        list.push_back(FloatEntry(*obj, obj->ResCount));
    // A box carries no load of its own: what it pays is the pop-up's business.
    for (const ResObj* box : WaveMgr::Instance()->Boxes())
        list.push_back(FloatEntry(*box, 0));
    return list;
}

nlohmann::ordered_json FloatCountReport() {
    if (!WavesReady())
        return nullptr;
    return WaveMgr::Instance()->floatCount->Value();
}

nlohmann::ordered_json DeliveredReport() {
    if (!WavesReady())
        return nullptr;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The list is fixed, so a resource with no deliveries still appears, and a new resource type
    // has to be added here by hand.
    for (EnumResType type : {EnumResType::Wood, EnumResType::Stone, EnumResType::Sand}) {
        const WaveMgr::Delivered& d = WaveMgr::Instance()->DeliveredOf(type);
        j[std::string(EnumHelper<EnumResType>::Name(type))] = {{"floats", d.floats},
                                                               {"amount", d.amount}};
    }
    return j;
}

nlohmann::ordered_json WorkersReport() {
    if (!WorkerMgr::HasInstance() || !WorkerMgr::Instance()->IsInit())
        return nullptr;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Worker* w : WorkerMgr::Instance()->workerList) {
        const glm::vec3 p = w->transform().Position();
        list.push_back({{"state", EnumHelper<EnumWorkerState>::ToString(w->State)},
                        {"position", {Rounded(p.x), Rounded(p.y), Rounded(p.z)}}});
    }
    return list;
}

}  // namespace island
