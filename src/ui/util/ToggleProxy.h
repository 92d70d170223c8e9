#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace island {

// A sliding on/off switch: on the object of a Toggle whose background image
// it colours and whose knob (child "Finger") it slides, green and right when
// on, grey and left when off.
class ToggleProxy : public engine::Component {
  public:
    float duration = 0.8f;  // seconds of the slide and the colour change
    engine::Ref<engine::Image> imgBg;
    glm::vec2 leftPos{-20.f, 0.f};
    engine::Color offColor;
    engine::Color onColor;
    glm::vec2 rightPos{20.f, 0.f};
    engine::Ref<engine::RectTransform> rtFinger;
    engine::Ref<engine::Toggle> toggle;

    // The switch's value changed: slide and recolour over `duration`.
    void OnToggleValueChange(bool isOn);

    // Finds its parts and shows the switch's state at once.
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Tween slide;
    engine::Tween fade;
};

}  // namespace island
