#include "tables/RefDataMgr.h"

#include <string>
#include <vector>

#include "core/CoDelegator.h"
#include "engine/log/Log.h"
#include "tables/RefBuild.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {

void RefDataMgr::InitBasic() {
    LoadGeneric<int, RefUnits>(RefUnits::cacheMap);
    LoadGeneric<std::string, RefLanguage>(RefLanguage::cacheMap);
    LoadGeneric<int, RefBuild>(RefBuild::cacheMap);
}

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
