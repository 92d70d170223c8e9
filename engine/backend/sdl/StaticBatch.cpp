#include "engine/backend/sdl/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <glm/gtc/matrix_inverse.hpp>

namespace engine::sdl {

bool StaticBatch::Batchable(const Mesh& m) {
    const std::size_t n = m.positions.size();
    if (n == 0 || m.indices.empty() || m.indices.size() % 3 != 0 ||
        (!m.normals.empty() && m.normals.size() != n) ||
        (!m.colors.empty() && m.colors.size() != n) || (!m.uvs.empty() && m.uvs.size() != n))
        return false;
    return std::all_of(m.indices.begin(), m.indices.end(), [n](std::uint32_t i) { return i < n; });
}

std::size_t StaticBatch::Chunk::TrianglesAbove(float height, std::size_t first,
                                               std::size_t end) const {
    const auto from = lowest.begin() + static_cast<std::ptrdiff_t>(first);
    const auto to = lowest.begin() + static_cast<std::ptrdiff_t>(end);
    return static_cast<std::size_t>(
        std::partition_point(from, to, [=](float y) { return y >= height; }) - from);
}

bool StaticBatch::Chunk::DownFacesAway(const glm::vec3& eye) const {
    return std::all_of(downPlanes.begin(), downPlanes.end(), [&](const glm::vec4& p) {
        return glm::dot(glm::vec3(p), eye) + p.w <= 0.f;
    });
}

void StaticBatch::Begin() {
    ++frame;
    rebuilds = 0;
}

int StaticBatch::SettleFor(const Entry& e) const {
    return settings.settleFrames << std::min(e.leaves, settings.maxBackoff);
}

bool StaticBatch::Offer(const void* key, const MeshPtr& mesh, const glm::mat4& model,
                        const Color& color, int layer, const Bounds& worldBounds) {
    auto [it, inserted] = entries.try_emplace(key);
    Entry& e = it->second;
    e.seen = frame;
    const bool same = !inserted && e.mesh == mesh && e.meshVersion == mesh->Version() &&
                      e.model == model && e.color == color && e.layer == layer;
    if (!same) {
        if (e.chunk) {
            Leave(e);
            ++e.leaves;
        }
        if (e.mesh != mesh || e.meshVersion != mesh->Version())
            e.checked = false;
        e.mesh = mesh;
        e.meshVersion = mesh->Version();
        e.model = model;
        e.color = color;
        e.layer = layer;
        e.bounds = worldBounds;
        e.stableFrames = 0;
        return false;
    }
    if (e.chunk)
        return true;
    if (++e.stableFrames < SettleFor(e))
        return false;
    if (!e.checked) {
        // Once per mesh version: the chunks trust what they bake.
        e.batchable = Batchable(*mesh);
        e.checked = true;
    }
    if (!e.batchable)
        return false;
    Join(e);
    return true;
}

void StaticBatch::Join(Entry& e) {
    const float size = settings.chunkSize;
    const ChunkKey key{e.layer, static_cast<int>(std::floor(e.bounds.center.x / size)),
                       static_cast<int>(std::floor(e.bounds.center.z / size))};
    auto [it, inserted] = chunks.try_emplace(key);
    Chunk& c = it->second;
    if (inserted) {
        c.layer = e.layer;
        c.cell = {std::get<1>(key), std::get<2>(key)};
        chunksChanged = true;
    }
    c.members.push_back(&e);
    c.dirty = true;
    e.chunk = &c;
}

void StaticBatch::Leave(Entry& e) {
    Chunk& c = *e.chunk;
    std::erase(c.members, &e);
    c.dirty = true;
    e.chunk = nullptr;
}

void StaticBatch::End() {
    // Renderers not offered this frame have been turned off or have gone.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.seen != frame) {
            if (it->second.chunk)
                Leave(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = chunks.begin(); it != chunks.end();) {
        Chunk& c = it->second;
        if (c.members.empty()) {
            if (c.gpu.vao || c.gpu.vbo || c.gpu.ibo)
                retired.push_back(c.gpu);
            it = chunks.erase(it);
            chunksChanged = true;
            ++generation;
            continue;
        }
        if (c.dirty)
            Rebuild(c);
        ++it;
    }
    if (chunksChanged)
        ListChunks();
}

void StaticBatch::Clear() {
    for (auto& [key, c] : chunks) {
        if (c.gpu.vao || c.gpu.vbo || c.gpu.ibo)
            retired.push_back(c.gpu);
    }
    chunks.clear();
    entries.clear();
    chunkList.clear();
    chunksChanged = false;
    ++generation;
}

void StaticBatch::ListChunks() {
    chunkList.clear();
    for (auto& [key, c] : chunks)
        chunkList.push_back(&c);
    chunksChanged = false;
}

std::vector<GpuMesh> StaticBatch::TakeRetired() {
    std::vector<GpuMesh> out;
    out.swap(retired);
    return out;
}

std::size_t StaticBatch::Members() const {
    std::size_t n = 0;
    for (const auto& [key, c] : chunks)
        n += c.members.size();
    return n;
}

// The chunk's triangles facing up or sideways, then those facing down (an
// outward normal, by their winding, pointing more than 45 degrees below
// the horizon); each part by its triangles' lowest corner, highest first,
// ties in the members' order. What stands on a tile still comes before the
// tile's top; those that reach under a height (the sea's) are a tail of
// their part, so the renderer blends only those into the water; and the
// part facing down, which a camera looking down on the island culls
// anyway, is left out while every triangle of it faces away.
void StaticBatch::SortTriangles(Chunk& c) {
    const std::size_t n = c.indices.size() / 3;
    std::vector<float> low(n);
    std::vector<glm::vec4> plane(n);
    std::vector<char> down(n);
    for (std::size_t t = 0; t < n; ++t) {
        const glm::vec3& a = c.vertices[c.indices[t * 3]].position;
        const glm::vec3& b = c.vertices[c.indices[t * 3 + 1]].position;
        const glm::vec3& d = c.vertices[c.indices[t * 3 + 2]].position;
        low[t] = std::min({a.y, b.y, d.y});
        // The outward side, as the faceted meshes' normals are worked out.
        const glm::vec3 normal = glm::cross(b - a, d - a);
        plane[t] = glm::vec4(normal, -glm::dot(normal, a));
        down[t] = normal.y < -0.7071f * glm::length(normal);
    }
    std::vector<std::uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        if (down[x] != down[y])
            return down[y] != 0;
        return low[x] > low[y];
    });
    std::vector<std::uint32_t> sorted(c.indices.size());
    c.lowest.resize(n);
    c.downPlanes.clear();
    c.facingDown = n;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t t = order[i];
        std::copy_n(c.indices.begin() + static_cast<std::ptrdiff_t>(t * 3), 3,
                    sorted.begin() + static_cast<std::ptrdiff_t>(i * 3));
        c.lowest[i] = low[t];
        if (down[t]) {
            c.facingDown = std::min(c.facingDown, i);
            c.downPlanes.push_back(plane[t]);
        }
    }
    c.indices.swap(sorted);
}

// Tall things first: the camera looks down on the island, so what stands on
// a tile hides part of it, and the depth test then skips those pixels of
// the tile. Ties go by place, so the order is the same in every run.
void StaticBatch::Rebuild(Chunk& c) {
    std::sort(c.members.begin(), c.members.end(), [](const Entry* a, const Entry* b) {
        const float ta = a->bounds.Max().y, tb = b->bounds.Max().y;
        if (ta != tb)
            return ta > tb;
        if (a->bounds.center.x != b->bounds.center.x)
            return a->bounds.center.x < b->bounds.center.x;
        return a->bounds.center.z < b->bounds.center.z;
    });
    c.vertices.clear();
    c.indices.clear();
    bool first = true;
    for (const Entry* e : c.members) {
        const Mesh& m = *e->mesh;
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(e->model));
        const auto base = static_cast<std::uint32_t>(c.vertices.size());
        for (std::size_t i = 0; i < m.positions.size(); ++i) {
            GpuVertex v;
            v.position = glm::vec3(e->model * glm::vec4(m.positions[i], 1.f));
            v.normal =
                i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0.f, 1.f, 0.f);
            v.color = (i < m.colors.size() ? m.colors[i] : Color(1.f)) * e->color;
            v.uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.f);
            c.vertices.push_back(v);
        }
        for (std::uint32_t i : m.indices)
            c.indices.push_back(base + i);
        if (first)
            c.bounds = e->bounds;
        else
            c.bounds.Encapsulate(e->bounds);
        first = false;
    }
    SortTriangles(c);
    c.vertexCount = c.vertices.size();
    c.indexCount = c.indices.size();
    ++c.version;
    c.dirty = false;
    ++rebuilds;
    ++rebuildsTotal;
    ++generation;
}

}  // namespace engine::sdl
