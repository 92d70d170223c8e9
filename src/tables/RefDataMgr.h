#pragma once

#include "engine/runtime/Routine.h"
#include "tables/BaseRefDataMgr.h"

namespace island {

// The game's table manager: which tables load at boot.
class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
  public:
    // Loads the units, language and build tables, in that order, at once:
    // their record maps are complete when it returns. A missing or broken
    // table is logged and costs only its own rows.
    void InitBasic();

    // Tables that load across frames, one after the other; waited for by the boot.
    engine::Routine Init();

  private:
    friend class Singleton<RefDataMgr>;
    RefDataMgr() = default;
};

}  // namespace island
