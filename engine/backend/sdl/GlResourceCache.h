#pragma once

#include <cstddef>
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
    const GpuMesh& Mesh(const MeshDataPtr& mesh);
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
    std::unordered_map<const MeshData*, MeshEntry> meshes;
    unsigned white = 0;
    unsigned softDot = 0;
    std::size_t uploads = 0;
};

// Uploads RGBA rows (top row first) as a premultiplied, mipmapped texture.
unsigned UploadTexture(int width, int height, const unsigned char* rgba, bool mipmaps);

}  // namespace engine::sdl
