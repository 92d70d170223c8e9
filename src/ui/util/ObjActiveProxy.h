#pragma once

#include "engine/object/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace island {

// Holds whether an object is shown, showing or hiding it only when that
// changes, and tells a handler when asked to.
class ObjActiveProxy {
  public:
    using Handler = engine::Delegate<void(bool)>;

    engine::Ref<engine::GameObject> goTarget;
    Handler onActive;  // optional
    bool isActive;

    // Stores the three and sets the target's state at once.
    ObjActiveProxy(engine::GameObject* target, bool isActive, Handler active = {});

    // Nothing when the state is the one held; otherwise sets it, and calls
    // the handler with it when `useCallBack`.
    void SetActive(bool isActive, bool useCallBack);
};

}  // namespace island
