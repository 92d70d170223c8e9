#pragma once

namespace engine::sdl {
class DevTools;
}

namespace island::app {

// The game's panels of the developer overlay: resources and diamonds added
// through the game's own bound values (so they are saved and every listener
// sees them), the ad network's fill, the time scale, and the state report.
void AddGamePanels(engine::sdl::DevTools& tools);

}  // namespace island::app
