#include <cmath>
#include <string>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

#include "view/art/ArtModels.h"
#include "view/art/ArtPalette.h"
#include "view/art/ArtShapes.h"

// A survivor: big head, short limbs, readable from the game's high camera.
// Built as a little skeleton (pelvis, torso, head, arms, legs) whose joints a
// pose bends, so every pose is the same person.
namespace island::art {
namespace {

namespace pal = palette;

constexpr float kHip = 0.325f;  // hip joint height standing; the soles touch y = 0

struct Look {
    const char* name;
    Color shirt, shorts, skin, hair, shoes;
    bool hat;
};

const Look kLooks[kWorkerModels] = {
    {"Art/Worker0", pal::kRed, pal::kBlue, pal::kSkinTan, pal::kHairDark, pal::kWoodDark, true},
    {"Art/Worker1", pal::kTeal, pal::kKhaki, pal::kSkin, pal::kHairAuburn, pal::kNavy, false},
};

// Joint angles in degrees. Forward swings move a limb towards the face.
struct Pose {
    float hip[2] = {0.f, 0.f};       // legs forward (left, right)
    float knee[2] = {0.f, 0.f};      // shins bent back
    float shoulder[2] = {0.f, 0.f};  // arms forward
    float spread[2] = {6.f, 6.f};    // arms out to the side
    float elbow[2] = {8.f, 8.f};     // forearms bent forward
    float lean = 0.f;                // torso forward
    float nod = 0.f;                 // head down
    glm::mat4 root{1.f};             // where the standing figure is carried
};

glm::mat4 Rx(float degrees) {
    return glm::rotate(glm::mat4(1.f), glm::radians(degrees), glm::vec3(1, 0, 0));
}
glm::mat4 Rz(float degrees) {
    return glm::rotate(glm::mat4(1.f), glm::radians(degrees), glm::vec3(0, 0, 1));
}
glm::mat4 T(float x, float y, float z) {
    return glm::translate(glm::mat4(1.f), glm::vec3(x, y, z));
}

// A limb hangs along -Y from its joint; forward is a turn of -Y towards +Z.
glm::mat4 Swing(float forwardDegrees) {
    return Rx(-forwardDegrees);
}

// `lying`: a sleeper's hat comes off and the ponytail goes, so nothing
// pokes through the ground under the head.
void Head(MeshBuilder& b, const glm::mat4& head, const Look& look, bool lying) {
    Lathe(b, head,
          {Ring(0.f, 0.07f, look.skin, look.skin), Ring(0.04f, 0.115f, look.skin),
           Ring(0.16f, 0.125f, look.skin), Ring(0.24f, 0.095f, look.skin),
           Ring(0.265f, 0.f, look.skin)},
          8, {.phase = 0.5f});
    for (int s = -1; s <= 1; s += 2)
        Box(b, head * T(static_cast<float>(s) * 0.045f, 0.135f, 0.112f), {0.028f, 0.04f, 0.02f},
            pal::kEye);
    if (look.hat && !lying) {
        // A straw hat with a red band; a little hair shows at the back.
        Lathe(b, head,
              {Ring(0.17f, 0.205f, pal::kStraw, pal::kStrawDark), Ring(0.19f, 0.195f, pal::kStraw)},
              8, {.phase = 0.5f});
        Lathe(b, head,
              {Ring(0.185f, 0.128f, pal::kRed, pal::kRed), Ring(0.215f, 0.122f, pal::kStraw),
               Ring(0.3f, 0.095f, pal::kStraw, pal::kStrawDark)},
              8, {.phase = 0.5f});
        Box(b, head * T(0.f, 0.12f, -0.1f), {0.18f, 0.09f, 0.05f}, look.hair);
    } else if (look.hat) {
        Lathe(b, head,
              {Ring(0.2f, 0.13f, look.hair, look.hair), Ring(0.24f, 0.115f, look.hair),
               Ring(0.282f, 0.f, look.hair)},
              8, {.phase = 0.5f});
    } else {
        // Hair over the crown and down the back, a ponytail and a flower.
        Lathe(b, head,
              {Ring(0.155f, 0.133f, look.hair, look.hair), Ring(0.225f, 0.122f, look.hair),
               Ring(0.27f, 0.075f, look.hair), Ring(0.29f, 0.f, look.hair)},
              8, {.phase = 0.5f});
        Box(b, head * T(0.f, 0.1f, -0.095f), {0.22f, 0.17f, 0.07f}, look.hair);
        if (!lying) {
            Lump(b, head * T(0.f, 0.17f, -0.16f), glm::vec3(0.058f), 6, 3, 0.05f, 501, look.hair,
                 0.03f, false);
            Lump(b, head * T(0.f, 0.09f, -0.2f), glm::vec3(0.045f), 5, 2, 0.05f, 502, look.hair,
                 0.03f, false);
        }
        Lump(b, head * T(0.11f, 0.2f, 0.04f), glm::vec3(0.035f), 5, 2, 0.f, 503, pal::kRed, 0.f,
             false);
    }
}

void Arm(MeshBuilder& b, const glm::mat4& torso, int side, const Pose& p, const Look& look) {
    const int i = side < 0 ? 0 : 1;
    const float s = static_cast<float>(side);
    const glm::mat4 shoulder =
        torso * T(s * 0.165f, 0.245f, 0.f) * Rz(s * p.spread[i]) * Swing(p.shoulder[i]);
    Box(b, shoulder * T(0.f, -0.06f, 0.f), {0.08f, 0.15f, 0.08f}, look.shirt);
    const glm::mat4 elbow = shoulder * T(0.f, -0.14f, 0.f) * Swing(p.elbow[i]);
    Box(b, elbow * T(0.f, -0.055f, 0.f), {0.058f, 0.12f, 0.058f}, look.skin);
    Box(b, elbow * T(0.f, -0.13f, 0.005f), {0.07f, 0.06f, 0.07f}, look.skin);
}

void Leg(MeshBuilder& b, const glm::mat4& pelvis, int side, const Pose& p, const Look& look) {
    const int i = side < 0 ? 0 : 1;
    const float s = static_cast<float>(side);
    const glm::mat4 hip = pelvis * T(s * 0.058f, -0.02f, 0.f) * Swing(p.hip[i]);
    Box(b, hip * T(0.f, -0.065f, 0.f), {0.088f, 0.14f, 0.092f}, look.shorts);
    const glm::mat4 knee = hip * T(0.f, -0.14f, 0.f) * Rx(p.knee[i]);
    Box(b, knee * T(0.f, -0.065f, 0.f), {0.068f, 0.14f, 0.072f}, look.skin);
    Box(b, knee * T(0.f, -0.145f, 0.025f), {0.078f, 0.04f, 0.125f}, look.shoes, look.shoes);
}

void Figure(MeshBuilder& b, const Look& look, const Pose& p, bool lying) {
    const glm::mat4 pelvis = p.root * T(0.f, kHip, 0.f);
    Block(b, pelvis * T(0.f, -0.05f, 0.f), {0.1f, 0.07f}, {0.11f, 0.075f}, 0.11f, look.shorts);
    const glm::mat4 torso = pelvis * Rx(p.lean);
    Block(b, torso * T(0.f, 0.04f, 0.f), {0.105f, 0.072f}, {0.135f, 0.082f}, 0.26f, look.shirt,
          Shade(look.shirt, 1.08f));
    Box(b, torso * T(0.f, 0.3f, 0.f), {0.06f, 0.06f, 0.06f}, look.skin);
    Head(b, torso * T(0.f, 0.31f, 0.f) * Rx(p.nod), look, lying);
    Arm(b, torso, -1, p, look);
    Arm(b, torso, 1, p, look);
    Leg(b, pelvis, -1, p, look);
    Leg(b, pelvis, 1, p, look);
}

Pose PoseFor(WorkerPose pose) {
    Pose p;
    switch (pose) {
        case WorkerPose::Stand:
            break;
        case WorkerPose::Walk:
            p.hip[0] = 28.f, p.hip[1] = -22.f;
            p.knee[0] = 8.f, p.knee[1] = 30.f;
            p.shoulder[0] = -26.f, p.shoulder[1] = 30.f;
            p.elbow[0] = 18.f, p.elbow[1] = 24.f;
            p.spread[0] = p.spread[1] = 8.f;
            p.lean = 6.f;
            break;
        case WorkerPose::Swim:
            // Front crawl: lying forward in the water, one arm reaching ahead,
            // the head up and looking where it goes.
            p.root = T(0.f, 0.24f, 0.f) * Rx(70.f) * T(0.f, -(kHip + 0.15f), 0.f);
            p.shoulder[0] = -25.f, p.shoulder[1] = 150.f;
            p.spread[0] = 14.f, p.spread[1] = 10.f;
            p.elbow[0] = 10.f, p.elbow[1] = 15.f;
            p.hip[0] = 10.f, p.hip[1] = -8.f;
            p.knee[0] = 15.f, p.knee[1] = 5.f;
            p.nod = -62.f;
            break;
        case WorkerPose::Sleep:
            // On the back, face up, head towards -Z, one knee raised.
            p.root = T(0.f, 0.158f, 0.f) * Rx(-90.f) * T(0.f, -kHip, 0.f);
            p.spread[0] = p.spread[1] = 14.f;
            p.elbow[0] = p.elbow[1] = 12.f;
            p.hip[0] = 40.f, p.knee[0] = 75.f;
            p.nod = -10.f;
            break;
    }
    return p;
}

}  // namespace

engine::Mesh Worker(int model, WorkerPose pose, int frame) {
    const Look& look = kLooks[((model % kWorkerModels) + kWorkerModels) % kWorkerModels];
    const char* suffix[] = {"", "/walk", "/swim", "/sleep"};
    std::string name = std::string(look.name) + suffix[static_cast<int>(pose)];
    Pose p = PoseFor(pose);
    if (frame % 2 == 1 && (pose == WorkerPose::Walk || pose == WorkerPose::Swim)) {
        // The other half of the stride or stroke: left and right swap.
        name += "/1";
        for (float* joint : {p.hip, p.knee, p.shoulder, p.spread, p.elbow})
            std::swap(joint[0], joint[1]);
    }
    MeshBuilder b(name);
    const bool lying = pose == WorkerPose::Sleep;
    if (pose == WorkerPose::Stand || pose == WorkerPose::Walk)
        GroundShadow(b, glm::vec3(0.f), {0.17f, 0.19f}, 6);
    Figure(b, look, p, lying);

    if (lying) {
        // A mat of palm leaves under the sleeper.
        const glm::vec2 mat[] = {{-0.24f, -0.72f}, {0.24f, -0.72f}, {0.3f, 0.f},
                                 {0.24f, 0.42f},   {-0.24f, 0.42f}, {-0.3f, 0.f}};
        Plate(b, glm::mat4(1.f), mat, 0.03f, pal::kPalmLeaf, pal::kLeafDark, pal::kLeafDark);
        if (look.hat) {
            // The hat rests on the mat beside the sleeper's head.
            const glm::mat4 hat = T(0.2f, 0.f, -0.5f);
            Lathe(
                b, hat,
                {Ring(0.02f, 0.2f, pal::kStraw, pal::kStrawDark), Ring(0.04f, 0.19f, pal::kStraw)},
                6);
            Lathe(b, hat,
                  {Ring(0.035f, 0.125f, pal::kRed, pal::kRed), Ring(0.065f, 0.12f, pal::kStraw),
                   Ring(0.15f, 0.095f, pal::kStraw, pal::kStrawDark)},
                  6);
        }
    }
    engine::Mesh m = b.Build();
    // Lying and swimming figures are centred where they are; their feet
    // are not where they stand.
    if (pose == WorkerPose::Swim || pose == WorkerPose::Sleep)
        CentreOnOrigin(m);
    return m;
}

}  // namespace island::art
