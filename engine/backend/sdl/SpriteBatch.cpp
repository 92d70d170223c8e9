/*
 * Collects quads in memory and cuts them into runs that share one picture, one font texture and
 * one scissor state, then uploads them together and issues a draw call per run. Setters that
 * change such state close the open run first, so the quads already added keep the state they were
 * given under. Init has to succeed before anything is drawn; after that a pass goes from Begin
 * through the quads to End or Discard. A pass that outgrows the index buffer is drawn in parts
 * along the way.
 */
#include "engine/backend/sdl/SpriteBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/ShaderSources.h"

namespace engine::sdl {

namespace {

constexpr std::size_t maxQuads = 16384;  // 65536 vertices: 16-bit indices

}  // namespace

SpriteBatch::~SpriteBatch() {
    if (vao)
        glDeleteVertexArrays(1, &vao);
    if (vbo)
        glDeleteBuffers(1, &vbo);
    if (ibo)
        glDeleteBuffers(1, &ibo);
}

// A null fragment picks quadFragment. Another shader may lack some of the uniforms; their
// locations are then -1, and setting them does nothing.
bool SpriteBatch::Init(std::string& error, const char* name, const char* fragment) {
    if (!shader.Build(name, shaders::quadVertex, fragment ? fragment : shaders::quadFragment,
                      error))
        return false;
    locMatrix = shader.Location("u_matrix");
    locTexture = shader.Location("u_texture");
    locGlyphs = shader.Location("u_glyphs");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before they are set.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::vector<std::uint16_t> indices(maxQuads * 6);
    for (std::size_t q = 0; q < maxQuads; ++q) {
        // The last quad, 16383, starts at vertex 65532 and ends at 65535, the highest value 16
        // bits hold.
        const auto base = static_cast<std::uint16_t>(q * 4);
        const std::uint16_t quad[6] = {
            base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        for (int i = 0; i < 6; ++i)
            indices[q * 6 + static_cast<std::size_t>(i)] = quad[i];
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Color is read as four floats in a row, so its layout has to stay that way.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, glyph)));
    glBindVertexArray(0);
    vertices.reserve(1024 * 4);
    return true;
}

// Textures, mode, scissor and glyph edge carry over from the pass before; only the quads, runs,
// matrix and flushed flag are reset.
void SpriteBatch::Begin(const glm::mat4& m) {
    vertices.clear();
    runs.clear();
    runStart = 0;
    matrix = m;
    flushed = false;
}

// Stores the state in force now, so callers run it before they change any. With no quads since the
// last cut it adds nothing.
void SpriteBatch::CloseRun() {
    const std::size_t quads = vertices.size() / 4;
    if (quads > runStart)
        runs.push_back({picture, glyphs, scissored, scissor, runStart, quads - runStart});
    runStart = quads;
}

void SpriteBatch::SetTexture(unsigned tex, Mode m) {
    // Set ahead of the early return, because going back to a texture already in its slot still
    // changes how the next quads are marked.
    mode = m;
    unsigned& slot = m == Mode::Glyph ? glyphs : picture;
    if (tex == slot)
        return;
    // A texture not yet used by the open run is simply taken on.
    if (slot != 0 && vertices.size() / 4 > runStart)
        CloseRun();
    slot = tex;
}

void SpriteBatch::SetIdleTextures(unsigned idlePictureTexture, unsigned idleGlyphTexture) {
    idlePicture = idlePictureTexture;
    idleGlyphs = idleGlyphTexture;
}

void SpriteBatch::SetGlyphEdge(float edge) {
    glyphEdge = edge;
}

void SpriteBatch::Quad(const glm::vec3 (&c)[4], const glm::vec2& uv0, const glm::vec2& uv1,
                       const Color& color) {
    Quad(c, uv0, uv1, color, color);
}

void SpriteBatch::Quad(const glm::vec3 (&c)[4], const glm::vec2& uv0, const glm::vec2& uv1,
                       const Color& top, const Color& bottom) {
    // A quad dropped here does not raise QuadCount, so ranges have to be taken from that count and
    // not from the number of calls.
    if (top.a == 0.f && bottom.a == 0.f)
        return;  // it would change no pixel
    if (vertices.size() / 4 >= maxQuads) {
        // More than one upload can index: draw what there is and go on.
        Draw();
        // Draw has restarted the quad numbering at 0, so numbers taken earlier in the pass no
        // longer hold; this flag tells the caller.
        flushed = true;
    }
    const glm::vec2 g{mode == Mode::Glyph ? 1.f : 0.f, glyphEdge};
    vertices.push_back({c[0], {uv0.x, uv0.y}, top, g});
    vertices.push_back({c[1], {uv1.x, uv0.y}, top, g});
    vertices.push_back({c[2], {uv1.x, uv1.y}, bottom, g});
    vertices.push_back({c[3], {uv0.x, uv1.y}, bottom, g});
}

void SpriteBatch::Triangle(const glm::vec3 (&p)[3], const glm::vec2 (&uv)[3], const Color (&c)[3]) {
    if (c[0].a == 0.f && c[1].a == 0.f && c[2].a == 0.f)
        return;  // it would change no pixel
    if (vertices.size() / 4 >= maxQuads) {
        Draw();
        flushed = true;
    }
    const glm::vec2 g{mode == Mode::Glyph ? 1.f : 0.f, glyphEdge};
    vertices.push_back({p[0], uv[0], c[0], g});
    vertices.push_back({p[1], uv[1], c[1], g});
    vertices.push_back({p[2], uv[2], c[2], g});
    // The indices 0,1,2 and 0,2,3 make the second triangle empty. Four vertices per shape keep the
    // shared index buffer and the size() / 4 counts valid.
    vertices.push_back({p[2], uv[2], c[2], g});
}

void SpriteBatch::SetScissor(const glm::ivec4& rect) {
    if (scissored && rect == scissor)
        return;
    CloseRun();
    scissored = true;
    scissor = rect;
}

void SpriteBatch::ClearScissor() {
    if (!scissored)
        return;
    CloseRun();
    scissored = false;
}

void SpriteBatch::Rect(const glm::vec2& p, const glm::vec2& s, const glm::vec2& uv0,
                       const glm::vec2& uv1, const Color& color) {
    const glm::vec3 corners[4] = {
        {p.x, p.y, 0.f}, {p.x + s.x, p.y, 0.f}, {p.x + s.x, p.y + s.y, 0.f}, {p.x, p.y + s.y, 0.f}};
    Quad(corners, uv0, uv1, color);
}

// Only the asked-for quads are uploaded, so index offsets count from first. For the range 10 to 30
// with runs 0 to 20 and 20 to 40, the first run draws quads 10 to 19 from offset 0 and the second
// quads 20 to 29 from index 60.
void SpriteBatch::DrawRange(std::size_t first, std::size_t end) {
    // Without this the quads added since the last cut would belong to no run and be skipped.
    CloseRun();
    end = std::min(end, vertices.size() / 4);
    if (end <= first)
        return;
    shader.Use();
    glUniformMatrix4fv(locMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(locTexture, 0);
    glUniform1i(locGlyphs, 1);
    glBindVertexArray(vao);
    // The array buffer binding is not part of the vertex array, and glBufferData below writes to
    // whatever is bound.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>((end - first) * 4 * sizeof(Vertex)),
                 vertices.data() + first * 4, GL_STREAM_DRAW);
    for (const Run& r : runs) {
        const std::size_t lo = std::max(r.firstQuad, first);
        const std::size_t hi = std::min(r.firstQuad + r.quadCount, end);
        if (hi <= lo)
            continue;
        if (r.scissored) {
            glEnable(GL_SCISSOR_TEST);
            // GL rejects a negative width or height; 0 clips everything away instead.
            glScissor(r.scissor.x, r.scissor.y, std::max(0, r.scissor.z), std::max(0, r.scissor.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // Unit 0 is bound last and so stays the active one afterwards.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, r.glyphs ? r.glyphs : idleGlyphs ? idleGlyphs : r.picture);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, r.picture ? r.picture : idlePicture ? idlePicture : r.glyphs);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((hi - lo) * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>((lo - first) * 6 * sizeof(std::uint16_t)));
        ++drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void SpriteBatch::Draw() {
    DrawRange(0, vertices.size() / 4);
    Discard();
}

void SpriteBatch::End() {
    Draw();
}

// Keeps the matrix, textures, scissor and flushed flag, so a pass drawn midway can go on adding
// quads.
void SpriteBatch::Discard() {
    vertices.clear();
    runs.clear();
    runStart = 0;
}

}  // namespace engine::sdl
