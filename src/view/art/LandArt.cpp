#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

namespace island::art {
namespace {

namespace pal = palette;

constexpr float kHalf = 1.5f;    // half the tile's side
constexpr int kCells = 4;        // top grid cells along a side
constexpr float kBevel = 0.10f;  // how far the rounded lip reaches out
constexpr float kBevelDrop = 0.07f;
constexpr float kFoot = 0.40f;  // how far the beach slope reaches out at its foot
constexpr float kFootDrop = 0.50f;
constexpr int kEdge = 4 * kCells;  // corners around the top

float Grid(int i) {
    return -kHalf + (2.f * kHalf / kCells) * static_cast<float>(i);
}

// The top's boundary, going round: west side north-bound, north side
// east-bound, east side south-bound, south side west-bound. Each point with
// the outward direction its lip and slope are pushed along (corners
// diagonally, a little less, so they round off).
struct EdgePoint {
    glm::vec3 p;
    glm::vec2 out;
};
std::array<EdgePoint, kEdge> Boundary() {
    std::array<EdgePoint, kEdge> e{};
    int k = 0;
    for (int i = 0; i < kCells; ++i)  // west: x = -1.5, z rising
        e[k++] = {{Grid(0), 0.f, Grid(i)}, {-1.f, 0.f}};
    for (int i = 0; i < kCells; ++i)  // north: z = +1.5, x rising
        e[k++] = {{Grid(i), 0.f, Grid(kCells)}, {0.f, 1.f}};
    for (int i = kCells; i > 0; --i)  // east: x = +1.5, z falling
        e[k++] = {{Grid(kCells), 0.f, Grid(i)}, {1.f, 0.f}};
    for (int i = kCells; i > 0; --i)  // south: z = -1.5, x falling
        e[k++] = {{Grid(i), 0.f, Grid(0)}, {0.f, -1.f}};
    for (auto& point : e) {
        const bool corner = std::abs(point.p.x) == kHalf && std::abs(point.p.z) == kHalf;
        if (corner)
            point.out = glm::vec2(point.p.x, point.p.z) / kHalf * 0.72f;
    }
    return e;
}

// The top: flat, so whatever stands anywhere on it stands at 0 and the
// objects' ground shadows lie on it; its facets differ only in colour.
void Top(MeshBuilder& b, ArtRandom& rng, const Color& ground) {
    std::array<std::array<glm::vec3, kCells + 1>, kCells + 1> p{};
    for (int i = 0; i <= kCells; ++i) {
        for (int j = 0; j <= kCells; ++j)
            p[i][j] = {Grid(i), 0.f, Grid(j)};
    }
    const glm::mat4 id(1.f);
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const glm::vec3 below(Grid(i) + 0.375f, -1.f, Grid(j) + 0.375f);
            // Alternate the diagonals so the facets do not line up in stripes.
            const bool flip = (i + j) % 2 == 1;
            const glm::vec3 &a = p[i][j], &c = p[i + 1][j + 1];
            const glm::vec3 &bq = p[i][j + 1], &d = p[i + 1][j];
            const Color c1 = Vary(ground, rng, 0.035f);
            const Color c2 = Vary(ground, rng, 0.035f);
            if (flip) {
                Face(b, id, {a, bq, c}, below, c1);
                Face(b, id, {a, c, d}, below, c2);
            } else {
                Face(b, id, {a, bq, d}, below, c1);
                Face(b, id, {bq, c, d}, below, c2);
            }
        }
    }
}

// The rounded lip, the beach slope into the sea, and the bottom.
void Skirt(MeshBuilder& b, ArtRandom& rng, const Color& lipColor) {
    const auto edge = Boundary();
    std::array<glm::vec3, kEdge> lip{}, foot{};
    for (int k = 0; k < kEdge; ++k) {
        const EdgePoint& e = edge[static_cast<std::size_t>(k)];
        // A slow wobble along the shore plus a little noise: no two edges alike.
        const float wobble = std::sin(static_cast<float>(k) * 1.7f + rng.Range(0.f, 6.28f));
        const float lipOut = kBevel * (1.f + rng.Signed(0.25f));
        const float footOut = kFoot * (1.f + 0.22f * wobble + rng.Signed(0.12f));
        lip[k] =
            e.p + glm::vec3(e.out.x * lipOut, -kBevelDrop + rng.Signed(0.015f), e.out.y * lipOut);
        foot[k] =
            e.p + glm::vec3(e.out.x * footOut, -kFootDrop + rng.Signed(0.04f), e.out.y * footOut);
    }
    const glm::mat4 id(1.f);
    for (int k = 0; k < kEdge; ++k) {
        const int n = (k + 1) % kEdge;
        const glm::vec3& top0 = edge[static_cast<std::size_t>(k)].p;
        const glm::vec3& top1 = edge[static_cast<std::size_t>(n)].p;
        const glm::vec3 inside(0.f, -0.2f, 0.f);
        Face(b, id, {top0, top1, lip[n], lip[k]}, inside, Vary(lipColor, rng, 0.03f));
        // The slope darkens from dry sand at the lip to wet sand and earth.
        const glm::vec3 slope[4] = {lip[k], lip[n], foot[n], foot[k]};
        const Color dry = Vary(pal::kSandShade, rng, 0.03f);
        const Color wet = Vary(pal::kEarth, rng, 0.04f);
        const Color colors[4] = {Mix(dry, pal::kSandWet, 0.35f), Mix(dry, pal::kSandWet, 0.35f),
                                 wet, wet};
        Face(b, id, slope, colors, inside);
        Face(b, id, {foot[k], foot[n], glm::vec3(0.f, -kFootDrop, 0.f)}, glm::vec3(0.f),
             pal::kEarthDark);
    }
}

void Starfish(MeshBuilder& b, const glm::vec3& at, float size, float turn) {
    for (int arm = 0; arm < 5; ++arm) {
        const float a = turn + glm::two_pi<float>() * static_cast<float>(arm) / 5.f;
        const glm::vec3 dir(std::cos(a), 0.f, std::sin(a));
        const glm::vec3 side(-dir.z, 0.f, dir.x);
        Leaf(b, at, at + dir * size, side, {0, 1, 0}, size * 0.55f, size * 0.22f, pal::kOrange,
             pal::kRedDark);
    }
}

void GrassTuft(MeshBuilder& b, const glm::vec3& at, float height, ArtRandom& rng) {
    for (int blade = 0; blade < 4; ++blade) {
        const float a =
            glm::two_pi<float>() * (static_cast<float>(blade) + rng.Range(0.f, 0.5f)) / 4.f;
        const glm::vec3 lean(std::cos(a) * height * 0.45f, height * rng.Range(0.8f, 1.1f),
                             std::sin(a) * height * 0.45f);
        const glm::vec3 base = at + glm::vec3(std::cos(a), 0.f, std::sin(a)) * 0.03f;
        Spike(b, base - glm::vec3(0.f, 0.02f, 0.f), base + lean, 0.035f, 3,
              Vary(blade % 2 ? pal::kGrass : pal::kLeaf, rng, 0.05f));
    }
}

void Flower(MeshBuilder& b, const glm::vec3& at, const Color& petals) {
    Lump(b, At(at), {0.05f, 0.035f, 0.05f}, 5, 2, 0.1f, 5, petals);
}

}  // namespace

engine::Mesh LandTile(TileLook look) {
    const char* names[] = {"Art/LandTile", "Art/LandTile_Shells", "Art/LandTile_Grass",
                           "Art/LandTile_Rocks", "Art/LandTile_Meadow"};
    MeshBuilder b(names[static_cast<int>(look)]);
    ArtRandom rng(11u + static_cast<std::uint32_t>(look) * 17u);
    // A meadow is green to its edges, so neighbouring meadows make one lawn;
    // its lip darkens to the sand of the beach below.
    const bool meadow = look == TileLook::Meadow;
    Top(b, rng, meadow ? pal::kMeadow : pal::kSand);
    Skirt(b, rng, meadow ? pal::kMeadowEdge : pal::kSandShade);
    // Small things between the four build spots (at +-0.75, +-0.75) and clear
    // of the middle, where a worker rests; sunk a little into the sand so
    // nothing floats.
    const glm::vec3 sink(0.f, -0.02f, 0.f);
    switch (look) {
        case TileLook::Plain:
            // Nothing: the tile most of an island is made of, so nothing
            // repeats from tile to tile.
            break;
        case TileLook::Shells:
            Lump(b, At(glm::vec3(0.15f, 0.f, 1.18f) + sink), {0.09f, 0.06f, 0.08f}, 5, 3, 0.15f, 3,
                 pal::kStoneLight);
            Starfish(b, {1.15f, 0.005f, -0.15f}, 0.13f, 0.4f);
            Lump(b, At(glm::vec3(-1.1f, 0.f, -0.35f) + sink, {0.f, 30.f, 0.f}),
                 {0.07f, 0.05f, 0.09f}, 5, 2, 0.05f, 5, pal::kCream);
            break;
        case TileLook::Grass:
            GrassTuft(b, glm::vec3(1.16f, 0.f, 0.42f), 0.26f, rng);
            GrassTuft(b, glm::vec3(-1.15f, 0.f, 0.1f), 0.2f, rng);
            GrassTuft(b, glm::vec3(0.1f, 0.f, -1.15f), 0.22f, rng);
            break;
        case TileLook::Rocks:
            Lump(b, At(glm::vec3(1.12f, 0.f, 0.05f) + sink), {0.22f, 0.16f, 0.19f}, 6, 3, 0.18f, 7,
                 pal::kStone);
            Lump(b, At(glm::vec3(1.2f, 0.f, -0.3f) + sink, {0.f, 40.f, 0.f}), {0.12f, 0.09f, 0.1f},
                 5, 2, 0.18f, 8, pal::kStoneLight);
            Lump(b, At(glm::vec3(-0.2f, 0.f, 1.15f) + sink, {0.f, 10.f, 0.f}),
                 {0.13f, 0.08f, 0.11f}, 5, 2, 0.2f, 9, pal::kStoneDark);
            break;
        case TileLook::Meadow:
            GrassTuft(b, glm::vec3(1.12f, 0.f, -0.1f), 0.22f, rng);
            GrassTuft(b, glm::vec3(-0.15f, 0.f, 1.18f), 0.2f, rng);
            Flower(b, glm::vec3(-1.15f, 0.f, 0.2f), pal::kYellow);
            Flower(b, glm::vec3(-1.05f, 0.f, -0.05f), pal::kWhite);
            Flower(b, glm::vec3(0.2f, 0.f, -1.12f), pal::kRed);
            break;
    }
    return b.Build();
}

}  // namespace island::art
