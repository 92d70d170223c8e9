#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/backend/sdl/DrawList.h"
#include "engine/resources/Sprite.h"

namespace engine::sdl {

// A mesh on the GPU: vertex array, vertex and index buffers.
struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int indexCount = 0;
};

// GPU copies of shared resources, made on first use and kept while the
// resource lives: a sprite's texture (premultiplied alpha, mipmapped) and a
// mesh's buffers. Entries whose resource has gone are freed by Sweep.
class GlResourceCache {
  public:
    GlResourceCache() = default;
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    unsigned Texture(const SpritePtr& sprite);
    // The mesh's buffers; with `flat`, a copy split into one normal per face.
    // A mesh with an index past its vertices gets no buffers (not drawn).
    const GpuMesh& Mesh(const MeshDataPtr& mesh, bool flat = false);
    // One opaque white pixel: the texture of untextured quads.
    unsigned WhiteTexture();
    // A soft round spot (white, alpha falling off to the rim) for particles.
    unsigned SoftDotTexture();
    void Sweep();

    std::size_t TextureCount() const { return textures.size(); }
    std::size_t MeshCount() const { return meshes.size(); }
    std::size_t Uploads() const { return uploads; }

    static GpuMesh Upload(const MeshData& mesh);
    static void Free(GpuMesh& mesh);

  private:
    struct TextureEntry {
        std::weak_ptr<const Sprite> owner;
        unsigned id = 0;
    };
    struct MeshEntry {
        std::weak_ptr<const MeshData> owner;
        GpuMesh gpu;
    };
    std::unordered_map<const Sprite*, TextureEntry> textures;
    struct MeshKey {
        const MeshData* mesh;
        bool flat;
        bool operator==(const MeshKey&) const = default;
    };
    struct MeshKeyHash {
        std::size_t operator()(const MeshKey& k) const {
            return std::hash<const void*>()(k.mesh) ^ static_cast<std::size_t>(k.flat);
        }
    };
    std::unordered_map<MeshKey, MeshEntry, MeshKeyHash> meshes;
    unsigned white = 0;
    unsigned softDot = 0;
    std::size_t uploads = 0;
};

// Whether every index names a vertex.
bool IndicesFit(const MeshData& mesh);
// The same triangles with their own three vertices each, every vertex of a
// face carrying the face's normal (counter-clockwise front): flat shading
// with per-vertex light. Degenerate faces keep their vertex normals.
MeshData SplitFaces(const MeshData& mesh);

// Uploads RGBA rows (top row first) as a premultiplied, mipmapped texture.
unsigned UploadTexture(int width, int height, const unsigned char* rgba, bool mipmaps);

}  // namespace engine::sdl
