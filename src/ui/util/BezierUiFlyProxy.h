#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/object/Ref.h"
#include "engine/object/Transform.h"

namespace island {

// A burst of flying icons (the HUD's diamonds): pooled icons of one template
// fly on curved paths from a world point to a target node, on the UI root's
// system canvas, above everything else.
class BezierUiFlyProxy {
  public:
    static constexpr int kMaxIcons = 15;
    static constexpr float kStagger = 0.1f;  // seconds between two icons' starts

    std::string objPath;  // pool folder of the icon ("UI")
    std::string objName;  // icon template ("FlyDiamond")
    engine::Ref<engine::Transform> target;

    BezierUiFlyProxy(std::string path, std::string name, engine::Transform* tranTarget);

    // Flies `count` icons (at least 1, at most 15) from `start` to where the
    // target is now, each 0.1 s after the one before.
    void ShowFly(const glm::vec3& start, int count);
};

}  // namespace island
