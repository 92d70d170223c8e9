#include <array>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

// Boats, bow towards +Z, the origin at the water line. A hull is lofted
// through cross-sections from stern to bow: a U of outer points, a thinner U
// inside it, joined along the gunwale, closed by the transom and the stem.
namespace island::art {
namespace {

namespace pal = palette;

struct Station {
    float z;
    float halfBeam;  // at the gunwale
    float depth;     // of the keel below the water line
    float sheer;     // height of the gunwale above the water line
};

struct HullPaint {
    Color topside, bottom, inside, rim;
};

constexpr int kU = 7;            // points across one U
constexpr int kLoop = 2 * kU;    // outer U then inner U backwards
constexpr float kShell = 0.05f;  // planking thickness

// The outer U of a station, from the left gunwale round the keel to the right.
std::array<glm::vec3, kU> OuterU(const Station& s) {
    const float w = s.halfBeam, d = s.depth, h = s.sheer;
    return {{{-w, h, s.z},
             {-0.93f * w, 0.f, s.z},
             {-0.6f * w, -0.75f * d, s.z},
             {0.f, -d, s.z},
             {0.6f * w, -0.75f * d, s.z},
             {0.93f * w, 0.f, s.z},
             {w, h, s.z}}};
}

// The loop round a station's section: outer U, then the inner U backwards.
std::array<glm::vec3, kLoop> Loop(const Station& s) {
    const auto outer = OuterU(s);
    const float t = std::min(kShell, s.halfBeam * 0.45f);
    const float kx = (s.halfBeam - t) / s.halfBeam;
    const float ky = (s.sheer + s.depth - t) / (s.sheer + s.depth);
    std::array<glm::vec3, kLoop> loop{};
    for (int k = 0; k < kU; ++k) {
        loop[k] = outer[k];
        const glm::vec3& o = outer[kU - 1 - k];
        loop[kU + k] = {o.x * kx, s.sheer - (s.sheer - o.y) * ky, o.z};
    }
    return loop;
}

Color LoopEdgeColor(int k, const HullPaint& paint) {
    if (k < kU - 1) {
        // Outer planks: the topside above the bilge, the bottom below.
        return (k == 0 || k == kU - 2) ? paint.topside : paint.bottom;
    }
    if (k == kU - 1 || k == kLoop - 1)
        return paint.rim;
    return paint.inside;
}

// Two triangles a-b-c and a-c-d, wound as given.
void Quad(MeshBuilder& b, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
          const glm::vec3& p3, const Color& c) {
    b.AddTriangle(p0, p1, p2, c, c, c);
    b.AddTriangle(p0, p2, p3, c, c, c);
}

void Hull(MeshBuilder& b, std::span<const Station> stations, const HullPaint& paint) {
    std::vector<std::array<glm::vec3, kLoop>> loops;
    for (const Station& s : stations)
        loops.push_back(Loop(s));
    // Going round a loop (outer U left to right, inner U back) and then
    // forwards to the next station turns out of the planking: every quad of
    // the shell is wound the same way, which stays right even where the
    // stem is too thin to tell inside from outside by distance.
    for (std::size_t i = 0; i + 1 < loops.size(); ++i) {
        const auto& a = loops[i];
        const auto& c = loops[i + 1];
        for (int k = 0; k < kLoop; ++k) {
            const int n = (k + 1) % kLoop;
            Quad(b, a[k], a[n], c[n], c[k], LoopEdgeColor(k, paint));
        }
    }
    // Transom and stem: the flat U-shaped band across each end, facing aft
    // and forwards.
    for (std::size_t end : {std::size_t{0}, loops.size() - 1}) {
        const auto& l = loops[end];
        const bool aft = end == 0;
        for (int k = 0; k + 1 < kU; ++k) {
            const glm::vec3 &p0 = l[k], &p1 = l[k + 1], &p2 = l[kLoop - 2 - k],
                            &p3 = l[kLoop - 1 - k];
            const float facing = glm::cross(p1 - p0, p2 - p0).z;
            const Color& c = aft ? paint.topside : paint.bottom;
            if ((facing < 0.f) == aft)
                Quad(b, p0, p1, p2, p3, c);
            else
                Quad(b, p3, p2, p1, p0, c);
        }
    }
}

// A thin triangular sail between three corners, `thickness` across.
void Sail(MeshBuilder& b, const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
          float thickness, const Color& c) {
    const glm::vec3 n = glm::normalize(glm::cross(p1 - p0, p2 - p0)) * (thickness * 0.5f);
    const glm::vec3 centre = (p0 + p1 + p2) / 3.f;
    const glm::mat4 id(1.f);
    Face(b, id, {p0 + n, p1 + n, p2 + n}, centre, c);
    Face(b, id, {p0 - n, p1 - n, p2 - n}, centre, Shade(c, 0.92f));
    const glm::vec3 corners[3] = {p0, p1, p2};
    for (int e = 0; e < 3; ++e) {
        const glm::vec3& p = corners[e];
        const glm::vec3& q = corners[(e + 1) % 3];
        Face(b, id, {p - n, q - n, q + n, p + n}, centre, Shade(c, 0.85f));
    }
}

}  // namespace

engine::Mesh SailBoat() {
    MeshBuilder b("Art/Boat");
    // Riding high, so the white topside and the teal bottom both show.
    const Station stations[] = {{-1.5f, 0.42f, 0.08f, 0.42f},  {-0.9f, 0.53f, 0.16f, 0.42f},
                                {-0.15f, 0.56f, 0.19f, 0.43f}, {0.6f, 0.47f, 0.17f, 0.46f},
                                {1.15f, 0.27f, 0.12f, 0.52f},  {1.5f, 0.06f, 0.06f, 0.6f}};

    Hull(b, stations, {pal::kWhite, pal::kTeal, pal::kWoodLight, pal::kWoodDark});
    // A stripe along the topside, a thwart and a little foredeck.
    Box(b, At({0.f, 0.14f, -0.3f}), {0.98f, 0.06f, 0.22f}, pal::kWood, pal::kWoodLight);
    Box(b, At({0.f, 0.32f, 0.9f}), {0.7f, 0.05f, 0.5f}, pal::kWood, pal::kWoodLight);
    // Mast, boom, mainsail and jib; a red pennant on top.
    const glm::vec3 foot(0.f, -0.15f, 0.45f), top(0.f, 2.85f, 0.45f);
    RodBetween(b, foot, top, 0.05f, 6, pal::kWoodDark, pal::kWood);
    const glm::vec3 boomEnd(0.f, 0.74f, -1.25f);
    RodBetween(b, {0.f, 0.74f, 0.45f}, boomEnd, 0.035f, 5, pal::kWoodDark, pal::kWood);
    Sail(b, top - glm::vec3(0.f, 0.08f, 0.f), {0.f, 0.82f, 0.42f},

         boomEnd + glm::vec3(0.f, 0.07f, 0.f), 0.03f, pal::kCream);
    Sail(b, top - glm::vec3(0.f, 0.35f, -0.02f), {0.f, 0.6f, 1.42f}, {0.f, 0.74f, 0.55f}, 0.03f,
         pal::kRed);
    Sail(b, top + glm::vec3(0.f, -0.02f, 0.f), top + glm::vec3(0.f, -0.2f, 0.f),
         top + glm::vec3(0.f, -0.11f, -0.4f), 0.02f, pal::kRed);
    return b.Build();
}

engine::Mesh RowBoat() {
    MeshBuilder b("Art/RowBoat");
    const Station stations[] = {{-1.05f, 0.36f, 0.13f, 0.24f}, {-0.6f, 0.45f, 0.2f, 0.24f},
                                {0.f, 0.48f, 0.22f, 0.25f},    {0.55f, 0.4f, 0.2f, 0.28f},
                                {0.9f, 0.22f, 0.16f, 0.33f},   {1.1f, 0.05f, 0.1f, 0.38f}};
    Hull(b, stations, {pal::kRed, pal::kWoodLight, pal::kWood, pal::kWoodDark});
    // Two thwarts, and a pair of oars resting in the water.
    Box(b, At({0.f, 0.08f, -0.45f}), {0.82f, 0.05f, 0.2f}, pal::kWoodDark, pal::kWood);
    Box(b, At({0.f, 0.08f, 0.25f}), {0.88f, 0.05f, 0.2f}, pal::kWoodDark, pal::kWood);
    for (int s = -1; s <= 1; s += 2) {
        const float x = static_cast<float>(s);
        const glm::vec3 grip(x * 0.3f, 0.3f, 0.05f), blade(x * 1.35f, -0.02f, -0.35f);
        RodBetween(b, grip, blade, 0.025f, 5, pal::kWoodLight, pal::kWood);
        const glm::vec3 along = glm::normalize(blade - grip);
        Box(b, At(blade + along * 0.12f, {0.f, glm::degrees(std::atan2(along.x, along.z)), 0.f}),
            {0.05f, 0.03f, 0.3f}, pal::kWood, pal::kWoodLight);
    }
    return b.Build();
}

}  // namespace island::art
