#pragma once

namespace engine {
class Engine;
}
namespace engine::sdl {
struct DrawList;
}

namespace island::app {

// Lays out the game's art in one view from above, as the game's camera sees
// the island: the land tiles joined, the trees and build objects each on a
// tile (models of the art library, added to the draw list), and the things
// the game takes from its pool as their templates give them, instantiated
// into `engine`'s scene: the marker, the floats on the sea, the workers as
// their animators pose them (asleep, walking, with the boost's trail,
// swimming with their splash), the fish; then the boats. Each is named
// underneath. Runs `engine` a few frames so poses and effects are under way.
// Sets the draw list's camera so everything fills the band of the picture
// between `top` and `bottom` (pixels from the top) of a width x height
// picture. Returns how many things it laid out.
int AddArtShowcase(engine::Engine& engine, int width, int height, float top, float bottom,
                   engine::sdl::DrawList& out);

}  // namespace island::app
