#include "view/CameraMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/SceneMgr.h"
#include "game/World.h"

namespace island {

void CameraMgr::Init() {
    // 1.
    MainCamera = GetComponent<engine::Camera>();
    if (!MainCamera)
        engine::Log::Error("CameraMgr: no camera on \"" + gameObject().Name() + "\"");
    else
        engine::Camera::SetMain(MainCamera);
    camCenter = transform().Position();
    // 2.
    Send::RegisterMsg(SendType::BuildUnlock,
                      BroadcastCallBack::Bind<&CameraMgr::OnBuildUnlock>(this));
    // 3. Narrow phones see the wide pose from further back; wide screens
    // (tablets) see both poses from closer in, as the width they show grows.
    const float ratio =
        static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width());
    if (ratio >= TallScreenRatio && highPos != lowPos)
        highPos += glm::normalize(highPos - lowPos) * TallScreenPush;
    if (ratio > 0.f && ratio < WideScreenRatio) {
        const float share = std::max(MinCloser, std::pow(ratio / WideScreenRatio, WideScreenPull));
        lowPos = Closer(lowPos, lowRot, share);
        highPos = Closer(highPos, highRot, share);
    }
    isInit = true;
    // 4.
    RefreshHeight();
}

void CameraMgr::OnBuildUnlock(Payload) {
    RefreshHeight();
}

glm::vec3 CameraMgr::Closer(const glm::vec3& pos, const glm::vec3& rot, float share) {
    const glm::vec3 forward = engine::QuatFromEuler(rot) * glm::vec3(0.f, 0.f, 1.f);
    if (forward.y > -1e-3f || pos.y <= GroundY)
        return pos;  // looking at no ground: nothing to come closer to
    const glm::vec3 focus = pos + forward * ((GroundY - pos.y) / forward.y);
    return focus + (pos - focus) * share;
}

float CameraMgr::BlendOf(float progress) {
    // In double: sin(pi) in float is far enough from 0 to keep a fully
    // built island a hair short of the high pose.
    const double p = progress;
    const double bump = static_cast<double>(RiseBump) * std::sin(std::numbers::pi * p);
    return static_cast<float>(std::clamp(p + bump, 0.0, 1.0));
}

void CameraMgr::RefreshHeight() {
    // 1.
    const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    const float p = world ? world->GetLandUnlockProgress() : 0.f;
    // 2.
    const float f = BlendOf(p);
    // 3.
    // Weighted so that f = 0 and f = 1 give the poses exactly.
    transform().SetPosition(lowPos * (1.f - f) + highPos * f);
    // 4. Component by component, no shortest arc.
    curEuler = lowRot * (1.f - f) + highRot * f;
    transform().SetEulerAngles(curEuler);
}

void CameraMgr::PointerDown(const glm::vec3& mousePosition) {
    prevMousePos = startMousePosition = mousePosition;
    isPress = false;
}

void CameraMgr::PointerPress(const glm::vec3& mousePosition) {
    curMousePosition = mousePosition;
    isPress = true;
}

void CameraMgr::PointerUp(const glm::vec3&) {
    isPress = false;
}

void CameraMgr::OnDestroy() {
    if (isInit && Send::Exists())
        Send::UnregisterMsg(SendType::BuildUnlock,
                            BroadcastCallBack::Bind<&CameraMgr::OnBuildUnlock>(this));
}

}  // namespace island
