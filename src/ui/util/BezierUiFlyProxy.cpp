/*
 * Launches a burst of pooled icons on the system canvas, each flown by its own BezierObj. ShowFly
 * checks the canvas and the target before it takes anything from the pool, then hands each icon
 * its end points and start delay. After that the icons run by themselves and go back to the pool
 * on their own.
 */
#include "ui/util/BezierUiFlyProxy.h"

#include <utility>

#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "ui/UIRootTwoD.h"
#include "ui/util/BezierObj.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"

namespace island {

BezierUiFlyProxy::BezierUiFlyProxy(std::string path, std::string name,
                                   engine::Transform* tranTarget)
    : objPath(std::move(path)), objName(std::move(name)), target(tranTarget) {}

void BezierUiFlyProxy::ShowFly(const glm::vec3& start, int count) {
    // A count of 0 still flies one icon and 40 flies 15, the last of them starting after 14 * 0.1
    // = 1.4 s.
    const int n = ToolMgr::Clamp(count, 1, kMaxIcons);
    UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Canvas* canvas = root ? root->systemCanvas.Get() : nullptr;
    if (!canvas) {
        engine::Log::Error("ShowFly: no system canvas to fly " + objName + " on");
        return;
    }
    const engine::Transform* to = target.Get();
    if (!to) {
        engine::Log::Warning("ShowFly: the target of " + objName + " is gone");
        return;
    }
    // Read once: the icons do not follow a target that moves meanwhile.
    const glm::vec3 end = to->Position();
    engine::Transform* parent = &canvas->transform();
    for (int i = 0; i < n; ++i) {
        engine::GameObject* icon = ObjectPool::Instance().Get(objPath, objName, parent, true);
        if (!icon)
            return;  // the pool has said why
        // Icons are reused, so one that already has the component keeps it.
        BezierObj* fly = Util::AddMissingComponent<BezierObj>(icon);
        icon->transform().SetAsLastSibling();
        icon->transform().SetLocalScale(glm::vec3(1.f));
        fly->SetTarget(start, end, static_cast<float>(i) * kStagger);
    }
}

}  // namespace island
