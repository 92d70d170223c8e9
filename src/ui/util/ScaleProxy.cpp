/*
 * Moves transforms in code: a scale that swings between two limits, a spin scaled by frame time,
 * and a reset of the world rotation.
 */
#include "ui/util/ScaleProxy.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/object/Transform.h"
#include "engine/runtime/Time.h"

namespace island {

void ScaleProxy::Awake() {
    local = transform().LocalScale();
    // The pulse starts from the x scale alone; the first Update writes it to all three axes.
    timer = local.x;
}

void ScaleProxy::Update() {
    const float d = engine::Time::DeltaTime() * speed;
    if (isScale) {
        timer += d;
        transform().SetLocalScale(glm::vec3(timer));
        if (timer >= maxScale)
            isScale = false;
    } else {
        timer -= d;
        transform().SetLocalScale(glm::vec3(timer));
        if (timer <= minScale)
            isScale = true;
    }
}

void RotateSelfProxy::Update() {
    transform().Rotate(Direct * engine::Time::DeltaTime() * static_cast<float>(Speed));
}

void PositionProxy::Adjust() {
    transform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace island
