#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/object/Color.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles in the mesh's own space, drawn by MeshRenderer.
//
// Winding: a triangle (a, b, c) faces where (b - a) x (c - a) points; seen
// from that side in our left-handed world (+X right, +Y up, +Z forward) its
// corners run clockwise on screen. The renderer culls the other side.
//
// normals, uvs and colors are either empty or hold one entry per position;
// empty colours read as white. Whoever edits the arrays of a mesh that is
// already drawn calls MarkChanged(), so the renderer uploads it again.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;  // three per triangle
    Bounds bounds;                       // of the positions; see RecalculateBounds
    // A simpler stand-in the renderer draws instead while the mesh is small
    // on screen: while its world bounds span fewer than `lowDetailPixels`
    // pixels across. Only a drawing choice: nothing but the renderer reads it.
    std::shared_ptr<const Mesh> lowDetail;
    float lowDetailPixels = 0.f;
    // Not zero: the normal (in the mesh's space) of a plane the stand-in's
    // thin parts lie in. Seen along that plane they would vanish (their
    // edges, left out, are what shows), so the mesh itself is drawn there.
    glm::vec3 lowDetailSide{0.f};

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    std::uint64_t Version() const { return version; }
    void MarkChanged() { ++version; }

    void RecalculateBounds();
    // Smooth normals: each vertex gets the area-weighted mean of the faces
    // that use it (vertices at a hard edge are separate and stay separate).
    void RecalculateNormals();
    // A copy in which no two triangles share a vertex and every vertex has its
    // face's normal: the flat-shaded low-poly look.
    Mesh Faceted() const;
    // Empty when the arrays are consistent; otherwise what is wrong.
    std::string Validate() const;

    // Primitives, centred on the origin, normals pointing out, uvs in 0..1.
    static Mesh Box(const glm::vec3& size = glm::vec3(1.f));
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along +Y; `height` is the whole height.
    static Mesh Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    // Apex up at +height/2, base at -height/2.
    static Mesh Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
    // Along +Y; `height` is the whole height, caps included (at least 2 radius).
    static Mesh Capsule(float radius = 0.5f, float height = 2.f, int segments = 24,
                        int ringsPerCap = 8);
    // On the XZ plane, facing +Y; subdivisions cells along each side.
    static Mesh Plane(float width = 10.f, float depth = 10.f, int subdivisions = 1);
    // On the XY plane, facing -Z (towards a camera that looks along +Z).
    static Mesh Quad(float width = 1.f, float height = 1.f);

    // A mesh file: {"positions": [[x, y, z], ...], "indices": [...], and
    // optionally "normals", "uvs" ([u, v]) and "colors" ([r, g, b, a])}.
    // Missing normals are computed. On bad data: nullopt and `error` says why.
    static std::optional<Mesh> FromJson(const nlohmann::json& j, std::string& error);

  private:
    std::uint64_t version = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
