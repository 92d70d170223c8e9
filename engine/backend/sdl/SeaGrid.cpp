/*
 * Builds the fixed vertex and index lists for the sea's surface and its glints, centred on the
 * origin. Offsets gives the cell edges for both axes; Make crosses them into points and cuts the
 * cells into triangles, block by block, so that VisibleRanges can pick and join index runs.
 */
#include "engine/backend/sdl/SeaGrid.h"

namespace engine::sdl {

std::vector<float> SeaGrid::Offsets(float cell) {
    std::vector<float> half{0.f};
    float x = 0.f, step = cell;
    for (int i = 0; i < fine + coarse; ++i) {
        // With a cell of 1 the edges run 1 to 6, then 7.2, 8.64 and so on, each step 1.2 times the
        // last.
        if (i >= fine)
            step *= growth;
        x += step;
        half.push_back(x);
    }
    std::vector<float> all;
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        all.push_back(-*it);
    // Skips the zero already mirrored, leaving 22 + 1 + 22 = 45 edges for 44 cells.
    all.insert(all.end(), half.begin() + 1, half.end());
    return all;
}

SeaGrid SeaGrid::Make(float cell) {
    SeaGrid g;
    const std::vector<float> offsets = Offsets(cell);
    g.points.reserve(offsets.size() * offsets.size());
    for (float z : offsets) {
        for (float x : offsets)
            g.points.emplace_back(x, z);
    }
    g.indices.reserve(static_cast<std::size_t>(cells) * cells * 6);
    for (int bz = 0; bz < blocksPerSide; ++bz) {
        for (int bx = 0; bx < blocksPerSide; ++bx) {
            const auto first = static_cast<std::uint32_t>(g.indices.size());
            for (int z = bz * blockCells; z < (bz + 1) * blockCells; ++z) {
                for (int x = bx * blockCells; x < (bx + 1) * blockCells; ++x) {
                    // Rows hold 45 points, one more than the cells, so `below` is 45 further on.
                    const auto i = static_cast<std::uint32_t>(z * (cells + 1) + x);
                    const auto below = i + cells + 1;
                    // Facing up; the diagonal alternates so the facets do not line up.
                    if ((x + z) % 2 == 0)
                        g.indices.insert(g.indices.end(),
                                         {i, below, i + 1, i + 1, below, below + 1});
                    else
                        g.indices.insert(g.indices.end(),
                                         {i, below, below + 1, i, below + 1, i + 1});
                }
            }
            // Blocks follow one another in `indices` without gaps, which the joining of neighbours
            // relies on.
            const auto x0 = static_cast<std::size_t>(bx * blockCells);
            const auto z0 = static_cast<std::size_t>(bz * blockCells);
            g.blockList.push_back({{offsets[x0], offsets[z0]},
                                   {offsets[x0 + blockCells], offsets[z0 + blockCells]},
                                   first,
                                   static_cast<std::uint32_t>(g.indices.size()) - first});
        }
    }
    return g;
}

SeaGlints SeaGlints::Make() {
    SeaGlints g;
    // 22 cells of 5 units span 110, so cell corners run from -55 to 50.
    const float half = static_cast<float>(side) * cell * 0.5f;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const glm::vec2 at =
                glm::vec2(static_cast<float>(x), static_cast<float>(z)) * cell - half;
            // Four corners per glint, shared by two triangles: 0, 2, 1 and 1, 2, 3.
            const auto first = static_cast<std::uint32_t>(g.corners.size());
            for (const glm::vec2 c : {glm::vec2(-1.f, -1.f), glm::vec2(1.f, -1.f),
                                      glm::vec2(-1.f, 1.f), glm::vec2(1.f, 1.f)})
                g.corners.push_back({at, c});
            g.indices.insert(g.indices.end(),
                             {first, first + 2, first + 1, first + 1, first + 2, first + 3});
        }
    }
    return g;
}

}  // namespace engine::sdl
