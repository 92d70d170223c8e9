#pragma once

#include "engine/object/Component.h"

namespace island {

// For crash-safety checks: every frame writes three related values through
// the save buffer and flushes, and reports on stderr each flush it knows has
// been committed ("probe flushed N"). A store read after a kill must hold one
// whole flush: Probe_Frame = N, Probe_Check = "7N", Probe_Half = N / 2.
class SaveProbe : public engine::Component {
  public:
    void Update() override;

  private:
    int frame = 0;
};

}  // namespace island
