/*
 * Adapts cameras to the screen and to messages. Camera3DScale works once, in Start: it compares
 * the design aspect ratio with the screen's and scales the view by the quotient. CameraFitProxy
 * remembers its position in Awake and from then until OnDestroy answers two messages, one
 * restoring that position and one stepping the orthographic size.
 */
#include "ui/util/CameraFit.h"

#include <any>
#include <cctype>

#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "ui/util/Util.h"

namespace island {

// ---- Camera3DScale -----------------------------------------------------------

bool Camera3DScale::IsIpadModel(std::string_view model) {
    // The cast matters: isspace and tolower are undefined for negative char values.
    while (!model.empty() && std::isspace(static_cast<unsigned char>(model.front())))
        model.remove_prefix(1);
    constexpr std::string_view ipad = "ipad";
    if (model.size() < ipad.size())
        return false;
    for (std::size_t i = 0; i < ipad.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(model[i])) != ipad[i])
            return false;
    }
    return true;
}

void Camera3DScale::Start() {
    initAspectRatio = designHeight != 0.f ? designWidth / designHeight : 1.f;
    infactAspectRatio =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    if (!myCamera)
        myCamera = GetComponent<engine::Camera>();
    engine::Camera* cam = myCamera.Get();
    if (!cam) {
        engine::Log::Warning("Camera3DScale on \"" + gameObject().Name() + "\" has no camera");
        return;
    }
    // Above 1 on screens narrower than the design. For 1080 x 2340 it is 0.562 / 0.462 = 1.218, so
    // an orthographic size of 5 becomes 6.09 and the visible width stays the same.
    const float ratio = initAspectRatio / infactAspectRatio;
    if (isOrthographic) {
        cam->orthographicSize = initOrthographicSize * ratio;
        return;
    }
    cam->fieldOfView = initFieldOfView * ratio;
    engine::Transform* rig = transform().Parent();
    if (!rig)
        return;
    glm::vec3 p = rig->Position();
    // With heightFactor 0 the height scales by ratio alone. A positive factor raises the rig
    // further on narrower screens, where the difference is negative, and lowers it on wider ones.
    p.y = p.y * ratio * (1.f - heightFactor * (infactAspectRatio - initAspectRatio));
    rig->SetPosition(p);
    if (IsIpadModel(deviceModel)) {
        // Replaces the height computed above; x and z stay as they were.
        p.y = kIpadRigHeight;
        rig->SetPosition(p);
    }
}

void Camera3DScale::RemapReferences(const engine::CloneMap& map) {
    // A cloned object must drive the camera of its own copy, not the original's.
    myCamera = map.Map(myCamera.Get());
}

// ---- CameraFitProxy ----------------------------------------------------------

void CameraFitProxy::Awake() {
    camera = Util::GetChildControl<engine::Camera>(this, "Main Camera");
    pos = transform().Position();
    Send::RegisterMsg(SendType::ResetCameraPosition,
                      BroadcastCallBack::Bind<&CameraFitProxy::OnResetCameraPosition>(this));
    Send::RegisterMsg(SendType::CameraSizeChange,
                      BroadcastCallBack::Bind<&CameraFitProxy::OnCameraSizeChange>(this));
}

void CameraFitProxy::OnDestroy() {
    // The bindings must match those made in Awake, so that no message reaches a destroyed object.
    Send::UnregisterMsg(SendType::ResetCameraPosition,
                        BroadcastCallBack::Bind<&CameraFitProxy::OnResetCameraPosition>(this));
    Send::UnregisterMsg(SendType::CameraSizeChange,
                        BroadcastCallBack::Bind<&CameraFitProxy::OnCameraSizeChange>(this));
}

void CameraFitProxy::OnResetCameraPosition(Payload) {
    Reset();
}

void CameraFitProxy::Reset() {
    transform().SetPosition(pos);
}

void CameraFitProxy::OnCameraSizeChange(Payload objs) {
    if (!gameObject().ActiveInHierarchy())
        return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // payload ends in the warning below.
    const bool* grow = objs.empty() ? nullptr : std::any_cast<bool>(&objs[0]);
    if (!grow) {
        engine::Log::Warning("CameraSizeChange without a bool first: ignored");
        return;
    }
    if (engine::Camera* cam = camera.Get())
        cam->orthographicSize += *grow ? CameraSizeFactor : -CameraSizeFactor;
}

}  // namespace island
