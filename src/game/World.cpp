/*
 * Holds the build objects of one world and answers which of them are unlocked. Init walks the
 * groups and their children, filing each BuildObj in buildList, in scene order, and in buildDic
 * under its UnlockIndex. The queries ask the objects for their unlock state at the time of the
 * call, so no separate tally has to be kept in step. LastUnlockIndex is the current stage, moved
 * on by OnBuildObj as land is unlocked. Init creates it and must therefore run first.
 */
#include "game/World.h"

#include <limits>

#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Random.h"
#include "game/BuildObj.h"
#include "game/GameConst.h"
#include "game/Worker.h"

namespace island {

namespace {
// Inclusive: land of stage 10 qualifies, land of stage 11 only if it is unlocked by default.
constexpr int RestMaxStage = 10;  // workers rest on the early land only
}

// Meant to run once per world, as it appends to the containers without clearing them.
void World::Init(int id) {
    // 1.
    WorldId = id;
    LastUnlockIndex =
        std::make_unique<LocalBindIntValue>(Utility::Text::Format(LastUnlockKey, id), 1);
    // 2. Ids run on over groups; a child without a BuildObj keeps its number.
    int offset = 0;
    for (engine::Transform* group : transform().Children()) {
        const std::size_t count = group->ChildCount();
        for (std::size_t i = 0; i < count; ++i) {
            engine::GameObject& child = group->GetChild(i)->gameObject();
            BuildObj* obj = child.GetComponent<BuildObj>();
            if (!obj) {
                engine::Log::ErrorF("world {}: \"{}/{}\" has no BuildObj; skipped", id,
                                    group->gameObject().Name(), child.Name());
                continue;
            }
            // Workers probe the ground layer only, so a land tile left on another layer would
            // count as sea to them.
            if (child.CompareTag(Worker::LandTag))
                child.SetLayer(GameConst::GroundLayer);
            // With groups of 3 and 4 children, the second group's ids run from 3 to 6.
            obj->Init(offset + static_cast<int>(i), this);
            buildList.push_back(obj);
            if (obj->IsLand())
                obj->IsUnlock->AddListener(
                    LocalBindBoolValue::Handler::Bind<&World::OnBuildObj>(this), false);
            buildDic[obj->UnlockIndex].push_back(obj);
        }
        offset += static_cast<int>(count);
    }
    if (GetTotalCount(true) == 0)
        engine::Log::ErrorF("world {} has no land tile", id);
}

// Moves the stage on by at most one per call. If stage 3 has two land tiles, the first unlock
// returns at the other tile and the second moves the stage to 4. Objects that are not land do not
// hold it back, and a stage number without objects ends the advance.
void World::OnBuildObj(bool) {
    auto it = buildDic.find(LastUnlockIndex->Value());
    if (it == buildDic.end())
        return;
    for (const BuildObj* obj : it->second) {
        if (obj->IsLand() && !obj->Unlocked())
            return;
    }
    LastUnlockIndex->SetValue(LastUnlockIndex->Value() + 1);
}

void World::SetActive(bool active) {
    gameObject().SetActive(active);
}

std::vector<BuildObj*> World::GetBuildObj(EnumBuildType type) const {
    std::vector<BuildObj*> list;
    for (BuildObj* obj : buildList) {
        if (obj->BuildType == type)
            list.push_back(obj);
    }
    return list;
}

std::vector<BuildObj*> World::GetBuildObjUnlock(EnumBuildType type) const {
    std::vector<BuildObj*> list;
    for (BuildObj* obj : buildList) {
        if (obj->BuildType == type && obj->Unlocked())
            list.push_back(obj);
    }
    return list;
}

float World::GetLandUnlockProgress() const {
    const int total = GetTotalCount(true);
    // Avoids dividing by zero; otherwise 3 of 12 tiles give 0.25.
    if (total == 0)
        return 0.f;
    return static_cast<float>(GetUnlockCount(true)) / static_cast<float>(total);
}

BuildObj* World::GetClosestUnlockBuildObj(EnumBuildType type, const glm::vec3& pos) const {
    BuildObj* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (BuildObj* obj : buildList) {
        if (obj->BuildType != type || !obj->Unlocked())
            continue;
        const glm::vec3 d = obj->transform().Position() - pos;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // Squared distances order the same as real ones, so no root is needed. The strict
        // comparison lets the earlier object win a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = obj;
        }
    }
    return best;
}

BuildObj* World::GetRestObj() {
    restScratch.clear();
    for (BuildObj* obj : buildList) {
        if (obj->IsLand() && obj->Unlocked() &&
            (obj->DefaultUnlock || obj->UnlockIndex <= RestMaxStage))
            restScratch.push_back(obj);
    }
    if (restScratch.empty()) {
        if (!restWarned)
            engine::Log::ErrorF("world {} has no unlocked land for workers to rest on", WorldId);
        // Keeps the error to one line per world, however often workers ask.
        restWarned = true;
        return nullptr;
    }
    // Relies on Range leaving out its upper bound: with 4 candidates the index must be 0 to 3.
    return restScratch[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(restScratch.size())))];
}

// Starts at curIndex itself and ends at the first stage number without objects, so stages must be
// numbered without gaps to be found.
BuildObj* World::GetNextBuildObj(int curIndex, bool isLand) const {
    for (int k = curIndex;; ++k) {
        auto it = buildDic.find(k);
        if (it == buildDic.end())
            return nullptr;
        for (BuildObj* obj : it->second) {
            if (obj->IsLand() == isLand && !obj->Unlocked())
                return obj;
        }
        // Tested before the increment, which would overflow at the largest int.
        if (k == std::numeric_limits<int>::max())
            return nullptr;
    }
}

// A stage without objects counts as unlocked. Unlike OnBuildObj, this waits for objects that are
// not land too.
bool World::IsBuildUnlock(int index) const {
    auto it = buildDic.find(index);
    if (it == buildDic.end())
        return true;
    for (const BuildObj* obj : it->second) {
        if (!obj->Unlocked())
            return false;
    }
    return true;
}

int World::GetUnlockCount(bool isLand) const {
    int count = 0;
    for (const BuildObj* obj : buildList) {
        if (obj->IsLand() == isLand && obj->Unlocked())
            ++count;
    }
    return count;
}

int World::GetTotalCount(bool isLand) const {
    int count = 0;
    for (const BuildObj* obj : buildList) {
        if (obj->IsLand() == isLand)
            ++count;
    }
    return count;
}

// Goes through SetValue, so a tile's listeners, OnBuildObj among them, take part as in a single
// unlock.
void World::UnlockAllFloor() {
    for (BuildObj* obj : buildList) {
        if (obj->IsLand())
            obj->IsUnlock->SetValue(true);
    }
}

}  // namespace island
