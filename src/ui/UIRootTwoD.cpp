/*
 * Finds or makes the UI root, keeps one of them as the shared instance across scene loads, and
 * moves windows under the canvas of their layer. Awake claims the static reference and OnDestroy
 * gives it up; EnsureInScene consults it before searching the scene or instantiating the template.
 */
#include "ui/UIRootTwoD.h"

#include "assets/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"

namespace island {

UIRootTwoD* UIRootTwoD::EnsureInScene() {
    if (UIRootTwoD* root = Instance())
        return root;
    engine::Scene& scene = engine::Engine::Current().GetScene();
    // A root that has not woken yet is not in the static reference, so the scene is searched
    // before a second one is made.
    if (UIRootTwoD* inScene = scene.FindObjectOfType<UIRootTwoD>(true))
        return inScene;
    engine::GameObject* prefab = LocalAssetMgr::Instance().Load_Prefab(kTemplate);
    if (!prefab)
        return nullptr;
    engine::GameObject* go = engine::Instantiate(*prefab);
    go->SetName(prefab->Name());
    return go->GetComponent<UIRootTwoD>();
}

engine::Canvas* UIRootTwoD::CanvasOf(WindowType winType) const {
    switch (winType) {
        case WindowType::Normal:
            return normalCanvas.Get();
        case WindowType::Modal:
            return modalCanvas.Get();
        case WindowType::Tips:
            return tipCanvas.Get();
        case WindowType::System:
            return systemCanvas.Get();
    }
    return nullptr;
}

engine::GameObject* UIRootTwoD::UICamera() const {
    engine::Transform* t = transform().Find(kCameraName);
    return t ? &t->gameObject() : nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform& node, WindowType winType) {
    if (!EnumHelper<WindowType>::IsDefined(winType))
        return;
    engine::Canvas* canvas = CanvasOf(winType);
    if (!canvas) {
        engine::Log::ErrorF("UI root has no {} canvas: \"{}\" stays where it is",
                            EnumHelper<WindowType>::Name(winType), node.gameObject().Name());
        return;
    }
    node.SetParent(&canvas->transform(), false);
}

void UIRootTwoD::Awake() {
    // A first root that is already being destroyed does not count, so its successor can take over.
    if (UIRootTwoD* first = Instance(); first && first != this && !first->IsBeingDestroyed()) {
        gameObject().GetScene().Destroy(&gameObject());
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    instance = this;
    gameObject().GetScene().DontDestroyOnLoad(&gameObject());
}

void UIRootTwoD::OnDestroy() {
    // A duplicate that removed itself must not clear the reference to the first root.
    if (instance.Get() == this)
        instance = nullptr;
}

void UIRootTwoD::RemapReferences(const engine::CloneMap& map) {
    // In a clone these still refer to the source's canvases; the map swaps them for the copies.
    normalCanvas = map.Map(normalCanvas.Get());
    modalCanvas = map.Map(modalCanvas.Get());
    tipCanvas = map.Map(tipCanvas.Get());
    systemCanvas = map.Map(systemCanvas.Get());
}

}  // namespace island
