#include "engine/backend/sdl/SpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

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

bool SpriteBatch::Init(std::string& error) {
    if (!shader.Build("quad", shaders::quadVertex, shaders::quadFragment, error))
        return false;
    locMatrix = shader.Location("u_matrix");
    locMode = shader.Location("u_mode");
    locEdge = shader.Location("u_edge");
    locTexture = shader.Location("u_texture");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    std::vector<std::uint16_t> indices(maxQuads * 6);
    for (std::size_t q = 0; q < maxQuads; ++q) {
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
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    vertices.reserve(1024 * 4);
    return true;
}

void SpriteBatch::Begin(const glm::mat4& matrix) {
    Flush();
    shader.Use();
    glUniformMatrix4fv(locMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(locTexture, 0);
}

void SpriteBatch::SetTexture(unsigned tex, Mode m) {
    if (tex == texture && m == mode)
        return;
    Flush();
    texture = tex;
    mode = m;
}

void SpriteBatch::SetGlyphEdge(float edge) {
    if (edge == glyphEdge)
        return;
    Flush();
    glyphEdge = edge;
}

void SpriteBatch::Quad(const glm::vec3 (&c)[4], const glm::vec2& uv0, const glm::vec2& uv1,
                       const Color& color) {
    if (vertices.size() / 4 >= maxQuads)
        Flush();
    vertices.push_back({c[0], {uv0.x, uv0.y}, color});
    vertices.push_back({c[1], {uv1.x, uv0.y}, color});
    vertices.push_back({c[2], {uv1.x, uv1.y}, color});
    vertices.push_back({c[3], {uv0.x, uv1.y}, color});
}

void SpriteBatch::Rect(const glm::vec2& p, const glm::vec2& s, const glm::vec2& uv0,
                       const glm::vec2& uv1, const Color& color) {
    const glm::vec3 corners[4] = {
        {p.x, p.y, 0.f}, {p.x + s.x, p.y, 0.f}, {p.x + s.x, p.y + s.y, 0.f}, {p.x, p.y + s.y, 0.f}};
    Quad(corners, uv0, uv1, color);
}

void SpriteBatch::Flush() {
    if (vertices.empty())
        return;
    const std::size_t quads = vertices.size() / 4;
    shader.Use();
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // A fresh store each flush, so the driver never waits for the last draw.
    capacity = std::max(quads, capacity);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                    vertices.data());
    glUniform1i(locMode, static_cast<int>(mode));
    glUniform1f(locEdge, glyphEdge);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++drawCalls;
    vertices.clear();
}

}  // namespace engine::sdl
