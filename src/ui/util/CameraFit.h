#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "core/BaseSend.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"

namespace island {

// Fits a camera's view to the screen's aspect ratio at start: the view the
// scene was set up for at the design resolution stays in view on taller or
// wider screens. An orthographic camera changes its size; a perspective one
// its field of view and the height of its parent (the rig). Tablets
// ("iPad..." models) put the rig at a fixed height.
class Camera3DScale : public engine::Component {
  public:
    static constexpr float kIpadRigHeight = 12.7f;

    bool isOrthographic = false;
    float designWidth = 750.f;
    float designHeight = 1334.f;
    float initFieldOfView = 60.f;  // degrees, at the design resolution
    float initOrthographicSize = 5.f;
    float heightFactor = 0.f;
    engine::Ref<engine::Camera> myCamera;  // the camera on this object when not set
    float initAspectRatio = 0.f;           // designWidth / designHeight
    float infactAspectRatio = 0.f;         // the screen's width / height

    // The device's model name, as the platform reports it; the desktop and
    // Android builds report none.
    static inline std::string deviceModel;
    // "iPad", "ipad7,3 " ...: lower-cased and trimmed, it starts with "ipad".
    static bool IsIpadModel(std::string_view model);

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

// Resets the camera rig's position and steps the size of its camera (child
// "Main Camera") on the messages ResetCameraPosition and CameraSizeChange.
class CameraFitProxy : public engine::Component {
  public:
    static constexpr float CameraSizeFactor = 0.5f;

    glm::vec3 pos{0.f};  // world position at creation
    engine::Ref<engine::Camera> camera;

    void OnResetCameraPosition(Payload objs);
    // Payload: one bool, true to grow the view, false to shrink it. Only
    // while this object is active.
    void OnCameraSizeChange(Payload objs);
    // Back to the position at creation.
    void Reset();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace island
