#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/object/Component.h"

namespace engine {

// A 2D area made of one or more closed paths in the object's own x, y plane
// (a path's last point joins its first). A point is inside when it lies
// inside an odd number of paths, so an inner path cuts a hole.
class PolygonCollider2D : public Component {
  public:
    const std::vector<glm::vec2>& Points() const;  // the first path
    void SetPoints(std::vector<glm::vec2> points);
    std::size_t PathCount() const { return paths.size(); }
    const std::vector<glm::vec2>& GetPath(std::size_t index) const;
    void SetPath(std::size_t index, std::vector<glm::vec2> points);
    void SetPathCount(std::size_t count) { paths.resize(count); }
    glm::vec2 Offset() const { return offset; }
    void SetOffset(glm::vec2 value) { offset = value; }

    // Whether the world point (x, y; z ignored) lies inside the area.
    bool OverlapPoint(glm::vec2 worldPoint) const;
    // The same for a point in the object's own space.
    bool ContainsLocalPoint(glm::vec2 local) const;

  private:
    std::vector<std::vector<glm::vec2>> paths{1};
    glm::vec2 offset{0.f};
};

}  // namespace engine
