#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/WindowType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace island {

// The persistent root of the game's 2D UI: one screen canvas per window
// layer (drawn Normal, Modal, Tips, System from the bottom up) and the child
// "UICamera" the touch surface converts through. Flying icons and the guide
// overlay go on the system canvas.
//
// The scene carries it; when it does not, the boot makes one from the
// template "Prefab/UI/UIRoot". A second root removes itself when it wakes.
class UIRootTwoD : public engine::Component {
  public:
    static constexpr const char* kTemplate = "UI/UIRoot";  // under Prefab/
    static constexpr const char* kCameraName = "UICamera";

    // The root that woke first, or null.
    static UIRootTwoD* Instance() { return instance.Get(); }
    // The root of the scene, made from its template when the scene has none
    // (null, logged, when the template is missing too).
    static UIRootTwoD* EnsureInScene();

    engine::Ref<engine::Canvas> normalCanvas;
    engine::Ref<engine::Canvas> modalCanvas;
    engine::Ref<engine::Canvas> tipCanvas;
    engine::Ref<engine::Canvas> systemCanvas;

    // The canvas of a layer; null for a value that names no layer.
    engine::Canvas* CanvasOf(WindowType winType) const;
    // The child "UICamera", or null.
    engine::GameObject* UICamera() const;

    // Puts `node` under the canvas of the layer, keeping its local pose;
    // nothing for a value outside the four layers.
    void SortWindow(engine::Transform& node, WindowType winType);

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    static inline engine::Ref<UIRootTwoD> instance;
};

}  // namespace island
