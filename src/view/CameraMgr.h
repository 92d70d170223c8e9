#pragma once

#include <glm/vec3.hpp>

#include "core/BaseSend.h"
#include "core/SingletonMonoBehavior.h"

namespace engine {
class Camera;
}

namespace island {

// The rig on the main camera: a fixed oblique view that pulls back and up as
// land is unlocked, blending from a close "low" pose to a wide "high" one.
// The player cannot pan or zoom; the pose changes at Init and on BuildUnlock.
class CameraMgr : public SingletonMonoBehavior<CameraMgr> {
  public:
    static constexpr float TallScreenRatio = 2.0f;  // height / width from which...
    static constexpr float TallScreenPush = 3.0f;   // ...the high pose backs off this far
    static constexpr float RiseBump = 0.35f;        // how much faster the camera rises early
    // Screens wider than a 9:16 phone (height / width under this) see both
    // poses from closer in, at (ratio / this)^WideScreenPull of the distance,
    // so the island keeps most of its share of the width and stays clear of
    // the HUD above and below...
    static constexpr float WideScreenRatio = 16.f / 9.f;
    static constexpr float WideScreenPull = 0.8f;
    static constexpr float MinCloser = 0.7f;  // ...but no closer than this share of the way
    static constexpr float GroundY = -0.7f;   // the land's top, where the poses look

    // Poses, from the scene (these are the defaults).
    glm::vec3 lowPos{-20.88f, 14.13f, -20.38f};  // no land unlocked
    glm::vec3 lowRot{50.f, 40.f, 0.f};           // Euler degrees
    glm::vec3 highPos{-28.5f, 57.9f, -33.9f};    // all land unlocked
    glm::vec3 highRot{63.6f, 36.6f, 0.f};

    engine::Camera* MainCamera = nullptr;  // on this object; set by Init
    glm::vec3 camCenter{0.f};              // the position when Init ran

    // Pointer bookkeeping written by the touch surface.
    glm::vec3 prevMousePos{0.f};
    glm::vec3 startMousePosition{0.f};
    glm::vec3 curMousePosition{0.f};
    bool isPress = false;

    void Init();
    bool IsInit() const { return isInit; }
    void Tick() {}

    void OnBuildUnlock(Payload objs);
    // Sets the pose from the current world's land progress, at once.
    void RefreshHeight();
    // The blend factor for a land progress p in 0..1:
    // clamp(p + 0.35 sin(pi p), 0, 1).
    static float BlendOf(float progress);
    glm::vec3 CurEuler() const { return curEuler; }
    // `pos` moved towards the point of the ground it looks at (Euler degrees
    // `rot`), to `share` of its distance.
    static glm::vec3 Closer(const glm::vec3& pos, const glm::vec3& rot, float share);

    void PointerDown(const glm::vec3& mousePosition);
    void PointerPress(const glm::vec3& mousePosition);
    void PointerUp(const glm::vec3& mousePosition);
    // The pinch-zoom entry: the view does not zoom.
    void ChangeRatio(float) {}

    void OnDestroy() override;

  private:
    glm::vec3 curEuler{0.f};  // the Euler angles last set, as blended
    bool isInit = false;
};

}  // namespace island
