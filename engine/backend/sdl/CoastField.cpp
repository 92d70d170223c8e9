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

CoastField CoastField::Make(const std::vector<glm::vec4>& land, float cell, float reach, int span) {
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
    auto point = [&](int x, int z) { return static_cast<std::uint32_t>(z * (nx + 1) + x); };
    auto distance = [&](int x, int z) { return f.points[point(x, z)].distance; };
    std::vector<std::uint8_t> kept(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz), 0);
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            const float d[4] = {distance(x, z), distance(x + 1, z), distance(x, z + 1),
                                distance(x + 1, z + 1)};
            kept[static_cast<std::size_t>(z * nx + x)] =
                !(*std::max_element(d, d + 4) <= 0.f || *std::min_element(d, d + 4) > reach);
        }
    }
    auto keptCell = [&](int x, int z) { return kept[static_cast<std::size_t>(z * nx + x)] != 0; };
    // Cells joined into rectangles of up to `span` on a side where the
    // distance is one plane across them (along a straight stretch of coast):
    // drawn as two triangles, they give every pixel what the cells would.
    struct Rect {
        int x, z, w, h;
    };
    std::vector<Rect> rects;
    const float flatness = 1e-4f * cell;
    auto flat = [&](int x0, int z0, int w, int h) {
        const float d0 = distance(x0, z0);
        const float dx = (distance(x0 + w, z0) - d0) / static_cast<float>(w);
        const float dz = (distance(x0, z0 + h) - d0) / static_cast<float>(h);
        for (int j = 0; j <= h; ++j) {
            for (int i = 0; i <= w; ++i) {
                const float plane = d0 + dx * static_cast<float>(i) + dz * static_cast<float>(j);
                if (std::fabs(distance(x0 + i, z0 + j) - plane) > flatness)
                    return false;
            }
        }
        return true;
    };
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            if (!keptCell(x, z))
                continue;
            int w = 1, h = 1;
            while (w < span && x + w < nx && keptCell(x + w, z) && flat(x, z, w + 1, 1))
                ++w;
            auto rowFree = [&](int row) {
                for (int i = x; i < x + w; ++i) {
                    if (!keptCell(i, row))
                        return false;
                }
                return true;
            };
            while (h < span && z + h < nz && rowFree(z + h) && flat(x, z, w, h + 1))
                ++h;
            for (int j = z; j < z + h; ++j)
                std::fill_n(kept.begin() + j * nx + x, w, std::uint8_t{0});
            rects.push_back({x, z, w, h});
        }
    }
    // A corner of one rectangle on the side of another is a corner of that
    // one too: a side passing by a corner it does not share could leave a
    // crack of a pixel between them.
    std::vector<std::uint8_t> corner(f.points.size(), 0);
    for (const Rect& r : rects) {
        for (const std::uint32_t c : {point(r.x, r.z), point(r.x + r.w, r.z), point(r.x, r.z + r.h),
                                      point(r.x + r.w, r.z + r.h)})
            corner[c] = 1;
    }
    std::vector<std::uint32_t> ring;
    for (const Rect& r : rects) {
        const int x0 = r.x, z0 = r.z, x1 = r.x + r.w, z1 = r.z + r.h;
        // Round the rectangle facing up, wound as the sea's grid is.
        ring.clear();
        auto side = [&](int ax, int az, int bx, int bz) {
            const int steps = std::max(std::abs(bx - ax), std::abs(bz - az));
            const int sx = (bx - ax) / steps, sz = (bz - az) / steps;
            ring.push_back(point(ax, az));
            for (int k = 1; k < steps; ++k) {
                const std::uint32_t p = point(ax + sx * k, az + sz * k);
                if (corner[p])
                    ring.push_back(p);
            }
        };
        side(x0, z0, x0, z1);
        side(x0, z1, x1, z1);
        side(x1, z1, x1, z0);
        side(x1, z0, x0, z0);
        if (ring.size() == 4) {
            // The diagonal alternates, as the grid's cells do.
            if ((x0 + z0) % 2 == 0)
                f.indices.insert(f.indices.end(),
                                 {ring[0], ring[1], ring[3], ring[3], ring[1], ring[2]});
            else
                f.indices.insert(f.indices.end(),
                                 {ring[0], ring[1], ring[2], ring[0], ring[2], ring[3]});
            continue;
        }
        // Fanned from a corner whose two sides pass by no other corner, so
        // no triangle lies along a side; else from its middle, where the
        // plane gives the distance.
        const std::size_t n = ring.size();
        std::size_t apex = n;
        for (std::size_t k = 0; k < n && apex == n; ++k) {
            auto isCorner = [&](std::uint32_t p) {
                return p == point(x0, z0) || p == point(x0, z1) || p == point(x1, z1) ||
                       p == point(x1, z0);
            };
            if (isCorner(ring[k]) && isCorner(ring[(k + 1) % n]) && isCorner(ring[(k + n - 1) % n]))
                apex = k;
        }
        if (apex < n) {
            for (std::size_t k = 1; k + 1 < n; ++k)
                f.indices.insert(f.indices.end(),
                                 {ring[apex], ring[(apex + k) % n], ring[(apex + k + 1) % n]});
            continue;
        }
        const auto middle = static_cast<std::uint32_t>(f.points.size());
        const Point& a = f.points[point(x0, z0)];
        const Point& b = f.points[point(x1, z1)];
        f.points.push_back({(a.position + b.position) * 0.5f, (a.distance + b.distance) * 0.5f});
        for (std::size_t k = 0; k < ring.size(); ++k)
            f.indices.insert(f.indices.end(), {middle, ring[k], ring[(k + 1) % ring.size()]});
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
