#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Color.h"

namespace engine {

struct UiVertex {
    glm::vec2 position{0.f};  // in the graphic's own space (its pivot at the origin)
    glm::vec2 uv{0.f};        // 0..1 across the sprite, v up
    Color color{1.f};
};

// The triangles a graphic draws, in its own space. Graphics fill it when
// their content or rectangle changes; effects on the same object may then
// add to it. The renderer draws it with the graphic's world matrix.
class UiMesh {
  public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    bool Empty() const { return indices.empty(); }
    std::uint32_t AddVert(glm::vec2 position, glm::vec2 uv, Color color) {
        vertices.push_back({position, uv, color});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const UiVertex (&corners)[4]) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
        AddTriangle(first, first + 1, first + 2);
        AddTriangle(first + 2, first + 3, first);
    }
    // Area covered by the triangles (for tests and diagnostics).
    float Area() const;

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

inline float UiMesh::Area() const {
    float area = 0.f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 a = vertices[indices[i]].position;
        const glm::vec2 b = vertices[indices[i + 1]].position;
        const glm::vec2 c = vertices[indices[i + 2]].position;
        const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        area += (cross < 0.f ? -cross : cross) * 0.5f;
    }
    return area;
}

}  // namespace engine
