/*
 * Checks how a Camera turns world points into screen points and rays and back, against figures
 * worked out by hand for a 750 by 1334 screen. Cameras look along +Z at zero rotation, screen
 * points start at the bottom left, and their z is the distance in front of the camera in world
 * units. Tests make cameras through the fixture, set their fields directly and convert at once,
 * mostly without stepping a frame. The last two tests turn to the set of cameras as a whole: which
 * one is the main camera, and in what order they are drawn.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Takes the part of d along the ray away and measures what is left, which needs a unit direction.
// The ray counts as an endless line, so a point behind its origin can also give 0; callers check
// the side themselves.
float DistanceToRay(const Ray& ray, const glm::vec3& p) {
    const glm::vec3 d = p - ray.origin;
    return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

class CameraTest : public testing_support::EngineTest {
  protected:
    // The default tag keeps a camera from being picked as the main one, so tests that care about
    // that pass the tag themselves.
    Camera* MakeCamera(glm::vec3 pos, glm::vec3 euler, const char* tag = "Untagged") {
        GameObject* o = GameObject::Create("Camera");
        o->SetTag(tag);
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, KnownFiguresOfAPerspectiveCamera) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90.f;  // tan 45 = 1: at 10 in front the view is 20 high
    // About 0.562, so at depth 10 the view reaches 10 up and 5.62 to the side.
    const float aspect = 750.f / 1334.f;
    EXPECT_NEAR(cam->Aspect(), aspect, 1e-6f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {375, 667, 10});
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {375, 1334, 10});
    ExpectNear(cam->WorldToScreenPoint({-10 * aspect, -10, 10}), {0, 0, 10});
    // At depth 20 the half width is 20 * aspect, about 11.24. 5 / 11.24 is 0.445 of the 375 pixels
    // from the centre to the edge, so x is near 541.75.
    ExpectNear(cam->WorldToScreenPoint({5, 0, 20}),
               {375 + 750 * 0.25f / (20 * aspect) * 10, 667, 20}, 0.01f);
    // 5 of the 10 units above the centre is halfway from the middle to the top, hence 0.75.
    ExpectNear(cam->WorldToViewportPoint({0, 5, 10}), {0.5f, 0.75f, 10});
    // Behind the camera: a negative depth.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0.f);

    // Rays begin on the near plane, not at the camera's position.
    const Ray centre = cam->ScreenPointToRay(glm::vec2(375, 667));
    ExpectNear(centre.origin, {0, 0, cam->nearClipPlane});
    ExpectNear(centre.direction, {0, 0, 1});
    const Ray corner = cam->ScreenPointToRay(glm::vec2(750, 1334));
    ExpectNear(corner.direction, glm::normalize(glm::vec3(aspect, 1, 1)));
}

TEST_F(CameraTest, KnownFiguresOfAnOrthographicCamera) {
    Camera* cam = MakeCamera({1, 2, -5}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5.f;  // 10 units from the bottom to the top of the screen
    // The size is half the height, so the half width is 5 * 0.562, about 2.81. Distance does not
    // change x or y; the camera stands at z = -5, so a point at z = 3 has depth 8.
    const float halfW = 5.f * 750.f / 1334.f;
    ExpectNear(cam->WorldToScreenPoint({1, 2, 3}), {375, 667, 8});
    ExpectNear(cam->WorldToScreenPoint({1, 7, 0}), {375, 1334, 5});
    ExpectNear(cam->WorldToScreenPoint({1 + halfW, -3, 0}), {750, 0, 5});
    // Orthographic rays are parallel: the pixel moves the origin and leaves the direction alone.
    const Ray ray = cam->ScreenPointToRay(glm::vec2(750, 0));
    ExpectNear(ray.direction, {0, 0, 1});
    ExpectNear(ray.origin, {1 + halfW, -3, -5 + cam->nearClipPlane});
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
    float fov;
};

// Goes from world to screen and back, by ray and by point, for turned and tilted cameras of both
// kinds where figures by hand would be hard to get.
TEST_F(CameraTest, AScreenPointsRayPassesThroughTheWorldPointItCameFrom) {
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, false, 60},
        {{-20.88f, 14.13f, -20.38f}, {50, 40, 0}, false, 60},  // the rig's low pose
        {{-28.5f, 57.9f, -33.9f}, {63.6f, 36.6f, 0}, false, 35},
        {{3, 4, 5}, {10, 200, 30}, false, 100},
        {{0, 10, 0}, {90, 0, 0}, true, 60},
        {{-5, 8, -5}, {45, 45, 10}, true, 60},
    };
    const glm::vec3 points[] = {{-12, -0.7f, -11}, {0, 0, 0}, {-8, 2, -15}, {5, -1, 3}};
    int checked = 0;
    for (const Pose& pose : poses) {
        Camera* cam = MakeCamera(pose.position, pose.euler);
        cam->orthographic = pose.orthographic;
        cam->fieldOfView = pose.fov;
        cam->orthographicSize = 12.f;
        for (const glm::vec3& p : points) {
            const glm::vec3 s = cam->WorldToScreenPoint(p);
            if (s.z <= cam->nearClipPlane)
                continue;  // behind: no ray comes back to it
            const Ray ray = cam->ScreenPointToRay(s);
            // The allowed error grows with depth, as a small error on the screen spreads with
            // distance: at depth 50 it is about 0.05.
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f * (1.f + s.z))
                << "camera at " << pose.position.x << "," << pose.position.y << " point " << p.x;
            // The distance alone would accept a ray pointing the wrong way.
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.f);
            ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f * (1.f + s.z));
            ++checked;
        }
    }
    // Of the 24 pairs some are skipped as behind the camera. This keeps the test from passing
    // because nearly all were.
    EXPECT_GE(checked, 16);
}

TEST_F(CameraTest, ViewAndProjectionMatricesAgreeWithTheScreenConversions) {
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({-20.88f, 14.13f, -20.38f}, {50, 40, 0});
        cam->orthographic = ortho;
        cam->orthographicSize = 10.f;
        const glm::vec3 p(-12, -0.7f, -11);
        const glm::vec4 clip = cam->ViewProjectionMatrix() * glm::vec4(p, 1.f);
        // After division by w the visible range is -1 to 1 on each axis; * 0.5 + 0.5 brings it to
        // 0 to 1, and the screen size to pixels. An x of 0 gives 375.
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 750.f, s.x, 0.01f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 1334.f, s.y, 0.01f);
        EXPECT_GT(ndc.z, -1.f);
        EXPECT_LT(ndc.z, 1.f);
        // Eye space looks down -Z, at the point's depth in front.
        const glm::vec4 eye = cam->ViewMatrix() * glm::vec4(p, 1.f);
        // The camera looks along +Z in the world but along -Z in eye space, so the sign changes.
        EXPECT_NEAR(-eye.z, s.z, kEps);
    }
}

TEST_F(CameraTest, FrontFacesComeOutClockwiseInWindowCoordinates) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    const Mesh quad = Mesh::Quad();  // faces -Z, towards the camera
    for (std::size_t t = 0; t < quad.indices.size(); t += 3) {
        glm::vec3 s[3];
        for (int k = 0; k < 3; ++k)
            s[k] = cam->WorldToScreenPoint(quad.positions[quad.indices[t + k]]);
        // Twice the triangle's area by the cross product of two edges. For (0,0), (0,1), (1,0),
        // which run clockwise, it is 0 * 0 - 1 * 1 = -1.
        const float signedArea =
            (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
        EXPECT_LT(signedArea, 0.f);  // negative: clockwise with y up
    }
}

TEST_F(CameraTest, TheRectLimitsTheCameraToPartOfTheScreen) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Left, bottom, width and height as shares of the screen: the lower right quarter, 375 by 667
    // pixels from x = 375. Its centre is at 375 + 187.5 = 562.5 and 333.5.
    cam->rect = {0.5f, 0.f, 0.5f, 0.5f};
    const glm::vec4 px = cam->PixelRect();
    EXPECT_FLOAT_EQ(px.x, 375.f);
    EXPECT_FLOAT_EQ(px.z, 375.f);
    EXPECT_FLOAT_EQ(px.w, 667.f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {562.5f, 333.5f, 10});
    cam->rect = {0.f, 0.f, 0.f, 0.f};  // degenerate: still one pixel, no division by zero
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({0, 0, 10}).x));
}

// A zero angle, planes behind the camera and a zero size would each lead to a division by zero or
// a reversed range if used as given.
TEST_F(CameraTest, BrokenSettingsNeverGiveNonFiniteResults) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 0.f;
    cam->nearClipPlane = -1.f;
    cam->farClipPlane = -5.f;
    const glm::mat4 p = cam->ProjectionMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_TRUE(std::isfinite(p[c][r]));
    // The point is the camera's own position, so its depth is 0 and a plain perspective division
    // would fail.
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({0, 0, 0}).x));
    cam->orthographic = true;
    cam->orthographicSize = 0.f;
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint({1, 1, 1}).x));
    EXPECT_TRUE(std::isfinite(cam->ScreenPointToRay(glm::vec2(10, 10)).origin.x));
}

TEST_F(CameraTest, ConversionsFollowTheScreenSize) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // The size changes after the camera was made, so conversions must read it when called and not
    // keep an old one.
    Screen::SetSize(1080, 2160);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {540, 1080, 10});
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.5f);
}

// Follows the answer through disabling, deactivating and destroying. A camera set with SetMain
// wins even without the tag; when it cannot draw, the search by tag takes over, and the choice
// returns once it is enabled again.
TEST_F(CameraTest, MainIsTheChosenCameraElseTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0}, Camera::kMainCameraTag);
    Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0}, Camera::kMainCameraTag);
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetEnabled(true);  // enabled again, it comes after the second
    EXPECT_EQ(Camera::Main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);

    Camera::SetMain(ui);
    EXPECT_EQ(Camera::Main(), ui);
    ui->SetEnabled(false);  // the choice holds only while it can draw
    EXPECT_EQ(Camera::Main(), first);
    ui->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), ui);
    GetScene().Destroy(&ui->gameObject());
    Step();
    // The destroyed choice must not be handed out any more.
    EXPECT_EQ(Camera::Main(), first);
    Camera::SetMain(nullptr);
}

TEST_F(CameraTest, CamerasAreDrawnInDepthOrder) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* c = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->depth = 1.f;
    b->depth = -1.f;
    c->depth = 1.f;
    std::vector<Camera*> order;
    RenderWorld::Current()->CamerasInDrawOrder(order);
    // Lower depth comes first; a and c share depth 1 and keep the order in which they were made.
    EXPECT_EQ(order, (std::vector<Camera*>{b, a, c}));
}

}  // namespace
}  // namespace engine
