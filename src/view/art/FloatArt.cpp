#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

// Floats ride on the sea with their origin at the water line, about a third
// of their height under it. They are modelled large (about 2.4 units across)
// because the pool shows them at 0.4 scale: about one unit on screen, as big
// as the worker who tows them.
namespace island::art {
namespace {

namespace pal = palette;

// A log along Z centred on (x, y, z): bark sides, sawn ends.
void Log(MeshBuilder& b, const glm::vec3& centre, float length, float radius, float yaw,
         std::uint32_t seed, int sides = 7) {
    ArtRandom rng(seed);
    const glm::vec3 d(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw)));
    const Color bark = Vary(pal::kBark, rng, 0.06f);
    RodBetween(b, centre - d * (length * 0.5f), centre + d * (length * 0.5f), radius, sides, bark,
               pal::kWoodCut);
}

// A rope lashing across a raft at z: a thin band over the logs.
void Lashing(MeshBuilder& b, float z, float width, float y) {
    Box(b, At({0.f, y, z}), {width, 0.08f, 0.12f}, pal::kRope);
}

// Planks side by side along X, the raft the rocks and sacks ride on.
void Raft(MeshBuilder& b, float width, float length, int planks, ArtRandom& rng) {
    const float pitch = width / static_cast<float>(planks);
    for (int i = 0; i < planks; ++i) {
        const float x = -width * 0.5f + pitch * (static_cast<float>(i) + 0.5f);
        const Color c = Vary(i % 2 ? pal::kWood : pal::kWoodLight, rng, 0.05f);
        Box(b, At({x, 0.f, rng.Signed(0.06f)}), {pitch * 0.92f, 0.22f, length}, Shade(c, 0.8f), c);
    }
    Box(b, At({0.f, 0.13f, length * 0.32f}), {width + 0.1f, 0.06f, 0.16f}, pal::kWoodDark);
    Box(b, At({0.f, 0.13f, -length * 0.32f}), {width + 0.1f, 0.06f, 0.16f}, pal::kWoodDark);
}

}  // namespace

engine::Mesh WoodFloat(int look) {
    const char* names[kWoodFloatLooks] = {"Art/Float_Wood0", "Art/Float_Wood1", "Art/Float_Wood2",
                                          "Art/Float_Wood3", "Art/Float_Wood4", "Art/Float_Wood5"};
    look = ((look % kWoodFloatLooks) + kWoodFloatLooks) % kWoodFloatLooks;
    MeshBuilder b(names[look]);
    ArtRandom rng(200u + static_cast<std::uint32_t>(look));
    switch (look) {
        case 0:  // a raft of three logs lashed together
            for (int i = 0; i < 3; ++i)
                Log(b, {-0.62f + 0.62f * static_cast<float>(i), 0.02f, rng.Signed(0.12f)},
                    rng.Range(2.0f, 2.3f), 0.3f, rng.Signed(3.f), 210u + static_cast<unsigned>(i));
            Lashing(b, 0.6f, 1.95f, 0.3f);
            Lashing(b, -0.6f, 1.95f, 0.3f);
            break;
        case 1:  // a tied bundle: two logs below, one on top
            Log(b, {-0.3f, 0.f, 0.f}, 2.2f, 0.3f, 2.f, 220);
            Log(b, {0.3f, 0.f, 0.05f}, 2.0f, 0.3f, -3.f, 221);
            Log(b, {0.f, 0.46f, -0.05f}, 2.1f, 0.27f, 1.f, 222);
            for (float z : {-0.55f, 0.55f})
                Lathe(b, At({0.f, 0.16f, z}, {90.f, 0.f, 0.f}),
                      {Ring(-0.06f, 0.62f, pal::kRope), Ring(0.06f, 0.62f, pal::kRope)}, 6,
                      {.phase = 0.5f});
            break;
        case 2:  // one big log with a broken branch and a few leaves
            Log(b, {0.f, 0.05f, 0.f}, 2.4f, 0.42f, 0.f, 230, 8);
            RodBetween(b, {0.2f, 0.3f, 0.3f}, {0.75f, 0.7f, 0.62f}, 0.1f, 5, pal::kBark,
                       pal::kWoodCut);
            Leaf(b, {0.7f, 0.66f, 0.6f}, {1.1f, 0.75f, 0.95f}, {1.f, 0.f, -1.f}, {0, 1, 0}, 0.3f,
                 0.05f, pal::kLeaf, pal::kLeafDark);
            Leaf(b, {0.7f, 0.66f, 0.6f}, {1.15f, 0.8f, 0.4f}, {0.f, 0.f, 1.f}, {0, 1, 0}, 0.28f,
                 0.05f, pal::kLeafLight, pal::kLeafDark);
            break;
        case 3:  // a wooden crate with darker bands
            Box(b, At({0.f, 0.25f, 0.f}, {0.f, 12.f, 0.f}), {1.3f, 1.2f, 1.3f}, pal::kWoodLight,
                Shade(pal::kWoodLight, 1.05f));
            for (float y : {-0.1f, 0.6f})
                Box(b, At({0.f, y, 0.f}, {0.f, 12.f, 0.f}), {1.36f, 0.16f, 1.36f}, pal::kWood);
            Box(b, At({0.f, 0.86f, 0.f}, {0.f, 57.f, 0.f}), {1.5f, 0.05f, 0.16f}, pal::kWood);
            break;
        case 4:  // a barrel on its side, hooped
        {
            const Color w = pal::kWood, hoop = pal::kStoneDark;
            Lathe(b, At({0.f, 0.15f, 0.f}, {90.f, 0.f, 0.f}),
                  {Ring(-0.85f, 0.48f, w, pal::kWoodLight), Ring(-0.7f, 0.53f, hoop),
                   Ring(-0.55f, 0.56f, w), Ring(0.55f, 0.56f, hoop), Ring(0.7f, 0.53f, w),
                   Ring(0.85f, 0.48f, w, pal::kWoodLight)},
                  8, {.phase = 0.5f, .vary = 0.04f, .seed = 240});
            break;
        }
        default:  // a pile of planks crossing each other
            for (int i = 0; i < 3; ++i) {
                const Color c = Vary(pal::kWoodLight, rng, 0.06f);
                Box(b,
                    At({rng.Signed(0.1f), 0.05f + 0.2f * static_cast<float>(i), 0.f},
                       {0.f, -25.f + 30.f * static_cast<float>(i), 0.f}),
                    {0.5f, 0.2f, 2.2f}, Shade(c, 0.8f), c);
            }
            Log(b, {0.f, 0.f, 0.f}, 1.9f, 0.22f, 90.f, 250, 6);
            break;
    }
    // Centred, so it bobs and turns about its middle.
    engine::Mesh m = b.Build();
    CentreOnOrigin(m);
    return m;
}

engine::Mesh StoneFloat() {
    MeshBuilder b("Art/Float_Stone0");
    ArtRandom rng(300);
    Raft(b, 2.0f, 2.1f, 5, rng);
    Lump(b, At({-0.1f, 0.1f, 0.f}), {0.62f, 0.5f, 0.56f}, 7, 3, 0.16f, 301, pal::kStone);
    Lump(b, At({0.58f, 0.1f, 0.45f}, {0.f, 30.f, 0.f}), {0.36f, 0.3f, 0.32f}, 6, 3, 0.18f, 302,
         pal::kStoneLight);
    Lump(b, At({0.5f, 0.1f, -0.55f}, {0.f, 70.f, 0.f}), {0.3f, 0.24f, 0.28f}, 6, 3, 0.18f, 303,
         pal::kStoneDark);
    return b.Build();
}

engine::Mesh SandFloat() {
    MeshBuilder b("Art/Float_Sand0");
    ArtRandom rng(400);
    Raft(b, 2.0f, 2.1f, 5, rng);
    // Burlap sacks, tied at the neck.
    struct Sack {
        glm::vec3 at;
        float yaw, size;
    };
    const Sack sacks[] = {{{-0.45f, 0.1f, 0.3f}, 10.f, 1.f},
                          {{0.5f, 0.1f, 0.35f}, -20.f, 0.9f},
                          {{0.05f, 0.1f, -0.5f}, 40.f, 0.95f}};
    std::uint32_t seed = 401;
    for (const Sack& s : sacks) {
        const glm::mat4 m = At(s.at, {0.f, s.yaw, 0.f}, glm::vec3(s.size));
        Lump(b, m, {0.42f, 0.36f, 0.36f}, 7, 3, 0.08f, seed++, pal::kBurlap, 0.04f);
        const glm::vec3 neck = glm::vec3(m * glm::vec4(0.f, 0.62f, 0.f, 1.f));
        Lathe(b, At(neck, {0.f, s.yaw, 0.f}, glm::vec3(s.size)),
              {Ring(0.f, 0.1f, pal::kRope), Ring(0.07f, 0.1f, pal::kBurlap),
               Ring(0.2f, 0.16f, Shade(pal::kBurlap, 0.9f), pal::kSandLight)},
              6);
    }
    return b.Build();
}

engine::Mesh DiamondBox() {
    MeshBuilder b("Art/Float_DiamondBox");
    // A treasure chest with gold bands and a big gem on its lid.
    constexpr float kW = 1.6f, kD = 1.1f, kBottom = -0.32f, kTop = 0.42f;
    const float h = kTop - kBottom;
    Box(b, At({0.f, kBottom + h * 0.5f, 0.f}), {kW, h, kD}, pal::kWood, pal::kWoodLight);
    // The rounded lid: a half-sunk prism along X.
    Lathe(b, At({-kW * 0.5f, kTop, 0.f}, {0.f, 0.f, -90.f}),
          {Ring(0.f, kD * 0.5f, pal::kRed, pal::kWood), Ring(kW, kD * 0.5f, pal::kRed, pal::kWood)},
          8, {.phase = 0.5f});
    for (float x : {-0.52f, 0.52f}) {
        Box(b, At({x, kBottom + h * 0.5f, 0.f}), {0.14f, h + 0.02f, kD + 0.04f}, pal::kGoldDark,
            pal::kGold);
        Lathe(
            b, At({x - 0.07f, kTop, 0.f}, {0.f, 0.f, -90.f}),
            {Ring(0.f, kD * 0.5f + 0.03f, pal::kGold), Ring(0.14f, kD * 0.5f + 0.03f, pal::kGold)},
            8, {.phase = 0.5f});
    }
    Box(b, At({0.f, kTop - 0.05f, kD * 0.5f + 0.03f}), {0.24f, 0.3f, 0.06f}, pal::kGold);
    // The gem: pavilion below, crown above, table on top.
    const glm::mat4 gem = At({0.f, kTop + kD * 0.5f - 0.08f, 0.f}, {0.f, 15.f, 0.f});
    Lathe(b, gem,
          {Ring(0.f, 0.f, pal::kGemDeep), Ring(0.34f, 0.36f, pal::kGem),
           Ring(0.5f, 0.24f, pal::kGem, pal::kWhite)},
          6);
    return b.Build();
}

}  // namespace island::art
