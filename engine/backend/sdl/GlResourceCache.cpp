/*
 * Keeps GL copies of sprites and meshes, looked up by the object's address. Each entry also holds
 * a weak owner, which tells a live object from a new one at a reused address and lets the cache
 * keep nothing alive. Prepare can decode sprites and build their mip levels on several threads;
 * Texture later takes those levels and does the GL upload, or does all the work itself. Mesh
 * uploads again when a mesh's version changes, and Sweep frees what has lost its owner. Apart from
 * Prepare's workers, the code needs the thread that has the GL context.
 */
#include "engine/backend/sdl/GlResourceCache.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stb_image_resize.h>

#include "engine/backend/sdl/Gl.h"
#include "engine/log/Log.h"

namespace engine::sdl {

namespace {

// Whether the cache has an up-to-date texture of `sprite`.
template <typename Map>
bool Uploaded(const Map& textures, const Sprite* sprite) {
    const auto it = textures.find(sprite);
    return it != textures.end() && !it->second.owner.expired();
}

// Halves an RGBA picture (each side at least 1) by averaging, as a box
// filter does: premultiplied rows average correctly channel by channel.
std::vector<unsigned char> HalfSize(const std::vector<unsigned char>& rgba, int width, int height,
                                    int& halfWidth, int& halfHeight) {
    // Rounds down, as GL requires of each mip level: 5 becomes 2. A side of 1 stays 1 while the
    // other side goes on shrinking.
    halfWidth = std::max(1, width / 2);
    halfHeight = std::max(1, height / 2);
    std::vector<unsigned char> half(static_cast<std::size_t>(halfWidth) *
                                    static_cast<std::size_t>(halfHeight) * 4);
    // No alpha channel is named because the colours are premultiplied already; naming it would
    // have them weighted by alpha again.
    stbir_resize_uint8_generic(rgba.data(), width, height, width * 4, half.data(), halfWidth,
                               halfHeight, halfWidth * 4, 4, STBIR_ALPHA_CHANNEL_NONE, 0,
                               STBIR_EDGE_CLAMP, STBIR_FILTER_BOX, STBIR_COLORSPACE_LINEAR,
                               nullptr);
    return half;
}

}  // namespace

// Level 0 is the full picture. With `mipmaps` the chain runs down to 1 x 1, for example 100 x 60,
// 50 x 30, 25 x 15, 12 x 7, 6 x 3, 3 x 1, 1 x 1. `rgba` must hold width * height * 4 bytes with
// straight alpha.
std::vector<TextureLevel> MakeTextureLevels(int width, int height, const unsigned char* rgba,
                                            bool mipmaps) {
    // Premultiplied so that filtering and mipmaps never pull the colour of
    // transparent pixels into an edge.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<unsigned char> premultiplied(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned a = rgba[i * 4 + 3];
        // Adding 127 rounds to the nearest: colour 100 at alpha 4 is (400 + 127) / 255 = 2, where
        // plain division would give 1.
        for (int c = 0; c < 3; ++c)
            premultiplied[i * 4 + static_cast<std::size_t>(c)] = static_cast<unsigned char>(
                (rgba[i * 4 + static_cast<std::size_t>(c)] * a + 127) / 255);
        premultiplied[i * 4 + 3] = static_cast<unsigned char>(a);
    }
    std::vector<TextureLevel> levels;
    levels.push_back({width, height, std::move(premultiplied)});
    // The smaller levels are made here rather than by glGenerateMipmap: a
    // software rasteriser compiles a shader for each picture it shrinks,
    // which made a window's first frame take a quarter of a second; the
    // halving costs well under a millisecond a sprite.
    while (mipmaps && (levels.back().width > 1 || levels.back().height > 1)) {
        // This reference points into `levels`, so the next level is finished before push_back may
        // move the elements.
        const TextureLevel& above = levels.back();
        TextureLevel next;
        next.rgba = HalfSize(above.rgba, above.width, above.height, next.width, next.height);
        levels.push_back(std::move(next));
    }
    return levels;
}

// `mipmaps` only picks the filter here. When it is true, `levels` must reach 1 x 1, or GL treats
// the texture as incomplete and does not sample the picture. The caller owns the returned id.
unsigned UploadTextureLevels(const std::vector<TextureLevel>& levels, bool mipmaps) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t n = 0; n < levels.size(); ++n)
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(n), GL_RGBA8, levels[n].width,
                     levels[n].height, 0, GL_RGBA, GL_UNSIGNED_BYTE, levels[n].rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::ClampedSampling(mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR);
    return id;
}

unsigned UploadTexture(int width, int height, const unsigned char* rgba, bool mipmaps) {
    return UploadTextureLevels(MakeTextureLevels(width, height, rgba, mipmaps), mipmaps);
}

// The GL context must still be current here.
GlResourceCache::~GlResourceCache() {
    for (auto& [key, entry] : textures)
        glDeleteTextures(1, &entry.id);
    for (auto& [key, entry] : meshes)
        Free(entry.gpu);
    if (white)
        glDeleteTextures(1, &white);
}

// A null or empty sprite gets the white texture, so the caller always has an id to bind. Otherwise
// the order is: a live entry, then levels left by Prepare, then decoding and shrinking on the
// spot.
unsigned GlResourceCache::Texture(const SpritePtr& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0)
        return WhiteTexture();
    auto it = textures.find(sprite.get());
    if (it != textures.end()) {
        // An expired owner means the sprite that was uploaded is gone, even though the address
        // matches.
        if (!it->second.owner.expired())
            return it->second.id;
        // The address was reused by a new sprite: replace the stale entry.
        glDeleteTextures(1, &it->second.id);
        textures.erase(it);
        ++textureGeneration;
    }
    unsigned id = 0;
    std::vector<TextureLevel> levels;
    // The prepared entry is used up here, or dropped if it belonged to an earlier sprite at this
    // address.
    if (auto ready = prepared.find(sprite.get()); ready != prepared.end()) {
        if (!ready->second.owner.expired())
            levels = std::move(ready->second.levels);
        prepared.erase(ready);
    }
    if (!levels.empty()) {
        id = UploadTextureLevels(levels, true);
    } else {
        // A sprite read from a file decodes its pixels here, on its first upload.
        const std::vector<std::uint8_t>& pixels = sprite->Pixels();
        // Too few bytes would make the upload read past the end. No entry is stored, so the next
        // call checks the pixels again.
        if (pixels.size() <
            static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4)
            return WhiteTexture();
        id = UploadTexture(sprite->width, sprite->height, pixels.data(), true);
    }
    TextureEntry entry{sprite, id};
    // Squeezed sliced pieces pick their mip level in the quad shader.
    ++uploads;
    ++textureGeneration;
    textures.emplace(sprite.get(), entry);
    return entry.id;
}

namespace {

// Locations 0 to 3 are position, normal, colour and uv, and the vertex shaders must use the same
// numbers. The calls record into the bound vertex array and take the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both are bound beforehand.
void SetLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(GpuVertex, uv)));
}

}  // namespace

// Makes the vertex array and two buffers without storage; the caller fills them and later passes
// the result to Free. The index buffer binding is part of the vertex array's state, so it is bound
// while the array is, and the array is unbound last.
GpuMesh GlResourceCache::MakeDynamic() {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    SetLayout();
    glBindVertexArray(0);
    return g;
}

// The positions set the vertex count. Normals, colours and uvs may be shorter or absent, and those
// vertices keep GpuVertex's defaults.
GpuMesh GlResourceCache::Upload(const engine::Mesh& mesh) {
    std::vector<GpuVertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.positions[i];
        if (i < mesh.normals.size())
            vertices[i].normal = mesh.normals[i];
        if (i < mesh.colors.size())
            vertices[i].color = mesh.colors[i];
        if (i < mesh.uvs.size())
            vertices[i].uv = mesh.uvs[i];
    }
    GpuMesh g = MakeDynamic();
    glBindVertexArray(g.vao);
    // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which has to
    // be bound by hand.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(mesh.indices.size());
    return g;
}

void GlResourceCache::Free(GpuMesh& mesh) {
    if (mesh.vao)
        glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo)
        glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo)
        glDeleteBuffers(1, &mesh.ibo);
    // Clears the names, so a second Free does not delete ids that GL may have given to something
    // else.
    mesh = {};
}

// A mesh can have two entries, smooth and faceted, each with its own version check. The returned
// reference points into the cache and ends when its entry is replaced or swept, so it should not
// be kept across frames.
const GpuMesh& GlResourceCache::Mesh(const MeshPtr& mesh, bool faceted) {
    static const GpuMesh none;
    if (!mesh || mesh->indices.empty())
        return none;
    const MeshKey key{mesh.get(), faceted};
    auto it = meshes.find(key);
    if (it != meshes.end()) {
        if (!it->second.owner.expired() && it->second.version == mesh->Version())
            return it->second.gpu;
        // Edited in place, or the address reused by a new mesh: upload again.
        Free(it->second.gpu);
        meshes.erase(it);
    }
    GpuMesh gpu;
    if (const std::string problem = mesh->Validate(); !problem.empty()) {
        Log::WarningF("render: mesh \"{}\" is not drawn: {}", mesh->name, problem);
    } else {
        gpu = faceted ? Upload(mesh->Faceted()) : Upload(*mesh);
        ++uploads;
    }
    // A mesh that fails validation is stored too, with an empty GpuMesh, so the warning appears
    // once per version and not at each draw.
    return meshes.emplace(key, MeshEntry{mesh, mesh->Version(), gpu}).first->second.gpu;
}

// Makes no GL calls; the results wait in `prepared` until Texture asks for them. Sprites already
// uploaded or prepared are skipped, and so are repeats in the list, which keeps two workers from
// decoding the same sprite.
void GlResourceCache::Prepare(const std::vector<SpritePtr>& sprites) {
    std::vector<SpritePtr> work;
    for (const SpritePtr& s : sprites) {
        if (!s || s->width <= 0 || s->height <= 0 || Uploaded(textures, s.get()) ||
            prepared.count(s.get()) || std::find(work.begin(), work.end(), s) != work.end())
            continue;
        work.push_back(s);
    }
    if (work.size() < 2)
        return;  // one picture gains nothing from another thread
    struct Result {
        std::optional<std::string> error;
        std::vector<TextureLevel> levels;
    };
    std::vector<Result> results(work.size());
    std::atomic<std::size_t> next{0};
    auto prepare = [&] {
        // The atomic counter hands each index to one worker, and a worker writes only to that
        // index's result, so no lock is needed.
        for (std::size_t i = next++; i < work.size(); i = next++) {
            const Sprite& s = *work[i];
            results[i].error = s.Decode();
            const std::vector<std::uint8_t>& pixels = s.Pixels();  // decoded: no log
            if (!results[i].error && pixels.size() >= static_cast<std::size_t>(s.width) *
                                                          static_cast<std::size_t>(s.height) * 4)
                results[i].levels = MakeTextureLevels(s.width, s.height, pixels.data(), true);
        }
    };
    // The calling thread works as well: 10 sprites on 4 hardware threads give min(9, 3) = 3
    // helpers. hardware_concurrency may return 0, which counts as 1 and leaves no helpers.
    const std::size_t helpers = std::min<std::size_t>(
        work.size() - 1, std::max(1u, std::thread::hardware_concurrency()) - 1);
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i)
        threads.emplace_back(prepare);
    prepare();
    // The workers use this function's locals by reference, so they must all end before the results
    // are read or the function returns.
    for (std::thread& t : threads)
        t.join();
    // Logging and filling `prepared` wait until one thread is left. A sprite without levels gets
    // no entry, and Texture then handles it as if it had not been prepared.
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (results[i].error)
            Log::ErrorF("picture {} unreadable: {}", work[i]->Source(), *results[i].error);
        else if (!results[i].levels.empty())
            prepared[work[i].get()] = {work[i], std::move(results[i].levels)};
    }
}

// Made on first use and held outside `textures`, so Sweep does not touch it.
unsigned GlResourceCache::WhiteTexture() {
    if (!white) {
        // Two by two with its smaller level, sampled as a square sprite
        // is: a software rasteriser then draws plain rectangles and such
        // pictures with one variant of the quad shader.
        const std::vector<unsigned char> pixels(2 * 2 * 4, 255);
        white = UploadTexture(2, 2, pixels.data(), true);
    }
    return white;
}

// Deletes GL objects, so ids and mesh references taken earlier for objects that are now gone must
// not be used afterwards.
void GlResourceCache::Sweep() {
    std::erase_if(prepared, [](const auto& p) { return p.second.owner.expired(); });
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
            // GL may give a deleted id to a later texture, so a removal counts as a change just as
            // an upload does.
            ++textureGeneration;
        } else {
            ++it;
        }
    }
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
