#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "game/EnumBuildType.h"
#include "persistence/LocalBindValue.h"

namespace island {

class BuildObj;

// One island layout under the scene manager. Its children are groups; every
// child of a group is one object of the world (a BuildObj), numbered from 0
// group by group in child order. Objects are grouped into stages
// (UnlockIndex): the build panel offers them in stage order, and the stage
// LastUnlockIndex is the one whose locked objects carry markers.
class World : public engine::Component {
  public:
    static constexpr const char* LastUnlockKey = "LastUnlock_id{0}";

    int WorldId = -1;                                    // child index under the scene manager
    std::unique_ptr<LocalBindIntValue> LastUnlockIndex;  // saved; default 1

    void Init(int id);
    void Tick() {}

    // Listener on every land tile's unlock state: the stage moves on once its
    // land is all unlocked (by one per call).
    void OnBuildObj(bool unlocked);
    void SetActive(bool active);

    const std::vector<BuildObj*>& BuildList() const { return buildList; }
    const std::map<int, std::vector<BuildObj*>>& BuildDic() const { return buildDic; }

    std::vector<BuildObj*> GetBuildObj(EnumBuildType type) const;
    std::vector<BuildObj*> GetBuildObjUnlock(EnumBuildType type) const;
    // Unlocked land tiles / all land tiles; 0 for a world without land.
    float GetLandUnlockProgress() const;
    // The nearest unlocked object of that type (earlier wins a tie); null if none.
    BuildObj* GetClosestUnlockBuildObj(EnumBuildType type, const glm::vec3& pos) const;
    // A random unlocked land tile that is a default one or of stage 10 or
    // less; null (logged once) when the world has none.
    BuildObj* GetRestObj();
    // The first locked object of the asked kind from stage curIndex on; the
    // search ends at the first stage number that has no objects.
    BuildObj* GetNextBuildObj(int curIndex, bool isLand) const;
    // No object has this stage, or all of them are unlocked.
    bool IsBuildUnlock(int index) const;
    int GetUnlockCount(bool isLand) const;
    int GetTotalCount(bool isLand) const;
    // Writes "unlocked" to every land tile, unlocked ones included.
    void UnlockAllFloor();

  private:
    std::vector<BuildObj*> buildList;                // hierarchy order
    std::map<int, std::vector<BuildObj*>> buildDic;  // stage -> objects, hierarchy order
    std::vector<BuildObj*> restScratch;              // reused by GetRestObj
    bool restWarned = false;
};

}  // namespace island
