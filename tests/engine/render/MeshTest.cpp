/*
 * Checks the built-in mesh shapes, the mesh reader and MeshBuilder by measuring the geometry they
 * produce. A few helpers do the measuring: one looks for holes, one computes the enclosed volume
 * and one compares vertex normals with the faces around them. Together they catch a missing face,
 * a wrong size or a face turned inside out without listing any vertices. The helpers walk the
 * index list three entries at a time and take a face's side from the order of its corners, so
 * cross(b - a, c - a) points outwards.
 */
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

namespace engine {
namespace {

using Key = std::tuple<long, long, long>;

// Snaps a position to a grid of 0.0001, so that corners stored several times, or differing by
// rounding, count as one point: 0.5 and 0.50004 both become 5000. Comparing indices would see a
// gap wherever faces have vertices of their own.
Key Weld(const glm::vec3& p) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

// Closed: with positions welded, every edge a -> b of a triangle is matched
// by exactly one edge b -> a of another, so the surface has no hole and all
// faces agree on their side. Degenerate (zero-length) edges do not count.
std::string ClosedSurfaceFault(const Mesh& m) {
    std::map<std::pair<Key, Key>, int> edges;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const Key a = Weld(m.positions[m.indices[t + k]]);
            const Key b = Weld(m.positions[m.indices[t + (k + 1) % 3]]);
            // At the tip of a shape corners can fall together, which leaves an edge without length
            // and without a partner.
            if (a != b)
                ++edges[{a, b}];
        }
    }
    // A count above 1 means that two faces run along the edge in the same direction: either one is
    // turned round or more than two meet there. No reverse edge means a hole.
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1)
            return "an edge is open or shared by more than two faces";
    }
    // An empty text means that no fault was found, and lets a failing expectation print the
    // reason.
    return {};
}

// Signed volume by the divergence theorem: positive when faces look outwards.
float SignedVolume(const Mesh& m) {
    // Adds up the signed tetrahedra from the origin to each triangle; the parts outside the solid
    // cancel. The corners (1,0,0), (0,1,0), (0,0,1) give 1/6. The sum is a volume only for a
    // closed surface.
    float v = 0.f;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3& a = m.positions[m.indices[t]];
        const glm::vec3& b = m.positions[m.indices[t + 1]];
        const glm::vec3& c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.f;
    }
    return v;
}

// Every vertex normal is unit length and on the side its faces look to.
int NormalsAgainstFaces(const Mesh& m) {
    // Counts triangle corners, not vertices, so a bad normal shared by four faces can count four
    // times. Callers expect 0.
    int wrong = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        const glm::vec3& a = m.positions[m.indices[t]];
        const glm::vec3 face =
            glm::cross(m.positions[m.indices[t + 1]] - a, m.positions[m.indices[t + 2]] - a);
        // The length is twice the triangle's area. A face with no area has no side to compare
        // with.
        if (glm::length(face) < 1e-9f)
            continue;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& n = m.normals[m.indices[t + k]];
            // A smooth normal is blended from several faces and need not equal any of them, so it
            // is enough that it lies within 90 degrees of the face.
            if (std::abs(glm::length(n) - 1.f) > 1e-4f || glm::dot(n, face) <= 0.f)
                ++wrong;
        }
    }
    return wrong;
}

struct PrimitiveCase {
    const char* name;
    Mesh mesh;
    glm::vec3 size;   // of the bounds
    float volume;     // of the ideal solid
    float tolerance;  // share of the volume a faceted approximation may miss
};

TEST(MeshTest, PrimitivesAreClosedFaceOutwardsAndFillTheirBounds) {
    const float pi = glm::pi<float>();
    // The volumes come from the textbook formulas. Capsule height includes the caps: 3 high with
    // radius 0.5 leaves a cylinder of 2, and the two caps make a sphere of pi/6. A sphere of 4 by
    // 2 divisions is an octahedron, with volume 4/3 * 2^3. The round capsule asks for less height
    // than its diameter and comes out as a full sphere, 2 high.
    const PrimitiveCase cases[] = {
        {"box", Mesh::Box({2, 3, 4}), {2, 3, 4}, 24.f, 1e-4f},
        {"sphere", Mesh::Sphere(0.5f, 32, 24), {1, 1, 1}, pi / 6.f, 0.02f},
        {"octahedron", Mesh::Sphere(2.f, 4, 2), {4, 4, 4}, 32.f / 3.f, 1e-4f},
        // The rest are inscribed in their solids: a little smaller.
        {"cylinder", Mesh::Cylinder(0.5f, 2.f, 32), {1, 2, 1}, pi * 0.5f, 0.01f},
        {"cone", Mesh::Cone(1.f, 3.f, 32), {2, 3, 2}, pi, 0.01f},
        {"capsule", Mesh::Capsule(0.5f, 3.f, 32, 8), {1, 3, 1}, pi * 0.25f * 2.f + pi / 6.f, 0.02f},
        {"round capsule", Mesh::Capsule(1.f, 1.f, 24, 6), {2, 2, 2}, 4.f * pi / 3.f, 0.03f},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.Validate(), "");
        EXPECT_EQ(ClosedSurfaceFault(c.mesh), "");
        EXPECT_EQ(NormalsAgainstFaces(c.mesh), 0);
        const float v = SignedVolume(c.mesh);
        EXPECT_GT(v, 0.f);
        EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
        // The check before this allows an error both ways; this one leaves room only for rounding
        // above the ideal volume.
        EXPECT_LE(v, c.volume * 1.0001f);  // inscribed in the solid, never larger
        const glm::vec3 size = c.mesh.bounds.Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        EXPECT_NEAR(glm::length(c.mesh.bounds.center), 0.f, 1e-4f);
        EXPECT_EQ(c.mesh.uvs.size(), c.mesh.positions.size());
        // Flat shading keeps the surface and the sides.
        const Mesh flat = c.mesh.Faceted();
        // Closedness is judged by position, so it must hold even where faces no longer share
        // vertices.
        EXPECT_EQ(ClosedSurfaceFault(flat), "");
        EXPECT_EQ(NormalsAgainstFaces(flat), 0);
        EXPECT_NEAR(SignedVolume(flat), v, 1e-4f * (1.f + v));
    }
}

TEST(MeshTest, PlaneAndQuadAreOneSidedSheets) {
    // Four divisions a side make 5 * 5 = 25 vertices and 4 * 4 squares of two triangles, 32 in
    // all.
    const Mesh plane = Mesh::Plane(10, 6, 4);
    EXPECT_EQ(plane.VertexCount(), 25u);
    EXPECT_EQ(plane.TriangleCount(), 32u);
    EXPECT_NEAR(plane.bounds.Size().x, 10.f, 1e-5f);
    EXPECT_NEAR(plane.bounds.Size().z, 6.f, 1e-5f);
    EXPECT_EQ(NormalsAgainstFaces(plane), 0);
    for (const auto& n : plane.normals)
        EXPECT_EQ(n, glm::vec3(0, 1, 0));

    const Mesh quad = Mesh::Quad(2, 1);
    EXPECT_EQ(NormalsAgainstFaces(quad), 0);
    EXPECT_EQ(quad.normals[0], glm::vec3(0, 0, -1));
    EXPECT_NEAR(quad.bounds.Size().y, 1.f, 1e-6f);
}

// Covers a negative radius, a NaN, zero sizes and division counts too small to form a solid.
// Whatever comes back must pass Validate, and no NaN may reach a position.
TEST(MeshTest, ZeroOrBrokenDimensionsGiveAnEmptyButValidMesh) {
    for (const Mesh& m : {Mesh::Sphere(-1.f, 2, 1), Mesh::Cylinder(NAN, 1.f, 0),
                          Mesh::Capsule(0.f, 0.f, 3, 0), Mesh::Plane(0, 0, -3)}) {
        EXPECT_EQ(m.Validate(), "");
        for (const auto& p : m.positions)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
}

TEST(MeshTest, RecalculatedNormalsPointOutOfTheSurface) {
    Mesh m = Mesh::Sphere(1.f, 16, 12);
    m.normals.clear();
    m.RecalculateNormals();
    EXPECT_EQ(NormalsAgainstFaces(m), 0);
    // On a unit sphere around the origin a vertex's position is also its outward direction. Above
    // 0.9 means that the normal is within about 26 degrees of it.
    for (std::uint32_t i : m.indices)
        EXPECT_GT(glm::dot(m.normals[i], m.positions[i]), 0.9f);
}

TEST(MeshTest, AMeshFileIsReadOrRejectedWithTheReason) {
    const auto good = nlohmann::json::parse(R"({
        "positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0,1,2],
        "colors": [[1,0,0,1],[1,0,0,1],[1,0,0,1]]})");
    std::string error;
    auto m = Mesh::FromJson(good, error);
    ASSERT_TRUE(m) << error;
    // The file gives no normals, so the reader works them out from the faces. cross((0,1,0),
    // (1,0,0)) is (0,0,-1), hence the -1 in z below.
    EXPECT_EQ(m->normals.size(), 3u);  // computed
    EXPECT_NEAR(m->normals[0].z, -1.f, 1e-6f);
    EXPECT_NEAR(m->bounds.Size().x, 1.f, 1e-6f);

    // Pairs a broken file with a piece of the reason it must give. In the first, a single vertex
    // makes 0 the last valid index, so 1 is past it.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"positions": [[0,0,0]], "indices": [0,0,1]})", "past the last"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1]})", "whole number"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,0,1]], "indices": [0,1,2]})",
         "normals"},
        {R"({"positions": [[0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]})", "3 numbers"},
        {R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,-2]})", "vertex numbers"},
        {R"({"positions": [[0,0,0]]})", "indices"},
        {R"([1, 2, 3])", "object"},
    };
    for (const auto& [text, why] : bad) {
        // Cleared so that the reason from the case before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(Mesh::FromJson(nlohmann::json::parse(text), error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
    }
}

// The quad adds four vertices and the triangle three of its own, so vertices 4 to 6 belong to the
// triangle. Its corners bring their own colours, which win over the current blue: vertex 5 is
// green.
TEST(MeshBuilderTest, FacesTakeTheCurrentColourAndTheirOwnNormal) {
    MeshBuilder b("Tile");
    b.SetColor({1, 0, 0, 1});
    b.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0});  // clockwise seen from above
    b.SetColor({0, 0, 1, 1});
    b.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}, {0, 0, 0, 1});
    const Mesh m = b.Build();
    EXPECT_EQ(m.name, "Tile");
    ASSERT_EQ(m.VertexCount(), 7u);
    EXPECT_EQ(m.TriangleCount(), 3u);
    EXPECT_EQ(m.colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(m.colors[5], (Color{0, 1, 0, 1}));
    EXPECT_EQ(m.normals[4], glm::vec3(0, 0, -1));
    EXPECT_EQ(NormalsAgainstFaces(m), 0);
    EXPECT_NEAR(m.bounds.Min().y, -1.f, 1e-6f);
}

// The box is scaled to 2 by 1 by 2, volume 4, and turning it changes nothing. The scale of -1
// mirrors the cone, which reverses the order of its corners; unless the builder turns them back,
// the cone's volume would be subtracted.
TEST(MeshBuilderTest, MergedMeshesAreCarriedByTheirTransformAndStayOutward) {
    MeshBuilder b;
    b.SetColor({0.5f, 1, 1, 1});
    b.AddMesh(Mesh::Box(), MeshBuilder::TRS({0, 0.5f, 0}, {0, 45, 0}, {2, 1, 2}));
    b.AddMesh(Mesh::Cone(0.5f, 1.f, 8), MeshBuilder::TRS({5, 0, 0}, {0, 0, 0}, {-1, 1, 1}));
    const Mesh m = b.Build();
    EXPECT_EQ(NormalsAgainstFaces(m), 0);
    EXPECT_GT(SignedVolume(m), 0.f);  // the mirrored cone kept its faces outwards
    EXPECT_NEAR(SignedVolume(m), 4.f + SignedVolume(Mesh::Cone(0.5f, 1.f, 8)), 1e-3f);
    // The box spans y from 0 to 1, so the lowest point is the base of the cone, which is 1 high
    // and centred on 0.
    EXPECT_NEAR(m.bounds.Min().y, -0.5f, 1e-5f);
    EXPECT_NEAR(m.bounds.Max().x, 5.5f, 1e-5f);
    for (const auto& c : m.colors)
        EXPECT_EQ(c, (Color{0.5f, 1, 1, 1}));

    // A mesh with colours of its own keeps them, times the current colour.
    MeshBuilder coloured;
    // Added before any colour is set, so this copy must come through unchanged.
    coloured.AddMesh(m);
    coloured.SetColor({0.5f, 0.5f, 0.5f, 1});
    coloured.AddMesh(m);
    const Mesh both = coloured.Build();
    EXPECT_EQ(both.colors.front(), (Color{0.5f, 1, 1, 1}));
    // The second copy is multiplied channel by channel: 0.5 * 0.5 = 0.25 and 1 * 0.5 = 0.5, with
    // alpha left at 1. Meshes are appended in order, so front and back belong to different copies.
    EXPECT_EQ(both.colors.back(), (Color{0.25f, 0.5f, 0.5f, 1}));
}

}  // namespace
}  // namespace engine
