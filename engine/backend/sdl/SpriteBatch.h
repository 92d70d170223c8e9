#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/backend/sdl/Shader.h"
#include "engine/object/Color.h"

namespace engine::sdl {

// Textured quads in submission order: the UI, text, particles, labels.
// Pictures and glyphs mix in one draw (the font's texture has its own unit),
// so a draw ends only where the picture texture or the font changes; all
// the quads of a pass (Begin to End) are uploaded at once at End, since a
// software rasteriser pays dearly for every draw and buffer update.
// Colours are straight alpha; textures are premultiplied (GlResourceCache).
// A quad whose corners all have alpha 0 draws nothing (the colour is
// premultiplied by it) and is left out: the invisible full-screen images
// that catch touches would otherwise be shaded over every pixel of the frame.
class SpriteBatch {
  public:
    enum class Mode { Picture = 0, Glyph = 1 };

    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        Color color;
        glm::vec2 glyph;  // 1 for a glyph (else 0), and the glyph's edge
    };

    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // With the quads' fragment shader, or another that reads the same inputs.
    bool Init(std::string& error, const char* name = "quad", const char* fragment = nullptr);

    // Starts a pass under one matrix (pixels to clip space for the screen,
    // view-projection for the world); End draws it with the GL state then set.
    void Begin(const glm::mat4& matrix);
    // The picture texture (Picture) or the font's (Glyph) of the next quads.
    void SetTexture(unsigned texture, Mode mode = Mode::Picture);
    // What the unit a run leaves unused is given (a plain picture, the
    // font's texture): the shader samples both units, and a software
    // rasteriser compiles a variant of it for every kind of texture pair it
    // meets, so keeping the idle unit's kind steady spares one per sprite
    // kind. Zero leaves the run's other texture there.
    void SetIdleTextures(unsigned picture, unsigned glyphs);
    // The distance-field value drawn as the glyph's edge: lower is bolder
    // (outlines are drawn with a low edge under the text).
    void SetGlyphEdge(float edge);
    // A quad from four corners (top-left, top-right, bottom-right, bottom-left).
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2& uv0, const glm::vec2& uv1,
              const Color& color);
    // The same with one colour along the top edge and another along the bottom.
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2& uv0, const glm::vec2& uv1,
              const Color& top, const Color& bottom);
    // One triangle (drawn as a quad with its last corner doubled).
    void Triangle(const glm::vec3 (&corners)[3], const glm::vec2 (&uv)[3],
                  const Color (&colors)[3]);
    // Clips what follows to a rectangle of the frame (pixels from the lower
    // left), or not.
    void SetScissor(const glm::ivec4& rect);
    void ClearScissor();
    // An axis-aligned rectangle in the x-y plane (screen pixels, y down).
    void Rect(const glm::vec2& topLeft, const glm::vec2& size, const glm::vec2& uv0,
              const glm::vec2& uv1, const Color& color);
    void End();

    // The open pass, for the UI's kept pictures: its quads (four vertices
    // each) and its runs, once Seal has closed the last run.
    struct Run {
        unsigned picture, glyphs;
        bool scissored;
        glm::ivec4 scissor;
        std::size_t firstQuad, quadCount;
    };
    void Seal() { CloseRun(); }
    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<Run>& Runs() const { return runs; }
    const glm::mat4& Matrix() const { return matrix; }
    std::size_t QuadCount() const { return vertices.size() / 4; }
    // Draws the open pass's quads [first, end) with the GL state then set;
    // the pass stays open.
    void DrawRange(std::size_t first, std::size_t end);
    // Ends the pass without drawing (what is left of) it.
    void Discard();
    // Part of this pass was drawn already, mid-pass, because it held more
    // quads than one upload can index.
    bool Flushed() const { return flushed; }

    int DrawCalls() const { return drawCalls; }
    void ResetStats() { drawCalls = 0; }

  private:
    void CloseRun();
    void Draw();

    Shader shader;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    glm::mat4 matrix{1.f};
    std::size_t runStart = 0;  // first quad of the open run
    unsigned picture = 0;
    unsigned glyphs = 0;
    unsigned idlePicture = 0, idleGlyphs = 0;
    bool scissored = false;
    glm::ivec4 scissor{0};
    Mode mode = Mode::Picture;
    float glyphEdge = 0.5f;
    int drawCalls = 0;
    bool flushed = false;
    int locMatrix = -1, locTexture = -1, locGlyphs = -1;
};

}  // namespace engine::sdl
