/*
 * Takes the light's direction from its object's transform, forward axis.
 */
#include "engine/render/Light.h"

#include "engine/object/Transform.h"

namespace engine {

glm::vec3 Light::Direction() const {
    return transform().Forward();
}

}  // namespace engine
