/*
 * Turns waypoints into a polyline with a running length per sample, so that a fraction of the way
 * can be looked up by distance. The constructor stores the waypoints and reserves room; Build
 * fills the samples and lengths for a given start; At searches the lengths and blends two
 * neighbouring samples. Until Build has run, At returns the origin. Samples and lengths share
 * their indexes and must be rebuilt together.
 */
#include "engine/tween/TweenPath.h"

#include <algorithm>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtx/spline.hpp>

namespace engine::tween {
namespace {

// Closer than this, two points are one: the segment between them is skipped.
constexpr float kSamePoint = 1e-6f;

}  // namespace

PathCurve::PathCurve(std::vector<glm::vec3> waypoints, PathType type, int resolution)
    : waypoints(std::move(waypoints)), type(type), resolution(std::max(1, resolution)) {
    // The member, since the parameter of the same name has been moved from; one more for the
    // start.
    const std::size_t n = this->waypoints.size() + 1;
    points.reserve(n);
    const std::size_t perSegment = type == PathType::CatmullRom ? this->resolution : 1;
    // Three waypoints at resolution 10 make 3 * 10 + 1 = 31 samples, the extra one being the final
    // point.
    samples.reserve((n - 1) * perSegment + 1);
    lengths.reserve((n - 1) * perSegment + 1);
}

void PathCurve::Build(const glm::vec3& start) {
    points.clear();
    points.push_back(start);
    for (const glm::vec3& p : waypoints) {
        // Measured from the last point kept, not the previous waypoint, so several tiny steps in a
        // row still count once they add up.
        if (glm::distance(p, points.back()) > kSamePoint)
            points.push_back(p);
    }

    samples.clear();
    if (type == PathType::Linear || points.size() < 3) {
        // Two points make a straight segment whatever the type.
        samples.assign(points.begin(), points.end());
    } else {
        const std::size_t last = points.size() - 1;
        // The missing neighbours of the two ends, mirrored through them.
        const glm::vec3 before = 2.f * points[0] - points[1];
        const glm::vec3 after = 2.f * points[last] - points[last - 1];
        for (std::size_t i = 0; i < last; ++i) {
            const glm::vec3& p0 = i == 0 ? before : points[i - 1];
            const glm::vec3& p3 = i + 1 == last ? after : points[i + 2];
            // The point itself is stored, and j starts at 1, so the curve passes through it
            // without rounding error.
            samples.push_back(points[i]);
            for (int j = 1; j < resolution; ++j) {
                const float s = static_cast<float>(j) / static_cast<float>(resolution);
                samples.push_back(glm::catmullRom(p0, points[i], points[i + 1], p3, s));
            }
        }
        samples.push_back(points[last]);
    }

    lengths.clear();
    float total = 0.f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (i > 0)
            total += glm::distance(samples[i - 1], samples[i]);
        // The first length is 0 and they never decrease, as the binary search in At requires.
        lengths.push_back(total);
    }
}

glm::vec3 PathCurve::At(float fraction) const {
    if (samples.empty())
        return glm::vec3(0.f);
    // One sample or no length leaves nothing to divide by, so an end point is returned.
    if (fraction <= 0.f || samples.size() == 1 || Length() <= 0.f)
        return fraction >= 1.f ? samples.back() : samples.front();
    if (fraction >= 1.f)
        return samples.back();
    const float distance = fraction * Length();
    // The first sample at or beyond that distance; the point lies before it.
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), distance);
    // At least 1, so that i - 1 is valid; two or more samples exist here.
    const std::size_t i = std::clamp<std::size_t>(it - lengths.begin(), 1, lengths.size() - 1);
    const float piece = lengths[i] - lengths[i - 1];
    // With lengths 0, 1, 4 and fraction 0.5, distance is 2, i is 2 and u is (2 - 1) / 3, a third
    // of the last piece.
    const float u = piece > 0.f ? (distance - lengths[i - 1]) / piece : 1.f;
    return glm::mix(samples[i - 1], samples[i], u);
}

}  // namespace engine::tween
