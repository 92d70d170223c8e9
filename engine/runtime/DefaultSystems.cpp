#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// Each engine service that advances per frame is installed here, in the order
// it runs within its phase.
void InstallDefaultSystems(Engine& engine) {
    engine.AddSystem(std::make_unique<AudioSystem>());
    engine.AddSystem(std::make_unique<TweenSystem>());
    engine.AddSystem(std::make_unique<RenderWorld>());   // animators, particles: after Update
    engine.AddSystem(std::make_unique<PhysicsWorld>());  // colliders: synced by each query
}

}  // namespace engine
