#include <memory>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/sdk/LocalAdKit.h"
#include "engine/sdk/LocalAppEvents.h"
#include "engine/sdk/LocalAttribution.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Each engine service that advances per frame is installed here, in the order
// it runs within its phase.
void InstallDefaultSystems(Engine& engine) {
    // Frame start: input state, then the UI's layout for the screen, then the
    // pointer events on that layout.
    auto input = std::make_unique<InputSystem>();
    auto ui = std::make_unique<UiSystem>();
    auto events = std::make_unique<EventSystem>(*input, *ui);
    engine.AddSystem(std::move(input));
    engine.AddSystem(std::move(ui));
    engine.AddSystem(std::move(events));
    engine.AddSystem(std::make_unique<AudioSystem>());
    engine.AddSystem(std::make_unique<TweenSystem>());
    engine.AddSystem(std::make_unique<RenderWorld>());   // animators, particles: after Update
    engine.AddSystem(std::make_unique<PhysicsWorld>());  // colliders: synced by each query
    // The ad network's callbacks arrive after the updates, as a mobile SDK's
    // reach the main thread between frames.
    engine.AddSystem(std::make_unique<sdk::LocalAdKit>());
    // App events go to the data folder's journal; in memory only without one.
    sdk::LocalAppEventSettings appEvents;
    if (!engine.DataFolder().empty())
        appEvents.journal = engine.DataFolder() / sdk::LocalAppEvents::JournalFileName;
    engine.AddSystem(std::make_unique<sdk::LocalAppEvents>(std::move(appEvents)));
    engine.AddSystem(std::make_unique<sdk::LocalAttribution>());
}

}  // namespace engine
