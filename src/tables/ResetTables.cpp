/*
 * Puts the table statics back to their starting values and registers that reset, with one flag
 * guarding against a second registration between two resets.
 */
#include "tables/ResetTables.h"

#include "core/StaticState.h"
#include "tables/RefBase.h"
#include "tables/RefBuild.h"
#include "tables/RefDataMgr.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"

namespace island {
namespace {
bool registered = false;
}

void ResetTables() {
    RefBuild::cacheMap.Clear();
    RefUnits::cacheMap.Clear();
    RefLanguage::cacheMap.Clear();
    RefLanguage::curLang = engine::SystemLanguage::English;
    RefBase::ClearData();
    RefDataMgr::pendings = 0;
    // Lets the next KeepTablesResettable register again.
    registered = false;
}

void KeepTablesResettable() {
    if (registered)
        return;
    registered = true;
    StaticState::Register([] { ResetTables(); });
}

}  // namespace island
