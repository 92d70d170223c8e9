#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

namespace island::art {
namespace {

namespace pal = palette;

constexpr float kPi = glm::pi<float>();

glm::vec3 Dir(float azimuth) {
    return {std::cos(azimuth), 0.f, std::sin(azimuth)};
}

// A plank deck of boards along X laid side by side along Z, on y = 0.
void Deck(MeshBuilder& b, float width, float depth, int boards, float thickness, ArtRandom& rng) {
    const float pitch = depth / static_cast<float>(boards);
    for (int i = 0; i < boards; ++i) {
        const float z = -depth * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
        const Color c = Vary(i % 2 ? pal::kWoodLight : Shade(pal::kWoodLight, 0.9f), rng, 0.04f);
        Box(b, At({0.f, thickness * 0.5f, z}), {width, thickness, pitch * 0.94f}, Shade(c, 0.8f),
            c);
    }
}

}  // namespace

engine::Mesh Arbor() {
    MeshBuilder b("Art/Arbor");
    ArtRandom rng(61);
    GroundShadow(b, glm::vec3(0.f), {0.92f, 0.92f}, 12);
    constexpr float kDeck = 0.06f, kPostTop = 1.1f, kPost = 0.56f;
    Deck(b, 1.32f, 1.32f, 5, kDeck, rng);
    // Four corner posts and rails on three sides; the front (+Z) stays open.
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? kPost : -kPost, z = i < 2 ? kPost : -kPost;
        Box(b, At({x, kDeck + (kPostTop - kDeck) * 0.5f, z}), {0.09f, kPostTop - kDeck, 0.09f},
            pal::kWoodDark);
    }
    const float railY = 0.46f;
    Box(b, At({0.f, railY, -kPost}), {2.f * kPost, 0.06f, 0.05f}, pal::kWood);
    Box(b, At({-kPost, railY, 0.f}), {0.05f, 0.06f, 2.f * kPost}, pal::kWood);
    Box(b, At({kPost, railY, 0.f}), {0.05f, 0.06f, 2.f * kPost}, pal::kWood);
    // A thatched pyramid roof in two tiers over a darker fringe, with a knob
    // on top: from the high camera the roof is most of what shows.
    const float roof = 0.86f * std::sqrt(2.f);
    Lathe(b, glm::mat4(1.f),
          {Ring(kPostTop - 0.04f, roof, pal::kThatchDark, Shade(pal::kThatchDark, 0.75f)),
           Ring(kPostTop + 0.05f, roof, pal::kThatch), Ring(1.36f, roof * 0.5f, pal::kThatchDark),
           Ring(1.36f, roof * 0.58f, pal::kThatchDark), Ring(1.41f, roof * 0.58f, pal::kThatchDark),
           Ring(1.42f, roof * 0.56f, Shade(pal::kThatch, 1.05f)), Ring(1.72f, 0.f, pal::kThatch)},
          4, {.phase = 0.5f});
    Lump(b, At({0.f, 1.68f, 0.f}), glm::vec3(0.07f, 0.07f, 0.07f), 5, 2, 0.f, 62, pal::kWoodDark,
         0.f);
    // A little table with two log stools.
    Box(b, At({0.f, 0.38f, -0.08f}), {0.5f, 0.05f, 0.34f}, pal::kWood, pal::kWoodLight);
    Box(b, At({0.f, 0.21f, -0.08f}), {0.08f, 0.32f, 0.08f}, pal::kWoodDark);
    Rod(b, At({-0.38f, kDeck, -0.08f}), 0.09f, 0.2f, 6, pal::kBark, pal::kWoodCut);
    Rod(b, At({0.38f, kDeck, -0.08f}), 0.09f, 0.2f, 6, pal::kBark, pal::kWoodCut);
    // As wide as a hut, so that either keeps to its tile and clear of the
    // tile's middle, where a worker sleeps.
    engine::Mesh m = b.Build();
    ScaleMesh(m, 0.9f);
    return m;
}

engine::Mesh Crops() {
    MeshBuilder b("Art/Crops");
    ArtRandom rng(71);
    GroundShadow(b, glm::vec3(0.f), {0.8f, 0.8f}, 12);
    constexpr float kBed = 0.08f;
    Block(b, glm::mat4(1.f), {0.68f, 0.68f}, {0.63f, 0.63f}, kBed, pal::kEarthDark, pal::kSoil);
    // Three raised rows: leafy greens on the outer two, pumpkins in the middle.
    for (int row = 0; row < 3; ++row) {
        const float x = -0.4f + 0.4f * static_cast<float>(row);
        Block(b, At({x, kBed - 0.01f, 0.f}), {0.14f, 0.58f}, {0.07f, 0.55f}, 0.08f,
              Shade(pal::kEarth, 0.95f), pal::kEarth);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 at(x + rng.Signed(0.02f), kBed + 0.06f,
                               -0.38f + 0.38f * static_cast<float>(k));
            if (row == 1) {
                Lump(b, At(at, {0.f, rng.Range(0.f, 90.f), 0.f}), {0.12f, 0.1f, 0.12f}, 6, 2, 0.06f,
                     72u + static_cast<std::uint32_t>(k), pal::kOrange, 0.05f);
                Spike(b, at + glm::vec3(0.f, 0.17f, 0.f), at + glm::vec3(0.03f, 0.25f, 0.02f),
                      0.02f, 3, pal::kLeafDark);
            } else {
                for (int leaf = 0; leaf < 3; ++leaf) {
                    const float a = 2.1f * static_cast<float>(leaf) + rng.Range(0.f, 0.8f);
                    const glm::vec3 tip =
                        at + Dir(a) * 0.11f + glm::vec3(0.f, rng.Range(0.2f, 0.26f), 0.f);
                    Spike(b, at - glm::vec3(0.f, 0.02f, 0.f), tip, 0.05f, 3,
                          Vary(leaf % 2 ? pal::kLeafLight : pal::kLeaf, rng, 0.05f));
                }
            }
        }
    }
    return b.Build();
}

engine::Mesh Bonfire() {
    MeshBuilder b("Art/Bonfire");
    ArtRandom rng(81);
    GroundShadow(b, glm::vec3(0.f), {0.5f, 0.5f});
    // Ash and embers in the middle.
    Lathe(b, glm::mat4(1.f),
          {Ring(0.f, 0.26f, pal::kCharcoal, pal::kCharcoal), Ring(0.03f, 0.21f, pal::kCharcoal)},
          7);
    for (int e = 0; e < 3; ++e) {
        const glm::vec3 at = Dir(0.9f + 2.1f * static_cast<float>(e)) * 0.12f;
        Lump(b, At(at), {0.06f, 0.05f, 0.06f}, 4, 2, 0.1f, 82u + static_cast<std::uint32_t>(e),
             pal::kEmber, 0.05f);
    }
    // A ring of stones.
    constexpr int kStones = 9;
    for (int s = 0; s < kStones; ++s) {
        const float a =
            glm::two_pi<float>() * (static_cast<float>(s) + rng.Signed(0.12f)) / kStones;
        const float size = rng.Range(0.1f, 0.13f);
        Lump(b, At(Dir(a) * 0.34f, {0.f, glm::degrees(-a), 0.f}), {size, size * 0.8f, size * 1.1f},
             5, 2, 0.15f, 90u + static_cast<std::uint32_t>(s),
             s % 2 ? pal::kStoneDark : pal::kStone, 0.06f);
    }
    // Five logs leaning together: the flames rise from where they meet.
    constexpr int kLogs = 5;
    for (int l = 0; l < kLogs; ++l) {
        const float a = glm::two_pi<float>() * static_cast<float>(l) / kLogs + 0.35f;
        const glm::vec3 foot = Dir(a) * 0.22f + glm::vec3(0.f, 0.04f, 0.f);
        const glm::vec3 top = Dir(a + kPi) * 0.04f + glm::vec3(0.f, 0.56f, 0.f);
        RodBetween(b, foot, top, 0.065f, 5, l % 2 ? pal::kWood : pal::kWoodLight, pal::kWoodCut);
    }
    // Logs to sit on beside it, and firewood stacked at its side.
    RodBetween(b, {-0.3f, 0.075f, -0.64f}, {0.28f, 0.075f, -0.58f}, 0.075f, 6, pal::kBark,
               pal::kWoodCut);
    for (int l = 0; l < 2; ++l) {
        const float z = 0.42f + 0.1f * static_cast<float>(l);
        RodBetween(b, {0.36f, 0.05f, z}, {0.62f, 0.05f, z - 0.12f}, 0.05f, 5, pal::kWood,
                   pal::kWoodCut);
    }
    // Big enough to read as a fire pit from the pulled-back camera.
    engine::Mesh m = b.Build();
    ScaleMesh(m, 1.35f);
    return m;
}

engine::Mesh Bridge() {
    MeshBuilder b("Art/Bridge");
    ArtRandom rng(91);
    // A jetty: its foot on the shore at the origin, the deck running out
    // along +Z over the sea (0.3 below the land), on posts standing in the
    // water, with rope rails and a mooring post at the far end.
    constexpr float kStart = -0.3f, kLength = 2.6f, kWidth = 0.74f, kDeckY = 0.1f;
    constexpr float kSeaBed = -0.55f;  // the posts' feet, under the water
    GroundShadow(b, {0.f, 0.f, 0.05f}, {0.5f, 0.4f});
    constexpr int kPlanks = 11;
    const float pitch = kLength / kPlanks;
    for (int i = 0; i < kPlanks; ++i) {
        const float z = kStart + pitch * (static_cast<float>(i) + 0.5f);
        const Color c = Vary(i % 2 ? pal::kWoodLight : Shade(pal::kWoodLight, 0.9f), rng, 0.05f);
        // Planks a little uneven, as hand-laid boards are.
        Box(b, At({rng.Signed(0.02f), kDeckY + 0.025f, z}, {0.f, rng.Signed(2.5f), 0.f}),
            {kWidth + rng.Range(-0.04f, 0.04f), 0.05f, pitch * 0.88f}, Shade(c, 0.8f), c);
    }
    const float beamX = kWidth * 0.5f - 0.08f;
    for (int side = -1; side <= 1; side += 2)
        RodBetween(b, {side * beamX, kDeckY - 0.02f, kStart + 0.05f},
                   {side * beamX, kDeckY - 0.02f, kStart + kLength - 0.05f}, 0.045f, 4,
                   pal::kWoodDark, pal::kWoodDark);
    const float postX = kWidth * 0.5f + 0.03f;
    const float posts[] = {0.15f, 1.1f, kStart + kLength - 0.08f};
    for (int side = -1; side <= 1; side += 2) {
        glm::vec3 tops[3];
        for (int i = 0; i < 3; ++i) {
            const float z = posts[i];
            const float foot = i == 0 ? 0.f : kSeaBed;  // the first stands on the beach
            const float top = kDeckY + 0.36f;
            Box(b, At({side * postX, (top + foot) * 0.5f, z}), {0.08f, top - foot, 0.08f},
                pal::kWoodDark, pal::kWood);
            tops[i] = {side * postX, top - 0.06f, z};
        }
        for (int i = 0; i < 2; ++i)
            RodBetween(b, tops[i], tops[i + 1], 0.02f, 4, pal::kRope, pal::kRope);
    }
    // Posts under the middle of the deck, and a bollard with rope at the end.
    RodBetween(b, {0.f, kSeaBed, 1.6f}, {0.f, kDeckY, 1.6f}, 0.05f, 5, pal::kWoodDark,
               pal::kWoodDark);
    Lathe(b, At({0.22f, kDeckY + 0.05f, kStart + kLength - 0.3f}),
          {Ring(0.f, 0.06f, pal::kWoodDark, pal::kWoodDark), Ring(0.14f, 0.06f, pal::kWood),
           Ring(0.16f, 0.075f, pal::kRope), Ring(0.22f, 0.075f, pal::kRope),
           Ring(0.26f, 0.05f, pal::kWood, pal::kWoodCut)},
          6);
    return b.Build();
}

engine::Mesh Building() {
    MeshBuilder b("Art/Building");
    ArtRandom rng(101);
    GroundShadow(b, {0.f, 0.f, 0.05f}, {0.78f, 0.78f}, 12);

    // A hut on a stone footing: plank floor with a porch at the front (+Z),
    // log-framed walls, a door, two windows and a steep thatched gable roof.
    Block(b, glm::mat4(1.f), {0.62f, 0.52f}, {0.6f, 0.5f}, 0.12f, pal::kStoneDark, pal::kStone);
    Box(b, At({0.f, 0.15f, 0.1f}), {1.3f, 0.07f, 1.22f}, pal::kWoodDark, pal::kWood);
    constexpr float kFloor = 0.185f, kWallH = 0.62f, kHalfW = 0.5f, kHalfD = 0.38f;
    Box(b, At({0.f, kFloor + kWallH * 0.5f, -0.05f}), {2.f * kHalfW, kWallH, 2.f * kHalfD},
        pal::kWoodLight);
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 ? kHalfW : -kHalfW, z = (i < 2 ? kHalfD : -kHalfD) - 0.05f;
        Box(b, At({x, kFloor + kWallH * 0.5f, z}), {0.1f, kWallH, 0.1f}, pal::kWoodDark);
    }
    const float front = kHalfD - 0.05f;
    Box(b, At({0.f, kFloor + 0.22f, front + 0.015f}), {0.28f, 0.44f, 0.04f}, pal::kWoodDark);
    Box(b, At({0.09f, kFloor + 0.22f, front + 0.04f}), {0.04f, 0.04f, 0.03f}, pal::kGold);
    for (int side = -1; side <= 1; side += 2) {
        Box(b, At({side * (kHalfW + 0.015f), kFloor + 0.36f, -0.05f}), {0.04f, 0.2f, 0.26f},
            pal::kWoodDark);
        Box(b, At({side * (kHalfW + 0.03f), kFloor + 0.25f, -0.05f}), {0.06f, 0.03f, 0.32f},
            pal::kWood);
    }
    // The roof: two slabs meeting at a ridge along X, gable ends in wood.
    const float eaveY = kFloor + kWallH - 0.05f, eaveZ = kHalfD + 0.2f;
    const float ridgeY = eaveY + 0.5f;
    const float slope = glm::degrees(std::atan2(ridgeY - eaveY, eaveZ));
    const float slabLength = std::sqrt(eaveZ * eaveZ + (ridgeY - eaveY) * (ridgeY - eaveY));
    // Each slab is three overlapping rows of thatch, light and dark by turns.
    constexpr int kRows = 3;
    for (int side = -1; side <= 1; side += 2) {
        const glm::vec3 eave(0.f, eaveY + 0.03f, -0.05f + side * eaveZ);
        const glm::vec3 ridge(0.f, ridgeY + 0.03f, -0.05f);
        const glm::vec3 up = glm::normalize(glm::vec3(0.f, eaveZ, side * (ridgeY - eaveY)));
        for (int row = 0; row < kRows; ++row) {
            const float t = (static_cast<float>(row) + 0.5f) / kRows;
            const glm::vec3 mid =
                eave + (ridge - eave) * t + up * (0.012f * static_cast<float>(row));
            const Color c = row % 2 ? Shade(pal::kThatch, 0.94f) : Vary(pal::kThatch, rng, 0.02f);
            Box(b, At(mid, {side * slope, 0.f, 0.f}), {1.32f, 0.07f, slabLength / kRows + 0.06f},
                pal::kThatchDark, c);
        }
    }
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * (kHalfW - 0.02f);
        const float z0 = -0.05f - kHalfD, z1 = -0.05f + kHalfD;
        const glm::vec3 tri[3] = {{x, eaveY, z0}, {x, eaveY, z1}, {x, ridgeY - 0.02f, -0.05f}};
        const glm::vec3 centre(x, eaveY + 0.12f, -0.05f);
        const glm::vec3 out(0.04f, 0.f, 0.f);
        Face(b, glm::mat4(1.f), {tri[0] + out, tri[1] + out, tri[2] + out}, centre, pal::kWood);
        Face(b, glm::mat4(1.f), {tri[0] - out, tri[1] - out, tri[2] - out}, centre, pal::kWood);
        for (int e = 0; e < 3; ++e) {
            const glm::vec3& p = tri[e];
            const glm::vec3& q = tri[(e + 1) % 3];
            Face(b, glm::mat4(1.f), {p - out, q - out, q + out, p + out}, centre, pal::kWoodDark);
        }
    }
    RodBetween(b, {-0.68f, ridgeY + 0.04f, -0.05f}, {0.68f, ridgeY + 0.04f, -0.05f}, 0.05f, 4,
               pal::kThatchDark, pal::kWoodDark);
    // A step at the porch and a barrel by the door.
    Box(b, At({0.f, 0.04f, 0.78f}), {0.4f, 0.08f, 0.16f}, pal::kWoodDark, pal::kWood);
    Lathe(b, At({0.44f, kFloor, 0.5f}),
          {Ring(0.f, 0.09f, pal::kWood, pal::kWoodDark), Ring(0.05f, 0.105f, pal::kWoodDark),
           Ring(0.07f, 0.11f, pal::kWood), Ring(0.17f, 0.11f, pal::kWoodDark),
           Ring(0.19f, 0.105f, pal::kWood), Ring(0.24f, 0.09f, pal::kWood, pal::kWoodCut)},
          7);
    // The biggest thing on a tile: a little larger than its neighbours'
    // spots, yet inside its tile and clear of the middle.
    engine::Mesh m = b.Build();
    ScaleMesh(m, 1.05f);
    return m;
}

namespace {

// A convex outline grown outwards by `by` on every side (either winding).
std::vector<glm::vec2> Grown(const std::vector<glm::vec2>& outline, float by) {
    const std::size_t n = outline.size();
    float area = 0.f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], c = outline[(i + 1) % n];
        area += a.x * c.y - c.x * a.y;
    }
    const float turn = area > 0.f ? 1.f : -1.f;  // outward is right of a counter-clockwise edge
    auto outward = [&](std::size_t i) {
        const glm::vec2 d = glm::normalize(outline[(i + 1) % n] - outline[i]);
        return glm::vec2(d.y, -d.x) * turn;
    };
    std::vector<glm::vec2> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The corner moves along the sum of its two edges' normals, far
        // enough that both edges move by `by`.
        const glm::vec2 a = outward((i + n - 1) % n), c = outward(i);
        const glm::vec2 mid = glm::normalize(a + c);
        out[i] = outline[i] + mid * (by / glm::dot(mid, c));
    }
    return out;
}

// The marker's arrow, drawn in the XY plane, pointing down; its front
// (+Z) in green framed by a white border behind it, so it reads on sand and
// on sea alike. The border's tip is at (0, lift, 0).
void MarkerArrow(MeshBuilder& b, float lift) {
    constexpr float kBorder = 0.08f, kThick = 0.18f, kBehind = 0.03f;
    const std::vector<glm::vec2> head = {{0.f, 0.f}, {0.52f, 0.54f}, {-0.52f, 0.54f}};
    const std::vector<glm::vec2> shaft = {
        {-0.2f, 0.44f}, {0.2f, 0.44f}, {0.2f, 1.05f}, {-0.2f, 1.05f}};
    // How far the border's tip reaches below the green one.
    const float below = kBorder / std::sin(std::atan2(0.52f, 0.54f));
    // Plate outlines lie in its XZ plane and it grows along +Y: turned so
    // the outline's second axis is up and the thickness runs along -Z, its
    // front face at `front`.
    auto plate = [&](const std::vector<glm::vec2>& outline, float front, const Color& face,
                     const Color& edge) {
        const glm::mat4 m = At({0.f, lift + below, front}, {-90.f, 0.f, 0.f});
        Plate(b, m, outline, kThick, Shade(face, 0.8f), face, edge);
    };
    // The border lies just behind the green, so it frames it all round
    // from any angle the camera sees it at.
    const float front = kThick * 0.5f;
    plate(head, front, pal::kBuildGreen, pal::kBuildPale);
    plate(shaft, front, pal::kBuildGreen, pal::kBuildPale);
    plate(Grown(head, kBorder), front - kBehind, pal::kWhite, pal::kWhite);
    plate(Grown(shaft, kBorder), front - kBehind, pal::kWhite, pal::kWhite);
}

// How far through its bob (0 at rest, 1 at the top) a frame of the marker is.
float BobPhase(int frame) {
    const float t = static_cast<float>(frame) / static_cast<float>(kMarkerBobFrames);
    return 0.5f - 0.5f * std::cos(t * 2.f * kPi);
}

std::string BobName(const char* base, int frame) {
    return frame == 0 ? std::string(base) : std::string(base) + "/bob/" + std::to_string(frame);
}

}  // namespace

engine::Mesh BuildTip(int frame) {
    MeshBuilder b(BobName("Art/BuildTip", frame));
    MarkerArrow(b, kMarkerBob * BobPhase(frame));
    return b.Build();
}

engine::Mesh BuildSpot(int frame) {
    MeshBuilder b(BobName("Art/BuildSpot", frame));
    // A flat target on the ground under the arrow: a white edge, a green
    // ring and a pale middle; it swells a little as the arrow comes down.
    const float s = 1.f + 0.1f * (1.f - BobPhase(frame));
    constexpr float kHeight = 0.035f;
    Lathe(b, glm::mat4(1.f),
          {Ring(0.f, 0.2f * s, pal::kWhite), Ring(0.f, 0.52f * s, pal::kWhite),
           Ring(kHeight, 0.52f * s, pal::kWhite), Ring(kHeight, 0.45f * s, pal::kBuildGreen),
           Ring(kHeight, 0.28f * s, pal::kBuildPale, pal::kBuildPale)},
          16);
    return b.Build();
}

}  // namespace island::art
