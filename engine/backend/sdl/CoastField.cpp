#include "engine/backend/sdl/CoastField.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/render/Mesh.h"

namespace engine::sdl {

float CoastField::Distance(const std::vector<glm::vec4>& land, glm::vec2 at) {
    float d = 1e9f;
    for (const glm::vec4& box : land) {
        const glm::vec2 q = glm::abs(at - glm::vec2(box.x, box.y)) - glm::vec2(box.z, box.w);
        d = std::min(d, glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f));
    }
    return d;
}

Bounds CoastField::WaterLine(const Mesh& mesh, float sea) {
    Bounds box = mesh.bounds;
    bool any = false;
    auto cross = [&](std::uint32_t i, std::uint32_t j) {
        if (i >= mesh.positions.size() || j >= mesh.positions.size())
            return;
        const glm::vec3 &a = mesh.positions[i], &b = mesh.positions[j];
        if ((a.y - sea) * (b.y - sea) > 0.f || a.y == b.y)
            return;
        const glm::vec3 p = a + (b - a) * ((sea - a.y) / (b.y - a.y));
        if (!any)
            box = {p, glm::vec3(0.f)};
        else
            box.Encapsulate(p);
        any = true;
    };
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        cross(mesh.indices[t], mesh.indices[t + 1]);
        cross(mesh.indices[t + 1], mesh.indices[t + 2]);
        cross(mesh.indices[t + 2], mesh.indices[t]);
    }
    return box;
}

CoastField CoastField::Make(const std::vector<glm::vec4>& land, float cell, float reach) {
    CoastField f;
    if (land.empty() || !(cell > 0.f))
        return f;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec4& box : land) {
        lo = glm::min(lo, glm::vec2(box.x - box.z, box.y - box.w));
        hi = glm::max(hi, glm::vec2(box.x + box.z, box.y + box.w));
    }
    // On whole cells of the world, so the grid stays put as land is added.
    lo = glm::floor((lo - reach) / cell) * cell - cell;
    hi = glm::ceil((hi + reach) / cell) * cell + cell;
    const int nx = static_cast<int>(std::lround((hi.x - lo.x) / cell));
    const int nz = static_cast<int>(std::lround((hi.y - lo.y) / cell));
    f.points.reserve(static_cast<std::size_t>(nx + 1) * static_cast<std::size_t>(nz + 1));
    for (int z = 0; z <= nz; ++z) {
        for (int x = 0; x <= nx; ++x) {
            const glm::vec2 p = lo + glm::vec2(static_cast<float>(x), static_cast<float>(z)) * cell;
            f.points.push_back({p, Distance(land, p)});
        }
    }
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const auto i = static_cast<std::uint32_t>(z * (nx + 1) + x);
            const auto below = i + static_cast<std::uint32_t>(nx) + 1;
            const float d[4] = {f.points[i].distance, f.points[i + 1].distance,
                                f.points[below].distance, f.points[below + 1].distance};
            if (*std::max_element(d, d + 4) <= 0.f || *std::min_element(d, d + 4) > reach)
                continue;
            // Facing up, wound as the sea's grid is; the diagonal alternates.
            if ((x + z) % 2 == 0)
                f.indices.insert(f.indices.end(), {i, below, i + 1, i + 1, below, below + 1});
            else
                f.indices.insert(f.indices.end(), {i, below, below + 1, i, below + 1, i + 1});
        }
    }
    return f;
}

void CoastField::ClipBeyond(float limit) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // A crossing on an edge is made once, for the two triangles that share
    // it, so no crack opens between them.
    std::unordered_map<std::uint64_t, std::uint32_t> crossings;
    auto crossing = [&](std::uint32_t a, std::uint32_t b) {
        if (a > b)
            std::swap(a, b);
        const std::uint64_t key = (std::uint64_t{a} << 32) | b;
        if (const auto found = crossings.find(key); found != crossings.end())
            return found->second;
        const Point pa = points[a], pb = points[b];
        const float t = (limit - pa.distance) / (pb.distance - pa.distance);
        const auto made = static_cast<std::uint32_t>(points.size());
        points.push_back({pa.position + (pb.position - pa.position) * t, limit});
        crossings.emplace(key, made);
        return made;
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t corner[3] = {indices[t], indices[t + 1], indices[t + 2]};
        int within = 0;
        for (std::uint32_t c : corner)
            within += points[c].distance <= limit ? 1 : 0;
        if (within == 3) {
            kept.insert(kept.end(), corner, corner + 3);
            continue;
        }
        if (within == 0)
            continue;
        // The part within the limit, corners in the triangle's own order (so
        // it keeps its winding): three or four of them.
        std::uint32_t part[4];
        int n = 0;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = corner[k], b = corner[(k + 1) % 3];
            const bool aIn = points[a].distance <= limit, bIn = points[b].distance <= limit;
            if (aIn)
                part[n++] = a;
            if (aIn != bIn)
                part[n++] = crossing(a, b);
        }
        for (int k = 1; k + 1 < n; ++k)
            kept.insert(kept.end(), {part[0], part[k], part[k + 1]});
    }
    indices = std::move(kept);
}

}  // namespace engine::sdl
