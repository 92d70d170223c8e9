#pragma once

#include "services/ADType.h"

namespace island {

// The game's hooks for reporting ads to an analytics backend. The game has
// none yet, so they do nothing; the ad manager calls them where a report
// would go.
class DataUploadMgr {
  public:
    static void ShowInter() {}
    static void ShowReward(ADType adType) { (void)adType; }
    static void ShowBanner() {}
};

}  // namespace island
