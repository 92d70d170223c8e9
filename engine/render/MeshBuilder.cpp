/*
 * Collects vertices and indices in one growing mesh and hands out copies of it. Corner faces and
 * merged meshes alike end in the AddVertex that takes a colour and the AddTriangle that takes
 * indices, so positions, normals, uvs and colours stay equally long. Bounds are not kept up along
 * the way: Build() computes them on its copy, and the builder can go on adding afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/Transform.h"

namespace engine {
namespace {

// Unit normal by the winding rule: a (0,0,0), b (0,0,1), c (1,0,0) gives (0,1,0). A triangle
// without area has a zero cross product, so it gets up instead of a division by zero.
glm::vec3 FaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    return len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
}

}  // namespace

MeshBuilder::MeshBuilder(std::string name) {
    mesh.name = std::move(name);
}

std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal,
                                     const glm::vec2& uv) {
    return AddVertex(position, normal, uv, color);
}

std::uint32_t MeshBuilder::AddVertex(const glm::vec3& position, const glm::vec3& normal,
                                     const glm::vec2& uv, const Color& vertexColor) {
    const auto i = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    mesh.colors.push_back(vertexColor);
    return i;
}

void MeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    AddTriangle(a, b, c, color, color, color);
}

void MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                              const Color& ca, const Color& cb, const Color& cc) {
    const glm::vec3 n = FaceNormal(a, b, c);
    const std::uint32_t i = AddVertex(a, n, {0, 0}, ca);
    AddVertex(b, n, {1, 0}, cb);
    AddVertex(c, n, {1, 1}, cc);
    AddTriangle(i, i + 1, i + 2);
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d) {
    AddQuad(a, b, c, d, color, color, color, color);
}

void MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec3& d, const Color& ca, const Color& cb, const Color& cc,
                          const Color& cd) {
    // The normal of the whole quad, so a slightly bent one still shades as one face.
    const glm::vec3 n = FaceNormal(a, b, c) + FaceNormal(a, c, d);
    // Two equal unit normals add up to length 2, so the sum is scaled back to 1; opposite ones
    // cancel to zero and fall back to up.
    const float len = glm::length(n);
    const glm::vec3 unit = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
    const std::uint32_t i = AddVertex(a, unit, {0, 0}, ca);
    AddVertex(b, unit, {1, 0}, cb);
    AddVertex(c, unit, {1, 1}, cc);
    AddVertex(d, unit, {0, 1}, cd);
    // Split along the diagonal a-c; both halves keep the corner order of the quad and so face the
    // same way.
    AddTriangle(i, i + 1, i + 2);
    AddTriangle(i, i + 2, i + 3);
}

void MeshBuilder::AddMesh(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added: with 8 vertices already here, index 2 of the other mesh
    // becomes 10.
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the slope (1,-1,0) into (2,-1,0) and its normal (1,1,0) into (0.5,1,0), still at right
    // angles. Lengths change, hence the normalising below.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    const bool hasNormals = other.normals.size() == other.positions.size();
    const bool hasUvs = other.uvs.size() == other.positions.size();
    const bool hasColors = other.colors.size() == other.positions.size();
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        glm::vec3 n = hasNormals ? normalMatrix * other.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        n = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
        AddVertex(glm::vec3(transform * glm::vec4(other.positions[i], 1.f)), n,
                  hasUvs ? other.uvs[i] : glm::vec2(0.f),
                  hasColors ? other.colors[i] * color : color);
    }
    // A mirror turns clockwise into anticlockwise: swap two corners back.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.f;
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const std::uint32_t a = base + other.indices[t];
        const std::uint32_t b = base + other.indices[t + 1];
        const std::uint32_t c = base + other.indices[t + 2];
        if (mirrored)
            AddTriangle(a, c, b);
        else
            AddTriangle(a, b, c);
    }
}

// Drops the geometry but keeps the name and the current colour.
void MeshBuilder::Clear() {
    std::string name = std::move(mesh.name);
    mesh = Mesh{};
    mesh.name = std::move(name);
}

Mesh MeshBuilder::Build() const {
    Mesh out = mesh;
    out.RecalculateBounds();
    return out;
}

MeshPtr MeshBuilder::BuildShared() const {
    return std::make_shared<const Mesh>(Build());
}

glm::mat4 MeshBuilder::TRS(const glm::vec3& position, const glm::vec3& eulerDegrees,
                           const glm::vec3& scale) {
    // Each factor is multiplied on the right, so a point is scaled first, then rotated, then
    // moved: scale 2 and position (0,1,0) carry (1,0,0) to (2,1,0).
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m *= glm::mat4_cast(QuatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

}  // namespace engine
