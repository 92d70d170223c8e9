#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/SingletonMonoBehavior.h"
#include "engine/object/Ref.h"

namespace engine {
class Transform;
}

namespace island {

class FishAi;

// The fish of the sea: the single fish placed below this object, which
// wander where they started, and a school of 40 made at Init under the
// object "group", which roams towards goals spread over an area that grows
// with the island's land.
class FishMgr : public SingletonMonoBehavior<FishMgr> {
  public:
    static constexpr int GroupCount = 40;       // fish in the school
    static constexpr int DiamondsPerFish = 1;   // paid for each fish that lands
    static constexpr float GroupRadius = 3.5f;  // the school's size around "group"
    static constexpr float StartSpread = 10.f;  // "group" starts this far from the origin at most
    static constexpr float MinScale = 1.f;      // school fish sizes
    static constexpr float MaxScale = 2.5f;
    static constexpr const char* GroupName = "group";

    // The kinds, each a template under the pool's "Fish" folder.
    std::vector<std::string> fishName{"chaetodon_collare", "longnose", "zanclus_cornutus",
                                      "zebrasoma"};
    std::vector<FishAi*> fishList;                   // the single fish below this object
    std::vector<FishAi*> groupList;                  // the school
    engine::Ref<engine::Transform> tranGroupTarget;  // "group": moving it moves the school
    glm::vec3 target{0.f};                           // where the school heads
    float moveSpeed = 0.f;                           // the school's speed, units per second

    int fishCaught = 0;    // catches this run, a fish that had no shore to leap to included
    int fishDiamonds = 0;  // diamonds handed to the award by fish that landed

    void Init();
    bool IsInit() const { return isInit; }
    void Tick();
    // A new goal for the school, within the island's reach.
    void RefreshTarget();

    // The area school goals are drawn from at a land progress (0..1): x in
    // [MinX, MaxX], z in [MinZ, MaxZ], scaled by clamp(progress + 0.5, 0, 1).
    static constexpr float GoalMinX = -31.f, GoalMaxX = 18.f;
    static constexpr float GoalMinZ = -33.f, GoalMaxZ = 11.f;
    static float GoalScale(float landProgress);

  private:
    void MakeSchool();

    bool isInit = false;
};

}  // namespace island
