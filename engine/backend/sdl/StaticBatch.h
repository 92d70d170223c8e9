#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/backend/sdl/GlResourceCache.h"
#include "engine/object/Color.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine::sdl {

// Opaque untextured meshes that stay where they are (the island's tiles and
// build objects), carried to world space once and kept in one buffer per
// square of the world and layer, so a frame draws them in a few calls
// without touching their vertices, and leaves out the squares it cannot see.
//
// Each frame the renderer offers every such renderer with what it would draw
// (mesh, world matrix, colour, layer). One that has kept all of them for a
// while joins the chunk of its square; one that changes any of them (moved,
// scaled by a growth tween, another pose or an edited mesh, a new tint),
// or is not offered any more (turned off, see-through, destroyed), leaves
// it. A chunk is rebuilt only when its members change. Moving things stay
// out until they settle, and one that keeps settling and leaving again waits
// longer each time, so it cannot make its chunk rebuild every few frames.
//
// No GL here: the renderer uploads a chunk whose version it has not seen and
// frees the buffers of chunks that have gone (TakeRetired).
class StaticBatch {
  public:
    struct Settings {
        float chunkSize = 9.f;  // world units along X and Z (three land tiles)
        int settleFrames = 30;  // unchanged frames before a renderer joins
        int maxBackoff = 4;     // the wait doubles with each leave, up to 2^this times
    };

    struct Entry;
    struct Chunk {
        int layer = 0;
        glm::ivec2 cell{0};  // the square: floor(x / size), floor(z / size)
        Bounds bounds;       // world, around its members' bounds
        // World-space vertices, material colour x tint x vertex colour baked
        // in; empty again once the renderer has uploaded them.
        std::vector<GpuVertex> vertices;
        // The triangles facing up or sideways, then those facing down (from
        // `facingDown` on); each part highest lowest corner first.
        std::vector<std::uint32_t> indices;
        // Each triangle's lowest corner (world y), in the order of `indices`
        // (so not increasing within a part); kept after the upload.
        std::vector<float> lowest;
        std::size_t facingDown = 0;
        // The planes of those facing down (outward normal, offset), kept
        // after the upload.
        std::vector<glm::vec4> downPlanes;
        // Of the triangles [first, end) of one part, how many at its start
        // lie wholly at or above `height` (the rest reach under it).
        std::size_t TrianglesAbove(float height, std::size_t first, std::size_t end) const;
        // Whether every triangle facing down turns its back on `eye`, so
        // back-face culling would drop them all: seen from above, the
        // undersides of the land and what stands on it.
        bool DownFacesAway(const glm::vec3& eye) const;
        std::size_t vertexCount = 0;        // of the last build, kept after the upload
        std::size_t indexCount = 0;         // likewise
        std::uint64_t version = 0;          // a new value with every rebuild
        std::vector<const Entry*> members;  // in drawing order after a rebuild
        GpuMesh gpu;                        // the renderer's buffers for it
        std::uint64_t uploadedVersion = 0;  // the version in `gpu`, set by the renderer
        bool dirty = false;
    };

    struct Entry {
        MeshPtr mesh;
        std::uint64_t meshVersion = 0;
        glm::mat4 model{1.f};
        Color color{1.f};
        int layer = 0;
        Bounds bounds;         // world
        int stableFrames = 0;  // offered unchanged in a row
        int leaves = 0;        // times it left a chunk
        bool checked = false;  // its mesh was checked for use (see Batchable)
        bool batchable = false;
        std::uint64_t seen = 0;  // the frame it was last offered
        Chunk* chunk = nullptr;
    };

    StaticBatch() = default;
    explicit StaticBatch(Settings s) : settings(s) {}
    StaticBatch(const StaticBatch&) = delete;
    StaticBatch& operator=(const StaticBatch&) = delete;

    // A frame: Begin, Offer each candidate, End (which rebuilds what changed).
    void Begin();
    // True when the renderer `key` is drawn from a chunk this frame, so the
    // caller leaves it out of its own draws. `mesh` must not be null.
    bool Offer(const void* key, const MeshPtr& mesh, const glm::mat4& model, const Color& color,
               int layer, const Bounds& worldBounds);
    void End();
    // Forgets every renderer and chunk (their buffers go to TakeRetired).
    void Clear();

    // Chunks with members, in a fixed order (layer, then square).
    const std::vector<Chunk*>& Chunks() const { return chunkList; }
    // Buffers of chunks that have gone, for the renderer to free.
    std::vector<GpuMesh> TakeRetired();

    std::size_t Members() const;
    std::size_t Tracked() const { return entries.size(); }
    int RebuildsLastFrame() const { return rebuilds; }
    std::uint64_t RebuildsTotal() const { return rebuildsTotal; }
    // Changes whenever what any chunk holds does (a rebuild, a chunk gone).
    std::uint64_t Generation() const { return generation; }
    const Settings& GetSettings() const { return settings; }

    // A mesh the chunks can carry: triangles, and arrays that agree
    // (per-vertex arrays empty or full, indices in range).
    static bool Batchable(const Mesh& mesh);

  private:
    using ChunkKey = std::tuple<int, int, int>;  // layer, x, z

    int SettleFor(const Entry& e) const;
    void Join(Entry& e);
    void Leave(Entry& e);
    void Rebuild(Chunk& c);
    static void SortTriangles(Chunk& c);
    void ListChunks();

    Settings settings;
    std::uint64_t frame = 0;
    std::unordered_map<const void*, Entry> entries;  // nodes stay put: chunks point at them
    std::map<ChunkKey, Chunk> chunks;
    std::vector<Chunk*> chunkList;
    std::vector<GpuMesh> retired;
    bool chunksChanged = false;
    int rebuilds = 0;
    std::uint64_t rebuildsTotal = 0;
    std::uint64_t generation = 0;
};

}  // namespace engine::sdl
