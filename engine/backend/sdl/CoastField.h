#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bounds.h"

namespace engine {
struct Mesh;
}

namespace engine::sdl {

// The water along the coast of the land that stands: the distance to the
// land's edge, sampled on a grid over the band of sea around it, as
// triangles. The sea shades them per pixel from that distance: a soft
// shallow tint reaching `shallowReach` out (on a grid of `shallowCell`: it
// changes slowly), and the foam line within `foamReach` (on the finer
// `foamCell`). Cells wholly under the land (as between two tiles side by
// side) or beyond the band are left out. No GL here: the renderer uploads
// the points and indices when the land changes.
struct CoastField {
    static constexpr float shallowCell = 1.f;    // grid spacing, units
    static constexpr float shallowReach = 2.8f;  // how far out the shallow water shows
    static constexpr float foamCell = 0.5f;
    static constexpr float foamReach = 1.0f;  // how far out the foam can run

    struct Point {
        glm::vec2 position;  // world x, z
        float distance;      // to the land's edge outside it; 0 or less under it
    };

    std::vector<Point> points;
    std::vector<std::uint32_t> indices;  // the band's triangles, facing up

    // The cells of `cell` units within `reach` of the land, given as boxes
    // seen from above: centre x, z and half sizes x, z. Where the distance
    // is one plane (along a straight stretch of coast), cells are joined
    // into rectangles of up to `span` cells on a side, drawn as two
    // triangles: the rasteriser pays per triangle, and the picture is the
    // same. Every corner of a rectangle that lies on another's side is a
    // corner of that one too, so no crack opens between them.
    static CoastField Make(const std::vector<glm::vec4>& land, float cell, float reach,
                           int span = 1);
    // Cuts the triangles off where the distance, as it is interpolated
    // across each of them, goes beyond `limit`: a band shades nothing there,
    // so its outer cells need not be rasterised whole. Where it is within,
    // every point keeps the distance it had, so the picture is the same.
    void ClipBeyond(float limit);
    // Where a piece of land meets the water, in its own space: the box of the
    // points where its triangles' edges cross the height `sea`, so the coast
    // follows the beach at the water line, not a foot under the water nor
    // what juts out above. The mesh's whole box when nothing crosses.
    static Bounds WaterLine(const Mesh& mesh, float sea);
    // Distance from (x, z) to the union of the boxes: exact outside them, 0
    // or less inside (there, only how far inside the nearest box's own edge).
    static float Distance(const std::vector<glm::vec4>& land, glm::vec2 at);
};

}  // namespace engine::sdl
