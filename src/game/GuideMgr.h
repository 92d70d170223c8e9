#pragma once

#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "game/GuideData.h"

namespace island {

// The three tutorial steps. The screens show their hints from the
// GuideStateChange message; the game starts and completes the steps.
class GuideMgr : public Singleton<GuideMgr> {
  public:
    // One step per GuideId, in id order.
    void Init();
    // The step with that id, or null (before Init, or for an unknown id).
    GuideData* GetGuideData(GuideId id) const;
    const std::vector<std::unique_ptr<GuideData>>& Guides() const { return guideList; }

  private:
    friend class Singleton<GuideMgr>;
    GuideMgr() = default;

    std::vector<std::unique_ptr<GuideData>> guideList;
};

}  // namespace island
