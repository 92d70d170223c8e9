/*
 * Builds the meshes of three trees, each standing with its foot at the origin on y = 0. Each
 * builder opens a MeshBuilder, lays a ground shadow, adds the trunk and then the crown, and
 * returns the built mesh. The functions share no state, and their random seeds are fixed numbers,
 * so reordering random draws or seeded parts changes a tree's look.
 */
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

// Unit vector in the ground plane for an angle in radians: 0 points to +X, a quarter turn to +Z.
glm::vec3 Dir(float azimuth) {
    return {std::cos(azimuth), 0.f, std::sin(azimuth)};
}

}  // namespace

engine::Mesh PalmTree() {
    MeshBuilder b("Art/PalmTree");
    ArtRandom rng(21);
    GroundShadow(b, {0.3f, 0.f, 0.f}, {0.8f, 0.65f});
    // A trunk of stacked, slightly flared rings that bends towards +X.
    constexpr int kRings = 7;
    constexpr float kRingLength = 0.36f;
    glm::vec3 p(0.f);
    float tilt = 0.f;  // the foot stands straight on the ground
    for (int i = 0; i < kRings; ++i) {
        const glm::vec3 dir(std::sin(tilt), std::cos(tilt), 0.f);
        const glm::vec3 next = p + dir * kRingLength;
        const float t = static_cast<float>(i) / kRings;
        // The foot radius shrinks from 0.14 to about 0.093 at the last ring. Each ring narrows to
        // 78% at its top, so the next one starts wider (0.132 over 0.109 at the first joint) and
        // leaves a visible step.
        const float r0 = 0.14f - 0.055f * t, r1 = r0 * 0.78f;
        const Color bark = i % 2 ? pal::kPalmBark : Shade(pal::kPalmBark, 0.88f);
        Lathe(b, Along(p, next),
              {Ring(0.f, r0, bark, Shade(bark, 0.8f)), Ring(kRingLength, r1, bark)}, 5,
              {.phase = 0.3f * static_cast<float>(i)});
        p = next - dir * 0.02f;  // rings overlap a little, so no gap shows on the bend
        // Radians, added after the ring is placed: the first ring is upright and the seventh leans
        // 0.3, about 17 degrees.
        tilt += 0.05f;
    }
    // The overlap step has pulled p back 0.02 below the last ring's top, so the crown sits just
    // above the trunk.
    const glm::vec3 crown = p + glm::vec3(0.f, 0.04f, 0.f);
    // Fronds: each rises a little from the crown, then droops to its tip.
    constexpr int kFronds = 7;
    for (int f = 0; f < kFronds; ++f) {
        // The random part stays below a third of a slot, so neighbouring fronds keep 0.7 to 1.3
        // slots apart, about 36 to 67 degrees, and never swap places.
        const float a =
            glm::two_pi<float>() * (static_cast<float>(f) + rng.Range(0.f, 0.3f)) / kFronds;
        const glm::vec3 d = Dir(a);
        const glm::vec3 side(-d.z, 0.f, d.x);
        const float reach = rng.Range(1.0f, 1.2f);
        const glm::vec3 mid = crown + d * (reach * 0.48f) + glm::vec3(0.f, 0.14f, 0.f);
        const glm::vec3 tip = crown + d * reach + glm::vec3(0.f, -rng.Range(0.3f, 0.45f), 0.f);
        const Color upper = Vary(f % 2 ? pal::kPalmLeaf : pal::kLeaf, rng, 0.05f);
        Leaf(b, crown, mid, side, {0, 1, 0}, 0.30f, 0.05f, upper, Shade(upper, 0.75f));
        // The outer half starts 0.06 back inside the inner one, so the frond does not open at its
        // bend.
        Leaf(b, mid - d * 0.06f, tip, side, {0, 1, 0}, 0.28f, 0.05f, Shade(upper, 0.92f),
             Shade(upper, 0.7f));
    }
    // Coconuts under the crown.
    for (int c = 0; c < 3; ++c) {
        // Steps of 2.1 radians are close to a third of a turn, which spreads the three evenly.
        const glm::vec3 at =
            crown + Dir(0.6f + 2.1f * static_cast<float>(c)) * 0.11f - glm::vec3(0.f, 0.1f, 0.f);
        Lump(b, At(at), glm::vec3(0.075f), 5, 3, 0.1f, 30u + static_cast<std::uint32_t>(c),
             pal::kWoodDark, 0.06f, false);
    }
    return b.Build();
}

engine::Mesh RoundTree() {
    MeshBuilder b("Art/Tree");
    GroundShadow(b, glm::vec3(0.f), {0.62f, 0.6f});
    // The trunk ends at 0.95, inside the main clump, which reaches down to about 0.7.
    Lathe(b, glm::mat4(1.f),
          {Ring(0.f, 0.15f, pal::kBark, Shade(pal::kBark, 0.7f)), Ring(0.16f, 0.11f, pal::kBark),
           Ring(0.95f, 0.085f, pal::kBark)},
          6);
    // A crown of overlapping round clumps, light on top, darker below.
    struct Clump {
        glm::vec3 at, radii;
        Color color;
    };
    const Clump clumps[] = {
        {{0.f, 1.22f, 0.f}, {0.62f, 0.52f, 0.6f}, pal::kLeaf},
        {{0.38f, 1.02f, 0.18f}, {0.4f, 0.36f, 0.4f}, pal::kLeafDark},
        {{-0.34f, 1.06f, -0.22f}, {0.42f, 0.38f, 0.42f}, pal::kLeafDark},
        {{0.04f, 1.6f, -0.06f}, {0.38f, 0.32f, 0.36f}, pal::kLeafLight},
    };
    // Runs on through clumps (40 to 43) and fruits (44 to 46), so adding a clump reshapes every
    // fruit.
    std::uint32_t seed = 40;
    for (const Clump& c : clumps)
        Lump(b, At(c.at), c.radii, 7, 4, 0.12f, seed++, c.color, 0.06f, false);
    // A few ripe fruits peeking out.
    const glm::vec3 fruit[] = {{0.5f, 1.12f, 0.42f}, {-0.52f, 1.2f, 0.22f}, {0.2f, 0.9f, -0.5f}};
    for (const glm::vec3& f : fruit)
        Lump(b, At(f), glm::vec3(0.07f), 5, 2, 0.05f, seed++, pal::kRed, 0.04f, false);
    return b.Build();
}

engine::Mesh PineTree() {
    MeshBuilder b("Art/PineTree");
    GroundShadow(b, glm::vec3(0.f), {0.6f, 0.6f});

    Rod(b, glm::mat4(1.f), 0.09f, 0.6f, 6, pal::kBark, Shade(pal::kBark, 0.7f));
    // Three tiers, each a cone with a turned-down rim.
    struct Tier {
        float y, radius, height;
    };
    // Each tier starts below the tip of the one beneath: the first ends at 0.42 + 0.85 = 1.27, the
    // second begins at 0.92.
    const Tier tiers[] = {{0.42f, 0.66f, 0.85f}, {0.92f, 0.52f, 0.75f}, {1.38f, 0.37f, 0.72f}};
    std::uint32_t seed = 50;
    float phase = 0.f;
    for (const Tier& t : tiers) {
        // Reads the seed before the Lathe call advances it: 50 and 52 give the lighter green, 51
        // the plain one.
        const Color c = seed % 2 ? pal::kPine : Shade(pal::kPine, 1.08f);
        Lathe(b, glm::mat4(1.f),
              {Ring(t.y, t.radius * 0.82f, pal::kPineDark, pal::kPineDark),
               Ring(t.y + 0.1f, t.radius, c), Ring(t.y + t.height, 0.f, c)},
              8, {.phase = phase, .jitter = 0.08f, .vary = 0.05f, .seed = seed++});
        phase += 0.5f;
    }
    return b.Build();
}

}  // namespace island::art
