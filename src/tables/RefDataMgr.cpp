#include "tables/RefDataMgr.h"

#include <vector>

#include "core/CoDelegator.h"
#include "engine/log/Log.h"

namespace island {

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    // Tables too big to load in one frame go here, e.g.
    //   further.push_back(Co_LoadGeneric<int, RefX>(RefX::cacheMap));
    // none of the game's tables is.
    std::vector<engine::Routine> further;
    for (engine::Routine& load : further)
        co_await CoDelegator::StartRoutine(std::move(load));
    engine::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace island
