#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/backend/sdl/Shader.h"
#include "engine/backend/sdl/SpriteBatch.h"

namespace engine::sdl {

// Kept pictures of the screen-space UI. The HUD stands mostly still while
// the world under it moves, and a software rasteriser pays for every pixel
// of every quad it blends; so the quads that stay the same from frame to
// frame are drawn into pictures of their own (premultiplied colour over
// nothing) and those are laid over the frame, only over the tiles their
// quads touch. What changes (a pulsing button, a counter that ticks) is
// usually a short stretch of the pass: the quads before it are kept in one
// picture and those after it in another, and only the stretch between is
// drawn each frame, in its place in the order. A picture is drawn again
// only when its quads, their textures or scissors, the pass's matrix, a
// texture or the font's glyphs, or the frame's size changed. Needs a
// current GL context.
class UiLayer {
  public:
    UiLayer() = default;
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    bool Init(std::string& error);
    // Ends the batch's open pass, whose quads are in pixels of a frame of
    // `width` x `height` bound as `framebuffer`. `textures` says which
    // textures and glyphs the quads sample (any change to them changes it).
    // A pass that had to be drawn in parts is drawn straight into the frame.
    void Present(SpriteBatch& batch, unsigned framebuffer, int width, int height,
                 std::uint64_t textures);
    // Forgets the pictures (the next passes draw them again) and frees them.
    void Release();

    // Of the last Present: kept pictures drawn again, kept pictures laid
    // over as they were, and quads drawn straight into the frame.
    int Redrawn() const { return redrawn; }
    int Reused() const { return reused; }
    std::size_t QuadsDrawn() const { return quadsDrawn; }
    // Pixels the kept pictures were laid over, one count per picture.
    std::size_t PixelsLaid() const { return pixelsLaid; }

    static constexpr int tile = 8;  // pixels on a side of the cover's tiles
    // A stretch drawn every frame that could be this many quads shorter is
    // worth drawing the pictures again for.
    static constexpr std::size_t narrower = 16;

  private:
    // What one quad samples and where it is clipped.
    struct QuadState {
        unsigned picture, glyphs;
        bool scissored;
        glm::ivec4 scissor;
        bool operator==(const QuadState&) const = default;
    };
    // Quads of one pass: four vertices and a state each.
    struct Quads {
        std::vector<SpriteBatch::Vertex> vertices;
        std::vector<QuadState> states;
        std::size_t Count() const { return states.size(); }
        void Assign(const Quads& from, std::size_t first, std::size_t count);
    };
    struct Picture {
        unsigned fbo = 0, color = 0;
        Quads quads;  // what it shows
        std::vector<glm::ivec4> cover;
        std::size_t coverPixels = 0;
        unsigned coverVbo = 0, coverVao = 0;
        int coverVertices = 0;            // of its see-through tiles, first in the buffer
        std::size_t seeThroughRects = 0;  // cover's first ones; the opaque ones follow
    };
    static bool Same(const Quads& a, std::size_t atA, const Quads& b, std::size_t atB,
                     std::size_t count);
    bool Draw(Picture& p, SpriteBatch& batch, std::size_t first, unsigned framebuffer);
    void FindCover(Picture& p);
    void Classify(int tilesAcross, int tilesUp);
    void AddRectangles(Picture& p, int tilesAcross, int tilesUp, std::uint8_t kind);
    static constexpr std::uint8_t see = 1, opaque = 2;  // what a touched tile holds
    void Composite(const Picture& p, unsigned framebuffer);
    void Free(Picture& p);

    Shader shader;
    int locSize = -1, locPicture = -1;
    int width = 0, height = 0;
    glm::mat4 matrix{1.f};
    std::uint64_t keptTextures = 0;
    bool valid = false;  // the pictures show what they say
    Picture before, after;
    Quads now, last;  // this pass's and the one before's
    std::vector<float> coverScratch;
    std::vector<std::uint8_t> tiles;
    std::vector<std::uint8_t> pixels;  // a picture read back, to classify its tiles
    std::vector<glm::ivec4> rects;     // scratch
    int redrawn = 0, reused = 0;
    bool warned = false;  // that the pictures cannot be made, once
    std::size_t quadsDrawn = 0;
    std::size_t pixelsLaid = 0;
};

}  // namespace engine::sdl
