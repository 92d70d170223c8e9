#pragma once

namespace engine::sdl {
struct DrawList;
}

namespace island::app {

// Lays out every model of the game's art library in one view from above, as
// the game's camera sees the island: the land tiles joined, the trees and
// build objects each on a tile, the floats on the sea, the workers in every
// pose, the fish and the boats; each named underneath. Sets the draw list's
// camera so the models fill the band of the picture between `top` and
// `bottom` (pixels from the top) of a width x height picture. Returns how
// many models it laid out.
int AddArtShowcase(int width, int height, float top, float bottom, engine::sdl::DrawList& out);

}  // namespace island::app
