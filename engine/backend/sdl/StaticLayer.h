#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::sdl {

// Everything the world camera's still part (the static chunks, and the still
// sea and the sky when it draws them) looks like depends on. While it stays
// the same, the colour and depth they leave are the same too.
struct StaticLayerKey {
    glm::mat4 viewProjection{1.f};
    glm::vec3 eye{0.f};
    glm::vec2 fog{0.f};
    glm::ivec4 viewport{0};
    glm::ivec2 targetSize{0};
    std::uint32_t cullingMask = 0;
    std::uint64_t batchGeneration = 0;  // StaticBatch::Generation()
    glm::vec3 lightDirection{0.f}, lightColor{0.f}, skyAmbient{0.f}, groundAmbient{0.f},
        fogColor{0.f};
    float seaLevel = 0.f;  // far below everything without a sea
    glm::vec3 seaDeep{0.f}, seaShallow{0.f}, shore{0.f}, zenith{0.f};
    std::uint64_t coastGeneration = 0;  // the coast's rebuilds (0 without a sea)
    bool operator==(const StaticLayerKey&) const = default;
};

// When to keep the static chunks' picture and when to show the kept one.
// A picture is kept only once its key has held for two frames running, so a
// camera or light that changes every frame (a transition) costs no copies.
class StaticLayerPolicy {
  public:
    enum class Step {
        Draw,         // draw the chunks
        DrawAndKeep,  // draw them, then keep colour and depth
        Reuse,        // copy the kept colour and depth in instead of drawing
    };
    Step Next(const StaticLayerKey& key);
    // The kept picture is lost (its buffers went, or could not be made).
    void Forget();
    bool HasKept() const { return kept; }

  private:
    StaticLayerKey last, keptKey;
    bool hasLast = false, kept = false;
};

// The kept picture: colour and depth buffers of the frame's formats (RGBA8,
// 24-bit depth), copied to and from the frame with glBlitFramebuffer, which
// GLES 3.0 allows between single-sampled buffers of one format. Needs a
// current GL context.
class StaticLayer {
  public:
    StaticLayer() = default;
    ~StaticLayer();
    StaticLayer(const StaticLayer&) = delete;
    StaticLayer& operator=(const StaticLayer&) = delete;

    // Copies the colour of the rectangle `color` (x, y, width, height) of
    // `framebuffer` in, and the depth of the rectangle `depth` (none when
    // empty); false when the buffers cannot be made.
    bool Keep(unsigned framebuffer, int width, int height, const glm::ivec4& color,
              const glm::ivec4& depth);
    // Copies them back into `framebuffer` (bound for drawing after).
    void Restore(unsigned framebuffer, const glm::ivec4& color, const glm::ivec4& depth) const;
    void Release();

  private:
    bool Ensure(int w, int h);
    int width = 0, height = 0;
    unsigned fbo = 0, color = 0, depth = 0;
};

}  // namespace engine::sdl
