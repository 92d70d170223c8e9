#pragma once

#include "engine/object/Component.h"

namespace island {

// On wide screens (width / height of 0.7 or more: tablets) the UI scales to
// the screen's height, so the portrait layouts keep their whole height in
// view. Narrower screens keep what the templates set.
class IpadFit : public engine::Component {
  public:
    static constexpr float kWideAspect = 0.7f;

    // Applies the rule to every active scaler on this object and below it.
    void Awake() override;
};

}  // namespace island
