/*
 * Tests points against closed paths by even-odd counting, first along the edges of each path and
 * then across the paths. OverlapPoint carries a world point into the object's space and hands it
 * to ContainsLocalPoint, which subtracts the offset and asks InsidePath about each path.
 */
#include "engine/ui/PolygonCollider2D.h"

#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/object/Transform.h"

namespace engine {
namespace {

// Even-odd crossing test of one closed path.
bool InsidePath(const std::vector<glm::vec2>& path, glm::vec2 p) {
    bool inside = false;
    const std::size_t n = path.size();
    if (n < 3)
        return false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = path[i];
        const glm::vec2 b = path[j];
        // One end must be strictly above p.y and the other not, so a vertex shared by two edges is
        // not counted twice, and horizontal edges are skipped before the division below.
        if ((a.y > p.y) != (b.y > p.y)) {
            // Where the edge crosses p's height: from (0,0) to (4,2) at p.y = 1 this gives x = 2,
            // so a point at x = 1 flips `inside` and one at x = 3 does not.
            const float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

}  // namespace

const std::vector<glm::vec2>& PolygonCollider2D::Points() const {
    return GetPath(0);
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    SetPath(0, std::move(points));
}

const std::vector<glm::vec2>& PolygonCollider2D::GetPath(std::size_t index) const {
    static const std::vector<glm::vec2> none;
    return index < paths.size() ? paths[index] : none;
}

void PolygonCollider2D::SetPath(std::size_t index, std::vector<glm::vec2> points) {
    // Paths skipped over by a larger index are created empty, and an empty path contains no point.
    if (index >= paths.size())
        paths.resize(index + 1);
    paths[index] = std::move(points);
}

bool PolygonCollider2D::ContainsLocalPoint(glm::vec2 local) const {
    const glm::vec2 p = local - offset;
    bool inside = false;
    for (const auto& path : paths) {
        if (InsidePath(path, p))
            inside = !inside;
    }
    return inside;
}

bool PolygonCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
    // 2D physics ignores depth: take the point on the object's own plane
    // straight behind or in front of it along world z.
    const glm::mat4 m = transform().LocalToWorldMatrix();
    const glm::vec3 origin(m[3]);
    const glm::vec3 normal(m[2]);  // the local z axis in world space
    glm::vec3 world(worldPoint, origin.z);
    // Solves the plane equation for z: with normal (0, 0.6, 0.8) and a point 4 above the origin, z
    // is 3 less than the origin's. A plane seen edge-on has no single answer, so the origin's
    // depth is kept.
    if (std::abs(normal.z) > 1e-12f)
        world.z = origin.z -
                  (normal.x * (worldPoint.x - origin.x) + normal.y * (worldPoint.y - origin.y)) /
                      normal.z;
    const glm::vec3 local(glm::inverse(m) * glm::vec4(world, 1.f));
    return std::isfinite(local.x) && ContainsLocalPoint({local.x, local.y});
}

}  // namespace engine
