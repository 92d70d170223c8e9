#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

// Reef fish, nose towards +Z, centred on their origin. The body is a
// flattened lathe along Z whose rings paint the vertical bands each kind is
// known by; fins are thin plates in the fish's own plane.
namespace island::art {
namespace {

namespace pal = palette;

constexpr Color kFishDark{0.30f, 0.25f, 0.25f, 1.f};

// Below this many pixels across (its box's diagonal), a fish is drawn as its
// stand-in.
constexpr float kFishFarPixels = 120.f;

struct Band {
    float z;       // along the body, tail end negative
    float radius;  // half the body's height there
    Color color;   // of the band from here to the next ring
};

struct Body {
    float width;  // side-to-side thickness as a fraction of the height
    std::vector<Band> bands;
};

// Carries the lathe's +Y along +Z, its x (the width) across and its z (the
// height) up and down.
glm::mat4 BodyFrame(float width) {
    const glm::mat4 turn = glm::rotate(glm::mat4(1.f), glm::radians(90.f), glm::vec3(1, 0, 0));
    return turn * glm::scale(glm::mat4(1.f), glm::vec3(width, 1.f, 1.f));
}

void Trunk(MeshBuilder& b, const Body& body) {
    std::vector<Ring> rings;
    for (const Band& band : body.bands)
        rings.emplace_back(band.z, band.radius, band.color);
    Lathe(b, BodyFrame(body.width), rings, 6, {.phase = 0.5f});
}

// The fish as drawn near, or as its stand-in for when it is small on
// screen: the same body, colours and outline, but fins without their thin
// edges and flat eyes, which at that size cover a pixel or two and cost a
// software rasteriser a triangle each. Seen along its fins' plane (from
// straight above, swimming towards the eye) a fish is drawn whole: there
// the fins are their edges.
enum class Detail { Full, Far };

// A fin in the fish's vertical plane from an outline of (z, y) points.
void Fin(MeshBuilder& b, Detail detail, std::initializer_list<glm::vec2> zy, float thickness,
         const Color& c) {
    glm::mat4 m(1.f);
    m[0] = glm::vec4(0, 0, 1, 0);  // outline x -> z
    m[1] = glm::vec4(1, 0, 0, 0);  // thickness -> x
    m[2] = glm::vec4(0, 1, 0, 0);  // outline y -> y
    m[3] = glm::vec4(-thickness * 0.5f, 0, 0, 1);
    const std::span<const glm::vec2> outline(zy.begin(), zy.size());
    if (detail == Detail::Full) {
        Plate(b, m, outline, thickness, c, c, Shade(c, 0.85f));
        return;
    }
    // Its two faces where the plate has them.
    std::vector<glm::vec3> low, high;
    glm::vec2 centre(0.f);
    for (const glm::vec2& p : outline) {
        low.emplace_back(p.x, 0.f, p.y);
        high.emplace_back(p.x, thickness, p.y);
        centre += p / static_cast<float>(outline.size());
    }
    const glm::vec3 inside(centre.x, thickness * 0.5f, centre.y);
    Face(b, m, low, inside, c);
    Face(b, m, high, inside, c);
}

// Eyes on both flanks at height y and length z, where the body is `halfWidth`
// wide to the side: small boxes, or far off a flat patch each.
void Eyes(MeshBuilder& b, Detail detail, float z, float y, float halfWidth, float size,
          const Color& c) {
    constexpr float depth = 0.03f;
    for (int s = -1; s <= 1; s += 2) {
        const float side = static_cast<float>(s);
        if (detail == Detail::Full) {
            Box(b, At({side * halfWidth, y, z}), {depth, size, size}, c);
            continue;
        }
        // The box's outer face, reaching up by its depth for the top face
        // the camera sees from above.
        const float x = side * (halfWidth + depth * 0.5f), h = size * 0.5f, top = y + h + depth;
        Face(b, glm::mat4(1.f),
             {{x, y - h, z - h}, {x, y - h, z + h}, {x, top, z + h}, {x, top, z - h}}, {0.f, y, z},
             c);
    }
}

// Half the body's width at the flat flank of a ring of `radius`.
float Flank(const Body& body, float radius) {
    return radius * body.width * 0.866f;
}

engine::Mesh FishModel(FishKind kind, Detail d) {
    switch (kind) {
        case FishKind::ChaetodonCollare: {
            // Collared butterflyfish: dusky disc, white collar, red tail band.
            MeshBuilder b("Art/Fish_chaetodon_collare");
            const Body body{0.3f,
                            {{-0.21f, 0.045f, pal::kRed},
                             {-0.15f, 0.11f, kFishDark},
                             {-0.02f, 0.17f, kFishDark},
                             {0.07f, 0.155f, pal::kWhite},
                             {0.12f, 0.12f, kFishDark},
                             {0.18f, 0.06f, pal::kWhite},
                             {0.22f, 0.f, pal::kWhite}}};
            Trunk(b, body);
            Fin(b, d, {{-0.19f, 0.02f}, {-0.3f, 0.1f}, {-0.3f, -0.1f}, {-0.19f, -0.02f}}, 0.02f,
                pal::kYellow);
            Fin(b, d, {{0.06f, 0.14f}, {-0.06f, 0.22f}, {-0.18f, 0.12f}, {-0.1f, 0.08f}}, 0.02f,
                Shade(kFishDark, 0.9f));
            Fin(b, d, {{0.02f, -0.14f}, {-0.1f, -0.08f}, {-0.18f, -0.12f}, {-0.07f, -0.2f}}, 0.02f,
                Shade(kFishDark, 0.9f));
            Eyes(b, d, 0.13f, 0.03f, Flank(body, 0.12f), 0.045f, pal::kEye);
            return b.Build();
        }
        case FishKind::Longnose: {
            // Longnose butterflyfish: bright yellow, black cap, long snout.
            MeshBuilder b("Art/Fish_longnose");
            const Body body{0.3f,
                            {{-0.2f, 0.04f, pal::kYellow},
                             {-0.14f, 0.11f, pal::kYellow},
                             {0.0f, 0.15f, pal::kYellow},
                             {0.09f, 0.125f, pal::kBlack},
                             {0.16f, 0.05f, pal::kBlack},
                             {0.18f, 0.f, pal::kBlack}}};
            Trunk(b, body);
            Spike(b, {0.f, 0.f, 0.16f}, {0.f, -0.01f, 0.33f}, 0.022f, 4, kFishDark);
            Fin(b, d, {{-0.18f, 0.02f}, {-0.29f, 0.09f}, {-0.29f, -0.09f}, {-0.18f, -0.02f}}, 0.02f,
                pal::kYellow);
            Fin(b, d, {{0.05f, 0.12f}, {-0.06f, 0.2f}, {-0.19f, 0.1f}, {-0.1f, 0.06f}}, 0.02f,
                pal::kGoldDark);
            Fin(b, d, {{0.f, -0.12f}, {-0.1f, -0.06f}, {-0.19f, -0.1f}, {-0.08f, -0.18f}}, 0.02f,
                pal::kGoldDark);
            Eyes(b, d, 0.11f, 0.02f, Flank(body, 0.1f), 0.04f, pal::kWhite);
            return b.Build();
        }
        case FishKind::ZanclusCornutus: {
            // Moorish idol: broad black and white bands, a yellow saddle and
            // a long trailing banner on its back.
            MeshBuilder b("Art/Fish_zanclus_cornutus");
            const Body body{0.26f,
                            {{-0.18f, 0.035f, pal::kBlack},
                             {-0.13f, 0.11f, pal::kWhite},
                             {-0.06f, 0.18f, pal::kBlack},
                             {0.02f, 0.19f, pal::kYellow},
                             {0.08f, 0.15f, pal::kWhite},
                             {0.13f, 0.09f, pal::kBlack},
                             {0.17f, 0.035f, pal::kOrange},
                             {0.2f, 0.f, pal::kOrange}}};
            Trunk(b, body);
            Fin(b, d, {{-0.16f, 0.02f}, {-0.26f, 0.09f}, {-0.26f, -0.09f}, {-0.16f, -0.02f}}, 0.02f,
                pal::kBlack);
            Fin(b, d, {{0.04f, 0.16f}, {-0.05f, 0.3f}, {-0.12f, 0.24f}, {-0.08f, 0.14f}}, 0.02f,
                pal::kWhite);
            Fin(b, d, {{-0.03f, 0.28f}, {-0.3f, 0.52f}, {-0.32f, 0.5f}, {-0.07f, 0.25f}}, 0.015f,
                pal::kCream);
            Fin(b, d, {{0.02f, -0.16f}, {-0.08f, -0.12f}, {-0.13f, -0.2f}, {-0.06f, -0.3f}}, 0.02f,
                pal::kBlack);
            Eyes(b, d, 0.12f, 0.03f, Flank(body, 0.11f), 0.04f, pal::kEye);
            return b.Build();
        }
        case FishKind::Zebrasoma:
            break;
    }
    // Yellow tang: an oval of sunshine with tall fins and a pale tail spine.
    MeshBuilder b("Art/Fish_zebrasoma");
    const Color yellow = pal::kYellow, deep = Shade(pal::kYellow, 0.9f);
    const Body body{0.28f,
                    {{-0.24f, 0.05f, deep},
                     {-0.17f, 0.12f, yellow},
                     {-0.02f, 0.19f, yellow},
                     {0.1f, 0.17f, yellow},
                     {0.18f, 0.1f, yellow},
                     {0.24f, 0.035f, deep},
                     {0.26f, 0.f, deep}}};
    Trunk(b, body);
    Fin(b, d, {{-0.22f, 0.03f}, {-0.35f, 0.13f}, {-0.35f, -0.13f}, {-0.22f, -0.03f}}, 0.02f, deep);
    Fin(b, d, {{0.1f, 0.16f}, {0.f, 0.3f}, {-0.17f, 0.18f}, {-0.14f, 0.1f}}, 0.02f, yellow);
    Fin(b, d, {{0.06f, -0.16f}, {-0.14f, -0.1f}, {-0.17f, -0.16f}, {-0.02f, -0.28f}}, 0.02f,
        yellow);
    Box(b, At({0.f, 0.f, -0.2f}), {0.1f, 0.02f, 0.05f}, pal::kWhite);
    Eyes(b, d, 0.15f, 0.04f, Flank(body, 0.15f), 0.045f, pal::kEye);
    return b.Build();
}

}  // namespace

engine::Mesh Fish(FishKind kind) {
    engine::Mesh mesh = FishModel(kind, Detail::Full);
    engine::Mesh far = FishModel(kind, Detail::Far);
    far.name = mesh.name + "/far";
    mesh.lowDetail = std::make_shared<const engine::Mesh>(std::move(far));
    mesh.lowDetailPixels = kFishFarPixels;
    mesh.lowDetailSide = {1.f, 0.f, 0.f};  // across the fins' plane
    return mesh;
}

}  // namespace island::art
