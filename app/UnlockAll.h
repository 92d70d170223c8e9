#pragma once

namespace engine {
class Engine;
}

namespace island::app {

// Content review (`island screenshot --unlock-all`): every object of every
// world becomes unlocked at once, at no cost (each announced with
// BuildUnlock, as a bought one is), and the stage counter moves past the
// last stage so no build markers remain. Call it once the game has
// booted. Returns how many objects it unlocked.
int UnlockEverything(engine::Engine& game);

}  // namespace island::app
