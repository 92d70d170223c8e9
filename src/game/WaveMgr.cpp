/*
 * Releases floats and diamond boxes off the shore and keeps track of them until they are collected
 * or delivered. Init puts out the floats already waiting and Tick runs one timer for each sort;
 * both go through AddFloat, which chooses a shore, a kind and a pooled object. CollectFloat moves
 * a float from floatList to landingList, and OnDelivered takes it off there and adds to the totals
 * per type, while a box simply leaves boxList. Init has to run before Tick because AddFloat reads
 * floatCount, and SceneMgr needs its worlds by then, since nothing is released without unlocked
 * land.
 */
#include "game/WaveMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"
#include "game/ResObj.h"
#include "game/SceneMgr.h"
#include "game/World.h"

namespace island {

namespace {
constexpr std::size_t ListReserve = 256;  // floats at sea before the list grows
constexpr float WaveStep = 0.2f;          // the interval's divisor grows this much per wave level
}  // namespace

void WaveMgr::Init() {
    WaveData = GameMgr::Instance()->GetUpgradeData(GameMgr::WaveUpgradeId);
    floatCount = std::make_unique<LocalBindIntValue>(FloatCountKey, 0);
    if (floatCount->Value() < 0) {
        engine::Log::WarningF("the stored float count {} is below 0; counting starts again at 0",
                              floatCount->Value());
        floatCount->SetValue(0);
    }
    floatList.reserve(ListReserve);
    boxList.reserve(16);
    landingList.reserve(16);
    isInit = true;
    // The floats already waiting when the game opens: one, and two per survivor bought.
    const NormalUpgradeData* survivors =
        GameMgr::Instance()->GetUpgradeData(GameMgr::WorkerCountUpgradeId);
    // A survivor level of 3 gives 7 floats. They pass through AddFloat like later ones, so each
    // one released raises the persisted count and moves the fixed opening of NextType along.
    const int waiting = 1 + 2 * (survivors ? survivors->Level.Value() : 0);
    for (int i = 0; i < waiting; ++i)
        AddFloat(false, true);
}

void WaveMgr::Tick() {
    const float dt = engine::Time::DeltaTime();
    // 1. Strictly greater, and what ran over is dropped.
    timer += dt;
    // The interval is worked out anew each frame, so a wave level bought during a wait shortens
    // that same wait.
    if (timer > GetWaveInternal()) {
        timer = 0.f;
        AddFloat(false, false);
    }
    // 2.
    diamondTimer += dt;
    if (diamondTimer > DiamondBoxTime) {
        diamondTimer = 0.f;
        AddFloat(true, false);
    }
}

float WaveMgr::GetWaveInternal() const {
    const int level = WaveData ? WaveData->Level.Value() : 0;
    // At level 5 the divisor is 1 + 0.2 * 5 = 2, so floats come twice as often as at level 0.
    return ObjInternalTime / (1.f + WaveStep * static_cast<float>(level));
}

float WaveMgr::FloatSpeed() const {
    return WaveData ? WaveData->GetProperty() : 1.f;
}

EnumResType WaveMgr::NextType(int count) const {
    // Takes the number the new float will carry. The first ones follow a fixed order; a count that
    // matches none of these tests is drawn, with sand below 0.6, stone from there to below 0.8 and
    // wood above, so 0.7 gives stone.
    if (count <= FirstSand)
        return EnumResType::Sand;
    if (count == FirstStone)
        return EnumResType::Stone;
    if (count == FirstWood)
        return EnumResType::Wood;
    const float r = engine::Random::Value();
    if (r < 0.6f)
        return EnumResType::Sand;
    if (r < 0.8f)
        return EnumResType::Stone;
    return EnumResType::Wood;
}

// Sets anchor to the position of an unlocked land tile and dir to a level unit vector pointing
// from the land's middle towards that side. Both keep their old values when it returns false.
bool WaveMgr::ChooseShore(const World& world, glm::vec3& anchor, glm::vec3& dir) {
    // The unlocked land's middle.
    glm::vec3 sum(0.f);
    int tiles = 0;
    for (const BuildObj* obj : world.BuildList()) {
        if (obj->IsLand() && obj->Unlocked()) {
            sum += obj->transform().Position();
            ++tiles;
        }
    }
    // Also guards the division below against a count of zero.
    if (tiles == 0)
        return false;
    const glm::vec3 centre = sum / static_cast<float>(tiles);
    // A direction on the unit sphere laid flat: its bearing is uniform, so
    // the bearing is drawn directly.
    const float bearing = engine::Random::Range(0.f, glm::two_pi<float>());
    dir = glm::vec3(std::cos(bearing), 0.f, std::sin(bearing));
    // The tile nearest a point far out that way is the outermost on that side.
    const glm::vec3 far = centre + SideReach * dir;
    float best = std::numeric_limits<float>::infinity();
    for (const BuildObj* obj : world.BuildList()) {
        if (!obj->IsLand() || !obj->Unlocked())
            continue;
        const glm::vec3 d = obj->transform().Position() - far;
        // The squared distance is enough, since only the order matters. On a tie the tile earlier
        // in BuildList stays.
        const float distance = glm::dot(d, d);
        if (distance < best) {
            best = distance;
            anchor = obj->transform().Position();
        }
    }
    return true;
}

// Returns the released float, or null when there is no land or the object cannot be loaded; in
// both cases the lists and the count stay as they were.
ResObj* WaveMgr::AddFloat(bool isDiamondBox, bool arriveAtOnce) {
    const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    glm::vec3 anchor(0.f);
    glm::vec3 dir(1.f, 0.f, 0.f);
    if (!world || !ChooseShore(*world, anchor, dir)) {
        // Tick tries again at every interval, so the error is logged only the first time.
        if (!noLandWarned)
            engine::Log::Error("WaveMgr: the island has no unlocked land; no float is released");
        noLandWarned = true;
        return nullptr;
    }
    // 1. The kind, counted only once the float exists.
    EnumResType type = EnumResType::Diamond;
    // Only a local number so far. If the stored count is 4 and the load fails, the next try is
    // number 5 again, and no step of the fixed opening is lost. Boxes leave the count alone.
    const int count = isDiamondBox ? floatCount->Value() : AddClamped(floatCount->Value(), 1);
    if (isDiamondBox) {
        nameScratch.assign("DiamondBox");
    } else {
        type = NextType(count);
        const int variants = type == EnumResType::Sand    ? SandCount
                             : type == EnumResType::Stone ? StoneCount
                                                          : WoodCount;
        nameScratch.assign(EnumHelper<EnumResType>::Name(type));
        // Adds a single character, so a draw of 2 appends "2"; the variant numbers therefore have
        // to stay within 0 to 9.
        nameScratch += static_cast<char>('0' + engine::Random::Range(0, variants));
    }
    // 3.
    const float out = engine::Random::Range(ReleaseMin, ReleaseMax);
    // 4.
    const glm::vec3 start = anchor + out * dir;
    engine::GameObject* o =
        ObjectPool::Instance().Get("Float", nameScratch, start, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!o) {
        engine::Log::ErrorF("WaveMgr: the float Float/{} could not be loaded", nameScratch);
        return nullptr;
    }
    if (!isDiamondBox)
        floatCount->SetValue(count);
    // An object that already carries a ResObj keeps it, and Init runs on every release either way.
    auto* obj = o->GetComponent<ResObj>();
    if (!obj)
        obj = o->AddComponent<ResObj>();
    obj->Init();
    // Comes before the arriveAtOnce step, whose position and state have to be the last ones set.
    obj->SetData(type, start, anchor);
    // 5.
    if (isDiamondBox)
        boxList.push_back(obj);
    else
        floatList.push_back(obj);
    // 6.
    if (arriveAtOnce)
        obj->SetPosAndState(EnumResObjState::CanCollect, anchor + ResObj::StopDistance * dir);
    return obj;
}

void WaveMgr::CollectFloat(ResObj* obj) {
    auto it = std::find(floatList.begin(), floatList.end(), obj);
    // A float that is not in the list is ignored, so a second call for the same one cannot enter
    // it in landingList twice.
    if (it == floatList.end())
        return;
    floatList.erase(it);
    landingList.push_back(obj);
}

void WaveMgr::CollectBox(ResObj* box) {
    auto it = std::find(boxList.begin(), boxList.end(), box);
    if (it != boxList.end())
        boxList.erase(it);
}

// Searches floatList only, so boxes and floats already collected are not offered. Gives null when
// no float is ready.
ResObj* WaveMgr::GetCanCollectClosestRes(const glm::vec3& pos) const {
    ResObj* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (ResObj* obj : floatList) {
        if (obj->State != EnumResObjState::CanCollect)
            continue;
        const glm::vec3 d = obj->transform().Position() - pos;
        const float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = obj;
        }
    }
    return best;
}

void WaveMgr::OnDelivered(ResObj* obj, EnumResType type, int count) {
    if (auto it = std::find(landingList.begin(), landingList.end(), obj); it != landingList.end())
        landingList.erase(it);
    // A float whose type has no total is still taken off landingList above. The unsigned cast
    // turns a negative type into a huge index, so the one comparison covers both ends.
    const auto i = static_cast<std::size_t>(type);
    if (i >= delivered.size())
        return;
    delivered[i].floats += 1;
    delivered[i].amount += count;
}

const WaveMgr::Delivered& WaveMgr::DeliveredOf(EnumResType type) const {
    // Static, so the reference returned for a type without a total stays valid after the call.
    static const Delivered none;
    const auto i = static_cast<std::size_t>(type);
    return i < delivered.size() ? delivered[i] : none;
}

}  // namespace island
