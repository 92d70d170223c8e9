#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::sdl {

// The sea's grid, around a centre that follows the camera: even cells near
// the centre, then cells growing with the distance towards the haze. The
// calm water's colour changes slowly across it (the light, the sky's
// reflection, the haze), so a few large triangles carry it. Its triangles
// are stored in square blocks of cells, each block's indices together, so a
// frame draws only the blocks the camera can see (usually a few runs of
// neighbouring blocks). No GL here: the renderer uploads points and indices
// once.
struct SeaGrid {
    static constexpr int fine = 6;                     // even cells on each side of the centre
    static constexpr int coarse = 16;                  // growing cells beyond them, each side
    static constexpr int cells = 2 * (fine + coarse);  // along each side
    static constexpr float growth = 1.2f;
    // Cells along a block's side. Single cells: the far ones are large, and a
    // frame draws only those that reach into the haze (the rest of the water
    // is the frame's clear colour), in a run per row.
    static constexpr int blockCells = 1;
    static constexpr int blocksPerSide = cells / blockCells;
    static_assert(cells % blockCells == 0);

    struct Block {
        glm::vec2 min, max;   // x, z offsets from the centre, before the points' nudge
        std::uint32_t first;  // into indices
        std::uint32_t count;
    };
    // A run of indices to draw.
    struct Range {
        std::uint32_t first, count;
    };

    std::vector<glm::vec2> points;  // x, z offsets from the centre, row by row
    std::vector<std::uint32_t> indices;
    std::vector<Block> blockList;  // row by row; each row's blocks run along X

    // Cells of `cell` units at the centre.
    static SeaGrid Make(float cell);
    // The cell edges along one side, from the far negative end to the far positive one.
    static std::vector<float> Offsets(float cell);

    // The index runs of the blocks `visible` says yes to, neighbours joined.
    template <class Visible>
    static void VisibleRanges(const std::vector<Block>& blocks, Visible&& visible,
                              std::vector<Range>& out) {
        out.clear();
        for (const Block& b : blocks) {
            if (!visible(b))
                continue;
            if (!out.empty() && out.back().first + out.back().count == b.first)
                out.back().count += b.count;
            else
                out.push_back({b.first, b.count});
        }
    }
};

// The sun's glints on the water: one small streak in each square cell of a
// grid around the sea's centre. Where in its cell a glint lies, and when it
// shows, come from a hash of the cell's place in the world (in the sea's
// shader), so the glints stay put while the grid follows the camera in
// whole cells. No GL here.
struct SeaGlints {
    static constexpr float cell = 5.f;  // units
    static constexpr int side = 22;     // cells along each side, centred
    struct Corner {
        glm::vec2 cell;    // x, z offset of the glint's cell from the centre
        glm::vec2 corner;  // -1 or 1 along the streak and across it
    };
    std::vector<Corner> corners;  // four per glint
    std::vector<std::uint32_t> indices;
    static SeaGlints Make();
};

}  // namespace engine::sdl
