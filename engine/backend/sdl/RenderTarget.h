#pragma once

#include <cstdint>
#include <vector>

namespace engine::sdl {

// The frame the renderer draws into: a multisampled colour and depth
// framebuffer, resolved into a single-sampled one that is either copied to
// the window or read back for a screenshot. Drawing offscreen keeps a
// screenshot independent of the window (hidden, covered or smaller than the
// picture) and gives anti-aliased edges where the window has none.
class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)creates the buffers when the size or sample count changes. A sample
    // count the driver refuses falls back to none.
    bool Ensure(int width, int height, int samples);
    void Bind() const;
    // Resolves the samples; then the picture can be shown or read.
    void Resolve() const;
    void BlitToWindow(int windowWidth, int windowHeight) const;
    // RGBA rows, bottom row first (GL order), of the resolved picture.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

    int Width() const { return width; }
    int Height() const { return height; }
    int Samples() const { return samples; }
    // The framebuffer the passes draw into.
    unsigned Framebuffer() const { return drawFbo; }

  private:
    bool Create(int w, int h, int s);
    void Destroy();

    int width = 0, height = 0, samples = -1;
    unsigned drawFbo = 0, colorRb = 0, depthRb = 0;  // what the passes draw into
    unsigned resolveFbo = 0, resolveRb = 0;          // single-sampled copy (when multisampled)
};

}  // namespace engine::sdl
