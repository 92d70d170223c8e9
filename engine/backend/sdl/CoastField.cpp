#include "engine/backend/sdl/CoastField.h"

#include <algorithm>
#include <cmath>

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

}  // namespace engine::sdl
