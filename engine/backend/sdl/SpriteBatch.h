#pragma once

#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/backend/sdl/Shader.h"
#include "engine/object/Color.h"

namespace engine::sdl {

// Textured quads in submission order, batched while the texture and mode
// stay the same: the UI, text, particles and world-space labels. Colours are
// straight alpha; textures are premultiplied (GlResourceCache).
class SpriteBatch {
  public:
    enum class Mode { Picture = 0, Glyph = 1 };

    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        Color color;
    };

    SpriteBatch() = default;
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    bool Init(std::string& error);

    // Starts a run of draws under one matrix (pixels to clip space for the
    // screen, view-projection for the world).
    void Begin(const glm::mat4& matrix);
    void SetTexture(unsigned texture, Mode mode = Mode::Picture);
    // The distance-field value drawn as the glyph's edge: lower is bolder
    // (outlines are drawn with a low edge under the text).
    void SetGlyphEdge(float edge);
    // A quad from four corners (top-left, top-right, bottom-right, bottom-left).
    void Quad(const glm::vec3 (&corners)[4], const glm::vec2& uv0, const glm::vec2& uv1,
              const Color& color);
    // An axis-aligned rectangle in the x-y plane (screen pixels, y down).
    void Rect(const glm::vec2& topLeft, const glm::vec2& size, const glm::vec2& uv0,
              const glm::vec2& uv1, const Color& color);
    void Flush();
    void End() { Flush(); }

    int DrawCalls() const { return drawCalls; }
    void ResetStats() { drawCalls = 0; }

  private:
    Shader shader;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::size_t capacity = 0;  // quads the buffers hold
    std::vector<Vertex> vertices;
    unsigned texture = 0;
    Mode mode = Mode::Picture;
    float glyphEdge = 0.5f;
    int drawCalls = 0;
    int locMatrix = -1, locMode = -1, locEdge = -1, locTexture = -1;
};

}  // namespace engine::sdl
