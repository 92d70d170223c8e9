#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Sprite.h"

namespace engine::sdl {

// The vertex layout of every lit mesh on the GPU.
struct GpuVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    Color color{1.f};
    glm::vec2 uv{0.f};
};

// A mesh on the GPU: vertex array, vertex and index buffers.
struct GpuMesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    unsigned ibo = 0;
    int indexCount = 0;
};

// GPU copies of shared resources, made on first use and kept while the
// resource lives: a sprite's texture (premultiplied alpha, mipmapped) and a
// mesh's buffers (again when its version changes). Entries whose resource has
// gone are freed by Sweep.
// One level of a texture: premultiplied RGBA rows, top row first.
struct TextureLevel {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

class GlResourceCache {
  public:
    GlResourceCache() = default;
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    unsigned Texture(const SpritePtr& sprite);
    // Decodes and halves the pictures of these sprites that have no texture
    // yet, several at once on other threads; Texture() then only uploads
    // them. Textures are still made in the order Texture() asks for them.
    void Prepare(const std::vector<SpritePtr>& sprites);
    // The mesh's buffers; with `faceted`, those of its faceted copy. A mesh
    // whose arrays do not agree (Mesh::Validate) gets none: it is not drawn,
    // and said once.
    const GpuMesh& Mesh(const MeshPtr& mesh, bool faceted = false);
    // One opaque white pixel: the texture of untextured quads.
    unsigned WhiteTexture();
    void Sweep();

    std::size_t TextureCount() const { return textures.size(); }
    std::size_t MeshCount() const { return meshes.size(); }
    std::size_t Uploads() const { return uploads; }
    // Counts the textures made and freed: a name freed may be given to a new
    // picture, so what a texture name shows is known only with this.
    std::uint64_t TextureGeneration() const { return textureGeneration; }

    static GpuMesh Upload(const engine::Mesh& mesh);
    // An empty vertex array with the lit layout, for buffers filled per frame.
    static GpuMesh MakeDynamic();
    static void Free(GpuMesh& mesh);

  private:
    struct TextureEntry {
        std::weak_ptr<const Sprite> owner;
        unsigned id = 0;
    };
    struct MeshKey {
        const engine::Mesh* mesh;
        bool faceted;
        bool operator==(const MeshKey&) const = default;
    };
    struct MeshKeyHash {
        std::size_t operator()(const MeshKey& k) const {
            return std::hash<const void*>()(k.mesh) ^ static_cast<std::size_t>(k.faceted);
        }
    };
    struct MeshEntry {
        std::weak_ptr<const engine::Mesh> owner;
        std::uint64_t version = 0;
        GpuMesh gpu;
    };
    struct Prepared {
        std::weak_ptr<const Sprite> owner;
        std::vector<TextureLevel> levels;
    };
    std::unordered_map<const Sprite*, TextureEntry> textures;
    std::unordered_map<const Sprite*, Prepared> prepared;  // by Prepare, for Texture()
    std::unordered_map<MeshKey, MeshEntry, MeshKeyHash> meshes;
    unsigned white = 0;
    std::size_t uploads = 0;
    std::uint64_t textureGeneration = 0;
};

// Uploads RGBA rows (top row first) as a premultiplied texture.
unsigned UploadTexture(int width, int height, const unsigned char* rgba, bool mipmaps);
// The levels UploadTexture makes (no GL: any thread), and their upload.
std::vector<TextureLevel> MakeTextureLevels(int width, int height, const unsigned char* rgba,
                                            bool mipmaps);
unsigned UploadTextureLevels(const std::vector<TextureLevel>& levels, bool mipmaps);

}  // namespace engine::sdl
