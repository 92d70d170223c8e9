/*
 * Turns short descriptions of solids into coloured triangles appended to the caller's MeshBuilder.
 * Boxes go down through Block to Hexahedron, rods, spikes and lumps through Lathe, and ground
 * shadows through Plate; these and Leaf all end in Face, which splits a polygon into triangles and
 * picks each one's winding from a point inside the solid. Callers therefore never have to order
 * corners clockwise or anticlockwise, only to go round the outline. Randomness comes from a seeded
 * generator that Lathe restarts on each call, so equal arguments give equal shapes. The last two
 * functions instead edit a finished mesh in place.
 */
#include "view/art/ArtShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace island::art {
namespace {

constexpr float kTau = glm::two_pi<float>();
// Size of the fixed corner arrays in Plate and GroundShadow; Plate ignores outline corners beyond
// it.
constexpr std::size_t kMaxCorners = 64;

// The w of 1 makes the matrix's translation count. There is no divide by w afterwards, so `m` must
// be affine.
glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.f));
}

// One triangle in world corners, turned to face away from `inside`.
void Oriented(MeshBuilder& b, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
              const Color& c0, const Color& c1, const Color& c2, const glm::vec3& inside) {
    // The cross product's length does not matter, only which side of the triangle it points to.
    // When `inside` lies on the other side, swapping the last two corners reverses the winding,
    // and their colours must be swapped with them.
    const glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const glm::vec3 centre = (p0 + p1 + p2) / 3.f;
    if (glm::dot(n, centre - inside) >= 0.f)
        b.AddTriangle(p0, p1, p2, c0, c1, c2);
    else
        b.AddTriangle(p0, p2, p1, c0, c2, c1);
}

// A ring's corners around +Y, `count` of them, optionally jittered.
void RingCorners(const Ring& r, int count, const LatheStyle& style, bool keepHeight, ArtRandom& rng,
                 std::vector<glm::vec3>& out) {
    // Corner s stands at (s + phase) / count of a turn, going from +X towards +Z: with 4 corners
    // and phase 0.5 the first is at 45 degrees.
    for (int s = 0; s < count; ++s) {
        const float a = kTau * (static_cast<float>(s) + style.phase) / static_cast<float>(count);
        float radius = r.radius, y = r.y;
        // A ring of radius 0 is left alone and draws no random numbers, so its corners all stay on
        // one point; Lathe relies on that when it uses corner 0 for the whole ring.
        if (style.jitter > 0.f && r.radius > 0.f) {
            radius *= 1.f + rng.Signed(style.jitter);
            // The height moves half as far as the radius: jitter 0.1 on radius 2 gives up to 0.2
            // outwards and 0.1 up or down. It is drawn even when the height is kept, so a flat
            // base does not change the random numbers of later corners.
            const float dy = rng.Signed(style.jitter) * r.radius * 0.5f;
            if (!keepHeight)
                y += dy;
        }
        out.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
    }
}

}  // namespace

float ArtRandom::Next01() {
    // xorshift32: tiny, and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // never reached.
    return static_cast<float>(state >> 8) * (1.f / 16777216.f);
}

// Each call uses up one number, so adding or removing a call changes what every later call on the
// same generator returns.
float ArtRandom::Range(float lo, float hi) {
    return lo + (hi - lo) * Next01();
}

// A factor above 1 brightens until a channel reaches 1: 0.98 * 1.2 stops at 1, which also shifts
// the hue slightly.
Color Shade(const Color& c, float factor) {
    return {std::clamp(c.r * factor, 0.f, 1.f), std::clamp(c.g * factor, 0.f, 1.f),
            std::clamp(c.b * factor, 0.f, 1.f), c.a};
}

// Alpha is blended like the other channels. `t` is not clamped, so values outside 0 to 1 go past
// the two colours.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// One random factor scales all three channels, so a face gets lighter or darker rather than
// differently tinted.
Color Vary(const Color& c, ArtRandom& rng, float amount) {
    return Shade(c, 1.f + rng.Signed(amount));
}

glm::mat4 At(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    return MeshBuilder::TRS(position, eulerDegrees, scale);
}

// Corners and `inside` are transformed before the winding is chosen, so a matrix that mirrors
// still gives outward faces. A polygon of n corners becomes n - 2 triangles; fewer than three
// corners add nothing.
void Face(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec3> corners,
          const glm::vec3& inside, const Color& c) {
    if (corners.size() < 3)
        return;
    const glm::vec3 in = Apply(m, inside);
    const glm::vec3 first = Apply(m, corners[0]);
    glm::vec3 prev = Apply(m, corners[1]);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const glm::vec3 next = Apply(m, corners[i]);
        Oriented(b, first, prev, next, c, c, c, in);
        prev = next;
    }
}

void Face(MeshBuilder& b, const glm::mat4& m, std::initializer_list<glm::vec3> corners,
          const glm::vec3& inside, const Color& c) {
    Face(b, m, std::span<const glm::vec3>(corners.begin(), corners.size()), inside, c);
}

void Face(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec3> corners,
          std::span<const Color> colors, const glm::vec3& inside) {
    // Colours pair with corners by index, so a list of another length draws nothing.
    if (corners.size() < 3 || colors.size() != corners.size())
        return;
    const glm::vec3 in = Apply(m, inside);
    const glm::vec3 first = Apply(m, corners[0]);
    glm::vec3 prev = Apply(m, corners[1]);
    for (std::size_t i = 2; i < corners.size(); ++i) {
        const glm::vec3 next = Apply(m, corners[i]);
        // The triangle is corners 0, i - 1 and i, and the colours follow the same indices.
        Oriented(b, first, prev, next, colors[0], colors[i - 1], colors[i], in);
        prev = next;
    }
}

// The average of the corners serves as the inside point, so the solid should be convex. Corner i +
// 4 must be the one above corner i, since each side joins i, its neighbour and the two above them.
// A side that is not flat folds along the diagonal from p[i] to p[j + 4].
void Hexahedron(MeshBuilder& b, const glm::mat4& m, const Corners8& k, const Color& side,
                const Color& top, const Color& bottom) {
    glm::vec3 centre(0.f);
    for (const auto& p : k.p)
        centre += p;
    centre /= 8.f;
    const auto* p = k.p;
    Face(b, m, {p[0], p[1], p[2], p[3]}, centre, bottom);
    Face(b, m, {p[4], p[5], p[6], p[7]}, centre, top);
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        Face(b, m, {p[i], p[j], p[j + 4], p[i + 4]}, centre, side);
    }
}

void Block(MeshBuilder& b, const glm::mat4& m, glm::vec2 bottomHalf, glm::vec2 topHalf,
           float height, const Color& side, const Color& top, glm::vec2 lean) {
    const glm::vec2 bh = bottomHalf, th = topHalf;
    // In the half sizes and the lean, the vec2's y is depth along Z. Both rectangles go round in
    // the same order, as Hexahedron needs, or the sides would cross.
    Corners8 k{{{-bh.x, 0.f, -bh.y},
                {-bh.x, 0.f, bh.y},
                {bh.x, 0.f, bh.y},
                {bh.x, 0.f, -bh.y},
                {lean.x - th.x, height, lean.y - th.y},
                {lean.x - th.x, height, lean.y + th.y},
                {lean.x + th.x, height, lean.y + th.y},
                {lean.x + th.x, height, lean.y - th.y}}};
    // The underside is not a parameter: it is the side colour at 80 %.
    Hexahedron(b, m, k, side, top, Shade(side, 0.8f));
}

void Block(MeshBuilder& b, const glm::mat4& m, glm::vec2 bottomHalf, glm::vec2 topHalf,
           float height, const Color& c) {
    Block(b, m, bottomHalf, topHalf, height, c, c);
}

void Box(MeshBuilder& b, const glm::mat4& m, const glm::vec3& size, const Color& side,
         const Color& top) {
    const glm::vec2 h(size.x * 0.5f, size.z * 0.5f);
    // Block grows up from y = 0, so it is first lowered by half its height: a size.y of 2 then
    // spans -1 to 1. The shift is on the right of `m`, so it follows the box's own axes.
    Block(b, m * At({0.f, -size.y * 0.5f, 0.f}), h, h, size.y, side, top);
}

void Box(MeshBuilder& b, const glm::mat4& m, const glm::vec3& size, const Color& c) {
    Box(b, m, size, c, c);
}

void Lathe(MeshBuilder& b, const glm::mat4& m, std::span<const Ring> rings, int segments,
           const LatheStyle& style) {
    if (rings.size() < 2 || segments < 3)
        return;
    // One generator serves the corners first and then the face colours, so turning jitter on or
    // off also changes which colour variation each face gets.
    ArtRandom rng(style.seed);
    std::vector<glm::vec3> corners;
    corners.reserve(rings.size() * static_cast<std::size_t>(segments));
    for (std::size_t i = 0; i < rings.size(); ++i)
        RingCorners(rings[i], segments, style, i == 0 && style.flatBase, rng, corners);
    const auto n = static_cast<std::size_t>(segments);
    // The wrap makes the last segment end on the very corners the first began with, so the seam
    // closes even when they are jittered.
    auto at = [&](std::size_t ring, std::size_t s) -> const glm::vec3& {
        return corners[ring * n + s % n];
    };
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        // The profile climbs from ring r to r + 1 with the solid towards the
        // axis, so the band faces along the climb turned away from the axis:
        // (dy, -dr) in (radius, height). That also holds for flat steps.
        const float dr = rings[r + 1].radius - rings[r].radius;
        const float dy = rings[r + 1].y - rings[r].y;
        // Two points in a row have no surface between them, and two equal rings would give a
        // length of 0 to divide by below.
        const bool lowPoint = rings[r].radius == 0.f, highPoint = rings[r + 1].radius == 0.f;
        if ((lowPoint && highPoint) || (dr == 0.f && dy == 0.f))
            continue;
        for (std::size_t s = 0; s < n; ++s) {
            const Color c =
                style.vary > 0.f ? Vary(rings[r].color, rng, style.vary) : rings[r].color;
            // The angle of the face's middle, half a segment past its first corner, phase
            // included.
            const float a =
                kTau * (static_cast<float>(s) + 0.5f + style.phase) / static_cast<float>(n);
            const float rMid = (rings[r].radius + rings[r + 1].radius) * 0.5f;
            const glm::vec3 radial(std::cos(a), 0.f, std::sin(a));
            const glm::vec3 centre = radial * rMid + glm::vec3(0.f, rings[r].y + dy * 0.5f, 0.f);
            // Well inside along that normal, so jittered corners do not
            // confuse which way a face looks.
            const float length = std::sqrt(dr * dr + dy * dy);
            // Examples: a straight wall (dr 0, dy 2) gives the outward radial, and a flat step
            // widening outwards (dr 1, dy 0) gives straight down.
            const glm::vec3 normal = (radial * dy - glm::vec3(0.f, dr, 0.f)) / length;
            // For a wall of radius 1 and height 2 this steps back 1 + 2 = 3 from the face, ending
            // 2 beyond the axis.
            const glm::vec3 inside = centre - normal * (rMid + length);
            if (lowPoint)
                Face(b, m, {at(r, 0), at(r + 1, s), at(r + 1, s + 1)}, inside, c);
            else if (highPoint)
                Face(b, m, {at(r, s), at(r, s + 1), at(r + 1, 0)}, inside, c);
            else
                Face(b, m, {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s)}, inside, c);
        }
    }
    // Caps, fanned from their first corner; the inside point sits past them
    // along the axis, so they face down and up.
    const std::span<const glm::vec3> all(corners);
    // Corners are stored ring after ring, so the first n are the bottom cap and the last n the top
    // one. An end of radius 0 is already closed by its triangles.
    const Ring& low = rings.front();
    const Ring& high = rings.back();
    if (low.radius > 0.f)
        Face(b, m, all.subspan(0, n), glm::vec3(0.f, low.y + 1.f, 0.f), low.cap);
    if (high.radius > 0.f)
        Face(b, m, all.subspan((rings.size() - 1) * n, n), glm::vec3(0.f, high.y - 1.f, 0.f),
             high.cap);
}

void Lathe(MeshBuilder& b, const glm::mat4& m, std::initializer_list<Ring> rings, int segments,
           const LatheStyle& style) {
    Lathe(b, m, std::span<const Ring>(rings.begin(), rings.size()), segments, style);
}

void Rod(MeshBuilder& b, const glm::mat4& m, float radius, float length, int segments,
         const Color& side, const Color& end) {
    // The first ring's colour paints the whole side; of the last ring only the cap colour shows.
    Lathe(b, m, {Ring(0.f, radius, side, end), Ring(length, radius, side, end)}, segments);
}

glm::mat4 Along(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float length = glm::length(d);
    const glm::vec3 y = length > 0.f ? d / length : glm::vec3(0, 1, 0);
    // The helper must not be parallel to y, or the cross product would vanish. Directions within
    // about 26 degrees of vertical (|y.y| of 0.9 or more) use X instead. Straight up gives x = +Z
    // and z = -X, so the first corner of an upright rod points to +Z.
    const glm::vec3 helper = std::abs(y.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, y));
    // Only x needs normalizing: it and y are then perpendicular unit vectors, so their cross
    // product z has length 1 already.
    const glm::vec3 z = glm::cross(x, y);
    glm::mat4 m(1.f);
    m[0] = glm::vec4(x, 0.f);
    m[1] = glm::vec4(y, 0.f);
    m[2] = glm::vec4(z, 0.f);
    m[3] = glm::vec4(from, 1.f);
    return m;
}

void RodBetween(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius,
                int segments, const Color& side, const Color& end) {
    const float length = glm::length(to - from);
    // With both points equal, Lathe would skip the side but still draw the two caps on top of each
    // other.
    if (length > 0.f)
        Rod(b, Along(from, to), radius, length, segments, side, end);
}

void Spike(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, int sides,
           const Color& c) {
    const float length = glm::length(tip - base);
    // The second ring's radius of 0 makes the tip, so the sides are triangles and only the base
    // gets a cap, in a darker shade.
    if (length > 0.f)
        Lathe(b, Along(base, tip), {Ring(0.f, radius, c, Shade(c, 0.7f)), Ring(length, 0.f, c)},
              sides);
}

void Lump(MeshBuilder& b, const glm::mat4& m, glm::vec3 radii, int segments, int rings,
          float jitter, std::uint32_t seed, const Color& c, float vary, bool onGround) {
    rings = std::max(rings, 2);
    std::array<Ring, 24> buffer;
    // Poles included, `rings` bands need rings + 1 entries, and the buffer limits that to 24.
    const int count = std::min(rings + 1, static_cast<int>(buffer.size()));
    for (int r = 0; r < count; ++r) {
        // From the bottom pole up, a flattened bottom when it stands.
        const float phi = glm::pi<float>() * (1.f - static_cast<float>(r) / (count - 1));
        // A unit sphere's profile: 4 rings give heights -1, -0.71, 0, 0.71, 1. The pole radii are
        // set to exactly 0 because the sine of a rounded pi is not, and Lathe compares with 0 to
        // recognise a point.
        const float y = std::cos(phi);
        const float radius = (r == 0 || r == count - 1) ? 0.f : std::sin(phi);
        buffer[static_cast<std::size_t>(r)] = Ring(y, radius, c);
    }
    if (onGround) {
        // A flat foot instead of the bottom pole, so it sits on the ground.
        buffer[0] = Ring(buffer[1].y, buffer[1].radius * 0.8f, c, Shade(c, 0.7f));
        // With 4 rings the foot has radius 0.57 at height -0.81. A lump on the ground is thus 1.81
        // * radii.y tall, but with 2 rings only 1.1 * radii.y, so the ring count affects the
        // height.
        buffer[0].y = buffer[1].y - 0.1f;
    }
    LatheStyle style;
    style.jitter = jitter;
    style.vary = vary;
    style.seed = seed;
    style.phase = 0.5f;
    // The foot has to keep its height, since the lift below is worked out from the unjittered ring
    // to bring it to y = 0.
    style.flatBase = onGround;
    const float lift = onGround ? -buffer[0].y : 0.f;
    // Jitter happens on the unit shape before this scale, so it stays a fraction of each radius.
    // The lift is multiplied by radii.y to match the scaled shape.
    const glm::mat4 shape = m * At({0.f, lift * radii.y, 0.f}, glm::vec3(0.f), radii);
    Lathe(b, shape, std::span<const Ring>(buffer.data(), static_cast<std::size_t>(count)), segments,
          style);
}

void Plate(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec2> outline, float thickness,
           const Color& top, const Color& bottom, const Color& edge) {
    const std::size_t n = std::min(outline.size(), kMaxCorners);
    if (n < 3)
        return;
    std::array<glm::vec3, kMaxCorners> low{}, high{};
    glm::vec2 centre(0.f);
    for (std::size_t i = 0; i < n; ++i)
        centre += outline[i];
    centre /= static_cast<float>(n);
    for (std::size_t i = 0; i < n; ++i) {
        low[i] = {outline[i].x, 0.f, outline[i].y};
        high[i] = {outline[i].x, thickness, outline[i].y};
    }
    // The average of a convex outline's corners lies within it, which is why either winding works.
    // The thickness must not be 0, or this point would lie in the plane of both large faces and
    // could not tell up from down.
    const glm::vec3 inside(centre.x, thickness * 0.5f, centre.y);
    Face(b, m, std::span<const glm::vec3>(low.data(), n), inside, bottom);
    Face(b, m, std::span<const glm::vec3>(high.data(), n), inside, top);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Face(b, m, {low[i], low[j], high[j], high[i]}, inside, edge);
    }
}

void Leaf(MeshBuilder& b, const glm::vec3& root, const glm::vec3& tip, const glm::vec3& side,
          const glm::vec3& up, float width, float ridge, const Color& upper, const Color& lower) {
    const glm::vec3 s = glm::normalize(side) * (width * 0.5f);
    // The widest point is 42 % of the way along, nearer the root than the tip.
    const glm::vec3 mid = root + (tip - root) * 0.42f;
    const glm::vec3 left = mid - s, right = mid + s;
    const glm::vec3 n = glm::normalize(up);
    const glm::vec3 rib = mid + n * ridge;
    // The extra 0.004 keeps some thickness even when `ridge` is 0, so the upper and lower halves
    // do not coincide.
    const glm::vec3 under = mid - n * (ridge * 0.35f + 0.004f);
    const glm::mat4 id(1.f);
    // Going round the outline, each edge gets one triangle up to the rib and one down to the
    // underside: eight in all, sharing edges so that the leaf is closed.
    const glm::vec3 edge[4] = {root, left, tip, right};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& a = edge[i];
        const glm::vec3& c = edge[(i + 1) % 4];
        // Each half faces away from the other half's apex.
        Face(b, id, {a, c, rib}, under, upper);
        Face(b, id, {a, c, under}, rib, lower);
    }
}

void GroundShadow(MeshBuilder& b, const glm::vec3& centre, glm::vec2 radii, int sides) {
    // Sand in the shade: the colour the renderer's light makes of it is the
    // sand's own, darkened.
    constexpr Color kShadow{0.84f, 0.71f, 0.50f, 1.f};
    std::array<glm::vec2, kMaxCorners> outline{};
    const auto n = static_cast<std::size_t>(std::clamp(sides, 3, static_cast<int>(kMaxCorners)));
    for (std::size_t i = 0; i < n; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(n);
        // The centre's x and z go into the outline and only its height into the matrix. radii.x
        // runs along X and radii.y along Z.
        outline[i] = {centre.x + std::cos(a) * radii.x, centre.z + std::sin(a) * radii.y};
    }
    // The plate spans 0.004 to 0.010 above centre.y, so its faces do not share the ground's plane.
    Plate(b, At({0.f, centre.y + 0.004f, 0.f}), std::span<const glm::vec2>(outline.data(), n),
          0.006f, kShadow, kShadow, kShadow);
}

void CentreOnOrigin(engine::Mesh& mesh) {
    // Uses the stored bounds, which must be up to date on entry. Height is left alone so that a
    // model standing on the ground stays there, and a pure shift leaves the normals valid.
    const glm::vec3 shift(mesh.bounds.center.x, 0.f, mesh.bounds.center.z);
    for (auto& p : mesh.positions)
        p -= shift;
    mesh.RecalculateBounds();
}

// The factor must be positive: a negative one would mirror the mesh while its normals stayed as
// they were. The bounds are rebuilt because they no longer match the moved corners.
void ScaleMesh(engine::Mesh& mesh, float factor) {
    for (auto& p : mesh.positions)
        p *= factor;
    mesh.RecalculateBounds();
}

}  // namespace island::art
