#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/IClickObj.h"

namespace island {

class BuildObj;

// The marker standing on a locked object of the current stage; a pooled
// object ("BuildTip" under the pool's empty path).
class BuildTip : public engine::Component, public IClickObj {
  public:
    engine::Ref<BuildObj> build;  // the object it marks; none while pooled

    void SetBuildObj(BuildObj* obj) { build = obj; }
    // A tap on a marker leads nowhere.
    void OnClick() override {}
    // Forgets the object and gives the marker back to the pool.
    void Clear();
};

}  // namespace island
