#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// How a path tween joins its points.
enum class PathType {
    Linear,      // straight segments
    CatmullRom,  // a smooth curve through every point
};

namespace tween {

// The curve of a path tween: from a start point through the waypoints,
// travelled at constant speed (a fraction of the way is a fraction of the
// length). Catmull-Rom segments are measured by `resolution` straight pieces
// each; the ends are shaped by mirroring their neighbours. Waypoints equal to
// the point before them are skipped, so a path may begin with the start.
class PathCurve {
  public:
    // Reserves everything Build needs: building later allocates nothing.
    PathCurve(std::vector<glm::vec3> waypoints, PathType type, int resolution);

    // Lays the curve out from `start`.
    void Build(const glm::vec3& start);
    // The point at `fraction` (clamped to 0..1) of the length: exactly the
    // start at 0 and exactly the last waypoint at 1.
    glm::vec3 At(float fraction) const;
    float Length() const { return lengths.empty() ? 0.f : lengths.back(); }

    std::size_t WaypointCount() const { return waypoints.size(); }

  private:
    std::vector<glm::vec3> waypoints;
    PathType type;
    int resolution;
    std::vector<glm::vec3> points;   // start, then the waypoints that move
    std::vector<glm::vec3> samples;  // the curve as a polyline
    std::vector<float> lengths;      // distance along the polyline to each sample
};

}  // namespace tween
}  // namespace engine
