/*
 * Moves a transform along a closed path worked out from an accumulated phase, so frames without a
 * pose lose nothing.
 */
#include "game/BoatProxy.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

namespace island {

void BoatProxy::Start() {
    speed = engine::Random::Range(MinSpeed, MaxSpeed);
    originalPos = transform().LocalPosition();
    renderWorld = engine::RenderWorld::Current();
}

void BoatProxy::Update() {
    timer += engine::Time::DeltaTime() * speed;
    if (renderWorld && !renderWorld->Drawn())
        return;
    const float s = std::sin(timer);
    const float c = std::cos(timer);
    // Since cos * sin equals sin(2 * timer) / 2, the default y offset of 0.1 moves the boat only
    // 0.05 up or down.
    transform().SetLocalPosition(originalPos +
                                 glm::vec3(offsetXYZ.x * s, offsetXYZ.y * c * s, offsetXYZ.z * c));
}

}  // namespace island
