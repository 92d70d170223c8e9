#pragma once

#include <cstdint>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

// Builds low-poly meshes in code: flat faces with a colour each, or vertex
// colours, and whole meshes (primitives or others) merged in with a
// transform. Faces added by corners are flat shaded (their own vertices and
// the face normal); merged meshes keep their normals.
//
// Corners go clockwise as seen from the side the face shows, that is
// (b - a) x (c - a) points out of the surface (see Mesh).
//
//   MeshBuilder b("Tree");
//   b.SetColor({0.45f, 0.3f, 0.2f, 1});
//   b.AddMesh(Mesh::Cylinder(0.1f, 1.f, 6), MeshBuilder::TRS({0, 0.5f, 0}));
//   b.SetColor({0.2f, 0.6f, 0.3f, 1});
//   b.AddMesh(Mesh::Cone(0.6f, 1.2f, 7), MeshBuilder::TRS({0, 1.4f, 0}));
//   MeshPtr tree = b.BuildShared();
class MeshBuilder {
  public:
    explicit MeshBuilder(std::string name = {});

    // The colour of what is added next without colours of its own.
    void SetColor(const Color& c) { color = c; }
    const Color& CurrentColor() const { return color; }

    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal,
                            const glm::vec2& uv = glm::vec2(0.f));
    std::uint32_t AddVertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv,
                            const Color& vertexColor);
    // Indices of vertices added before.
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

    // Flat faces in the current colour, or with a colour per corner.
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const Color& ca,
                     const Color& cb, const Color& cc);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const Color& ca, const Color& cb, const Color& cc, const Color& cd);

    // Merges `mesh` carried by `transform`. Its vertex colours are kept and
    // multiplied by the current colour; a mesh without colours takes the
    // current colour. A mirroring transform keeps the faces facing out.
    void AddMesh(const Mesh& mesh, const glm::mat4& transform = glm::mat4(1.f));

    std::size_t VertexCount() const { return mesh.positions.size(); }
    std::size_t TriangleCount() const { return mesh.indices.size() / 3; }
    void Clear();

    // The mesh so far, with its bounds.
    Mesh Build() const;
    MeshPtr BuildShared() const;

    // Translation, rotation (Euler degrees, Z then X then Y, as transforms
    // use) and scale in one matrix.
    static glm::mat4 TRS(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.f),
                         const glm::vec3& scale = glm::vec3(1.f));

  private:
    Mesh mesh;
    Color color = colors::white;
};

}  // namespace engine
