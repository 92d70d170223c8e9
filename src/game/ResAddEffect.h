#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/EnumResType.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace island {

// The "+45" that rises from the shore when a delivered float is counted: a
// pooled pop-up ("ResAddEffect" under the pool's "UI" path) with the
// resource's icon and the amount, facing the camera.
class ResAddEffect : public engine::Component {
  public:
    static constexpr float RiseHeight = 2.f;
    static constexpr float RiseSeconds = 1.f;

    bool hasInit = false;
    engine::Ref<engine::Image> imgIcon;  // "Canvas/bg/Icon"
    engine::Ref<engine::Text> txtAdd;    // "Canvas/bg/Text"

    ResAddEffect() = default;
    // A copy finds its own children when first used.
    ResAddEffect(const ResAddEffect& other) : Component(other) {}

    // Finds the icon and the text, on the first call for this instance only.
    void Init();
    // Shows `count` of `type` at `pos`, rises 2 units in 1 s and goes back
    // to the pool.
    void Show(EnumResType type, int count, const glm::vec3& pos);
};

}  // namespace island
