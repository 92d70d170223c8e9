/*
 * Builds triangle meshes, either as basic shapes or from JSON, as parallel vertex lists plus index
 * triples. Round shapes describe their outline as rows that AddLathe sweeps around the Y axis,
 * with AddCap closing flat ends; flat shapes use AddFace or a grid. The shape builders end in
 * Finish, which sets the name and bounds. JSON input is read by ReadRows and must pass Validate
 * before missing normals are computed, because RecalculateNormals, like Faceted, uses indices
 * without checking their range.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

// The number the next added vertex will get, so it has to be read before that vertex is pushed.
std::uint32_t Index(const Mesh& m) {
    return static_cast<std::uint32_t>(m.positions.size());
}

// Grows the three lists together, which keeps their lengths equal as Validate demands. Colours
// stay empty, which Validate also accepts.
void AddVertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

void AddTriangle(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat face of four corners a, b, c, d with (b - a) x (c - a) along `n`.
void AddFace(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
             const glm::vec3& d, const glm::vec3& n) {
    const std::uint32_t i = Index(m);
    AddVertex(m, a, n, {0, 0});
    AddVertex(m, b, n, {1, 0});
    AddVertex(m, c, n, {1, 1});
    AddVertex(m, d, n, {0, 1});
    // Both triangles share the diagonal from a to c, so the corners must be given in order around
    // the edge.
    AddTriangle(m, i, i + 1, i + 2);
    AddTriangle(m, i, i + 2, i + 3);
}

// Rows of vertices around the Y axis, top row first, each with segments + 1
// columns (the seam is doubled so uvs wrap). Row r, column s sits at angle
// 2 pi s / segments from +X towards +Z. Consecutive rows are joined into
// quads (r, s), (r, s+1), (r+1, s+1), (r+1, s), which face outwards because
// moving along s then down r turns outwards. A row of zero radius is a pole:
// the triangle that would collapse onto it is left out.
struct Row {
    float y;
    float radius;
    // AddLathe normalizes the result, so the two parts need not have unit length together, but
    // they must not both be zero.
    float normalY;  // normal = (cos * normalXZ, normalY, sin * normalXZ)
    float normalXZ;
    float v;  // texture row
};

// Appends to whatever the mesh already holds, which is why indices start from base. With 3
// segments and 2 rows there are 4 columns and 8 vertices, and the second row starts at base + 4.
void AddLathe(Mesh& m, const std::vector<Row>& rows, int segments) {
    const std::uint32_t base = Index(m);
    const auto cols = static_cast<std::uint32_t>(segments + 1);
    for (const Row& row : rows) {
        for (int s = 0; s <= segments; ++s) {
            // A pole vertex sits mid-column, so its uv and normal are those of
            // the middle of the one triangle that uses it.
            const float column = row.radius == 0.f ? s + 0.5f : static_cast<float>(s % segments);
            // On an ordinary row the modulo brings the last column back to angle 0, so both seam
            // vertices get exactly the same position and no crack can open through rounding. Only
            // their u differs, 0 against 1.
            const float a = 2.f * kPi * column / segments;
            const float c = std::cos(a), sn = std::sin(a);
            const float u = (row.radius == 0.f ? s + 0.5f : static_cast<float>(s)) / segments;
            AddVertex(m, {c * row.radius, row.y, sn * row.radius},
                      glm::normalize(glm::vec3(c * row.normalXZ, row.normalY, sn * row.normalXZ)),
                      {u, row.v});
        }
    }
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t v00 = base + r * cols + s, v01 = v00 + 1;
            const std::uint32_t v10 = v00 + cols, v11 = v10 + 1;
            // A quad is split along v00 to v11, and each triangle has an edge on one of the two
            // rows, so a pole row removes just the triangle whose edge would have no length. A
            // sphere of 3 segments and 2 rings gets 6 triangles; two pole rows in succession give
            // none.
            if (rows[r].radius != 0.f)
                AddTriangle(m, v00, v01, v11);
            if (rows[r + 1].radius != 0.f)
                AddTriangle(m, v00, v11, v10);
        }
    }
}

// A flat disc at height y facing +Y (up) or -Y.
void AddCap(Mesh& m, float y, float radius, int segments, bool up) {
    const glm::vec3 n(0.f, up ? 1.f : -1.f, 0.f);
    // The cap has its own rim vertices instead of sharing the side's, because its normals point
    // along Y and the edge must stay sharp.
    const std::uint32_t centre = Index(m);
    AddVertex(m, {0.f, y, 0.f}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * static_cast<float>(s % segments) / segments;
        const float c = std::cos(a), sn = std::sin(a);
        AddVertex(m, {c * radius, y, sn * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        const std::uint32_t a = centre + 1 + s, b = a + 1;
        // Angles run from +X towards +Z, and Z cross X is +Y, so the upper cap needs b before a to
        // face up and the lower one the reverse.
        if (up)
            AddTriangle(m, centre, b, a);
        else
            AddTriangle(m, centre, a, b);
    }
}

int AtLeast(int value, int minimum) {
    return std::max(value, minimum);
}

// Negative, infinite and NaN sizes become 0, so a bad size gives a collapsed shape with finite
// positions instead of an error.
float Positive(float value) {
    return std::isfinite(value) && value > 0.f ? value : 0.f;
}

Mesh Finish(Mesh m, std::string name) {
    m.name = std::move(name);
    // Must come after the last vertex has been added, as bounds do not follow later changes to
    // positions.
    m.RecalculateBounds();
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    // Without this exit an empty mesh would keep the inverted start values below; it gets a
    // zero-sized box at the origin instead.
    if (positions.empty()) {
        bounds = {};
        return;
    }
    // The upper corner starts at the negated max because numeric_limits min() for float is the
    // smallest positive normal value, not the lowest one.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds = Bounds::FromMinMax(lo, hi);
}

// Smooth normals: each vertex sums the normals of the triangles that use it, then the sum is
// scaled to unit length. Indices must already be in range; one or two left over at the end are
// ignored.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.f));
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const auto a = indices[t], b = indices[t + 1], c = indices[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        // The sum is zero for a vertex no triangle uses or one with only zero-area triangles; it
        // gets +Y rather than a division by zero.
        const float len = glm::length(n);
        n = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
    }
}

// Gives each triangle three vertices of its own, so that its flat normal is not shared with a
// neighbour. A box with 24 vertices and 36 indices comes out with 36 of both, numbered in
// sequence. Indices must be valid beforehand.
Mesh Mesh::Faceted() const {
    Mesh out;
    out.name = name;
    // A list whose length does not match the positions is dropped, as it could not be read by
    // vertex index.
    const bool hasUv = uvs.size() == positions.size();
    const bool hasColor = colors.size() == positions.size();
    out.positions.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3& a = positions[indices[t]];
        const glm::vec3 n =
            glm::cross(positions[indices[t + 1]] - a, positions[indices[t + 2]] - a);
        const float len = glm::length(n);
        const glm::vec3 unit = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = indices[t + k];
            // Comes before the position is pushed, since Index counts positions.
            out.indices.push_back(Index(out));
            out.positions.push_back(positions[i]);
            out.normals.push_back(unit);
            if (hasUv)
                out.uvs.push_back(uvs[i]);
            if (hasColor)
                out.colors.push_back(colors[i]);
        }
    }
    // Copied, not recomputed, so it is only as current as the source's bounds.
    out.bounds = bounds;
    return out;
}

// Returns the first problem found, or an empty string when there is none. Normals, uvs and colours
// may each be absent, but if present need one entry per position. A mesh with no vertices and no
// indices passes.
std::string Mesh::Validate() const {
    const std::size_t n = positions.size();
    if (!normals.empty() && normals.size() != n)
        return fmt::format("{} normals for {} positions", normals.size(), n);
    if (!uvs.empty() && uvs.size() != n)
        return fmt::format("{} uvs for {} positions", uvs.size(), n);
    if (!colors.empty() && colors.size() != n)
        return fmt::format("{} colours for {} positions", colors.size(), n);
    if (indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", indices.size());
    for (std::uint32_t i : indices) {
        if (i >= n)
            return fmt::format("index {} is past the last of {} positions", i, n);
    }
    for (const auto& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a position is not a finite number";
    }
    return {};
}

Mesh Mesh::Box(const glm::vec3& size) {
    Mesh m;
    // The absolute value keeps a negative size from turning the faces inside out.
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // Each face: outward normal n and two edge axes u, v with u x v = n.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // The corners run around the face so that (b - a) x (c - a) follows u x v, which is n. For
    // size (2, 4, 6), h is (1, 2, 3) and the +X face starts at corner (1, -2, -3). Corners are not
    // shared between faces, so the box has 24 vertices.
    for (const Face& f : faces) {
        const glm::vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        AddFace(m, c - u - v, c + u - v, c + u + v, c - u + v, f.n);
    }
    return Finish(std::move(m), "Box");
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    radius = Positive(radius);
    segments = AtLeast(segments, 3);
    rings = AtLeast(rings, 2);
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / rings;  // from the top pole
        // The poles are set to exactly 0 because the sine of a float pi is a tiny non-zero number,
        // and AddLathe recognises a pole by comparing the radius with 0.
        const float s = r == 0 || r == rings ? 0.f : std::sin(phi);
        rows.push_back({radius * std::cos(phi), radius * s, std::cos(phi), s,
                        1.f - static_cast<float>(r) / rings});
    }
    Mesh m;
    AddLathe(m, rows, segments);
    return Finish(std::move(m), "Sphere");
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    radius = Positive(radius);
    const float h = Positive(height) * 0.5f;
    segments = AtLeast(segments, 3);
    Mesh m;
    // Both rows have purely horizontal normals, and the height is centred on the origin.
    AddLathe(m, {{h, radius, 0.f, 1.f, 1.f}, {-h, radius, 0.f, 1.f, 0.f}}, segments);
    AddCap(m, h, radius, segments, true);
    AddCap(m, -h, radius, segments, false);
    return Finish(std::move(m), "Cylinder");
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    radius = Positive(radius);
    const float fullHeight = Positive(height);
    const float h = fullHeight * 0.5f;
    segments = AtLeast(segments, 3);
    // The slanted side's outward normal leans up by radius / height.
    const float len = std::sqrt(fullHeight * fullHeight + radius * radius);
    // For radius 3 and height 4 the slant is 5 long and the normal is 0.6 up and 0.8 outwards, at
    // right angles to the side. When both sizes are 0 it points straight up, so AddLathe never
    // normalizes a zero vector here.
    const float ny = len > 0.f ? radius / len : 1.f, nxz = len > 0.f ? fullHeight / len : 0.f;
    Mesh m;
    AddLathe(m, {{h, 0.f, ny, nxz, 1.f}, {-h, radius, ny, nxz, 0.f}}, segments);
    AddCap(m, -h, radius, segments, false);
    return Finish(std::move(m), "Cone");
}

Mesh Mesh::Capsule(float radius, float height, int segments, int ringsPerCap) {
    radius = Positive(radius);
    // The height includes both round ends and cannot be less than the diameter. Radius 1 and
    // height 4 leave a straight half-length of 1; radius 1 and height 1 give a sphere.
    const float half = std::max(Positive(height) * 0.5f, radius);
    const float straight = half - radius;  // half the length of the cylindrical part
    segments = AtLeast(segments, 3);
    ringsPerCap = AtLeast(ringsPerCap, 1);
    std::vector<Row> rows;
    const float total = 2.f * half;
    auto add = [&](float phi, float centreY, bool pole) {
        const float s = pole ? 0.f : std::sin(phi);
        const float y = centreY + radius * std::cos(phi);
        // The texture row follows the actual height, so the texture is not squeezed at the caps:
        // with radius 1 and height 4 the upper equator, at y = 1, gets 0.75.
        rows.push_back({y, radius * s, std::cos(phi), s, total > 0.f ? (y + half) / total : 0.f});
    };
    // The upper cap runs from the pole to its equator and the lower one from equator to pole,
    // giving the top-first order AddLathe needs. With 2 rings per cap that is 6 rows, or 5 when
    // there is no straight part.
    for (int r = 0; r <= ringsPerCap; ++r)
        add(0.5f * kPi * static_cast<float>(r) / ringsPerCap, straight, r == 0);
    // Without a straight part the two equators coincide: one row serves both.
    for (int r = straight > 0.f ? 0 : 1; r <= ringsPerCap; ++r)
        add(0.5f * kPi * (1.f + static_cast<float>(r) / ringsPerCap), -straight, r == ringsPerCap);
    Mesh m;
    AddLathe(m, rows, segments);
    return Finish(std::move(m), "Capsule");
}

Mesh Mesh::Plane(float width, float depth, int subdivisions) {
    const float w = Positive(width), d = Positive(depth);
    const int n = AtLeast(subdivisions, 1);
    Mesh m;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            AddVertex(m, {(u - 0.5f) * w, 0.f, (v - 0.5f) * d}, {0, 1, 0}, {u, v});
        }
    }
    const auto cols = static_cast<std::uint32_t>(n + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(n); ++i) {
            // With 2 subdivisions there are 3 columns and 9 vertices, and the first cell uses a =
            // 0, b = 3, c = 4 and e = 1.
            const std::uint32_t a = j * cols + i;  // (i, j)
            const std::uint32_t b = a + cols;      // (i, j+1)
            const std::uint32_t c = b + 1;         // (i+1, j+1)
            const std::uint32_t e = a + 1;         // (i+1, j)
            // +Z then +X turns upwards: (b - a) x (c - a) points along +Y.
            AddTriangle(m, a, b, c);
            AddTriangle(m, a, c, e);
        }
    }
    return Finish(std::move(m), "Plane");
}

Mesh Mesh::Quad(float width, float height) {
    const float w = Positive(width) * 0.5f, h = Positive(height) * 0.5f;
    Mesh m;
    // Wound to face -Z, towards a camera that looks along its own +Z.
    AddFace(m, {-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}, {0, 0, -1});
    // AddFace gives uvs around the corners; a quad's uvs follow x and y.
    m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    return Finish(std::move(m), "Quad");
}

namespace {

// A missing key counts as success and leaves the list empty; FromJson and Validate decide whether
// that is acceptable. On failure rows already read stay in `out`, so the caller has to discard it.
template <int N>
bool ReadRows(const nlohmann::json& j, const char* key, std::vector<glm::vec<N, float>>& out,
              std::string& error) {
    auto it = j.find(key);
    if (it == j.end())
        return true;
    if (!it->is_array()) {
        error = fmt::format("\"{}\" should be a list", key);
        return false;
    }
    out.reserve(it->size());
    for (const auto& row : *it) {
        if (!row.is_array() || row.size() != N) {
            error = fmt::format("each of \"{}\" should be a list of {} numbers", key, N);
            return false;
        }
        glm::vec<N, float> v;
        for (int k = 0; k < N; ++k) {
            if (!row[k].is_number()) {
                error = fmt::format("each of \"{}\" should be a list of {} numbers", key, N);
                return false;
            }
            v[k] = row[k].get<float>();
        }
        out.push_back(v);
    }
    return true;
}

}  // namespace

std::optional<Mesh> Mesh::FromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a mesh should be a JSON object";
        return std::nullopt;
    }
    Mesh m;
    // A name of the wrong type is ignored rather than treated as an error.
    if (auto it = j.find("name"); it != j.end() && it->is_string())
        m.name = it->get<std::string>();
    if (!ReadRows<3>(j, "positions", m.positions, error) ||
        !ReadRows<3>(j, "normals", m.normals, error) || !ReadRows<2>(j, "uvs", m.uvs, error) ||
        !ReadRows<4>(j, "colors", m.colors, error))
        return std::nullopt;
    auto it = j.find("indices");
    if (it == j.end() || !it->is_array()) {
        error = "\"indices\" should be a list of vertex numbers";
        return std::nullopt;
    }
    m.indices.reserve(it->size());
    for (const auto& i : *it) {
        // Parsed values such as -1 or 2.0 are not unsigned integers and are refused. The range
        // test stops 4294967296 from wrapping round to index 0.
        if (!i.is_number_unsigned() || i.get<std::uint64_t>() > UINT32_MAX) {
            error = "\"indices\" should be a list of vertex numbers";
            return std::nullopt;
        }
        m.indices.push_back(i.get<std::uint32_t>());
    }
    // Also clears any earlier text in `error` on success.
    error = m.Validate();
    if (!error.empty())
        return std::nullopt;
    // Safe to index only now that Validate has checked the range. Normals given in the JSON are
    // kept as they are.
    if (m.normals.empty())
        m.RecalculateNormals();
    m.RecalculateBounds();
    return m;
}

}  // namespace engine
