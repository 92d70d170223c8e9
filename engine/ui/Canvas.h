#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/ICanvasCamera.h"

namespace engine {

class RectTransform;

// The root of a tree of UI elements, and a layer of the UI's draw order.
//
// A root canvas in screen space covers the screen: its rectangle is the
// screen size divided by its scale factor (which a CanvasScaler on it sets),
// so its children lay out in canvas units. An overlay canvas lives in screen
// pixels (world x, y = screen x, y) and is drawn over everything; a camera
// canvas is placed `planeDistance` in front of its camera, filling its view;
// a world-space canvas is an ordinary object of the 3D scene whose rectangle
// the template sets.
//
// Canvases draw in layers ordered by kind (world space, then camera, then
// overlay), then by sorting order, then by hierarchy order. A canvas below
// another canvas is part of it unless it overrides the sorting, which makes
// it a layer of its own with its own sorting order.
class Canvas : public Component {
  public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas& other) = default;

    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode);
    // The camera of a camera or world-space canvas: a component implementing
    // ICanvasCamera (null clears it). A camera canvas without one behaves as
    // an overlay canvas.
    void SetWorldCamera(Component* camera);
    const ICanvasCamera* WorldCamera() const;
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float value);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);
    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value);
    // Canvas units per screen pixel's inverse: a scale factor of 2 makes
    // every canvas unit two pixels.
    float ScaleFactor() const { return scaleFactor; }
    void SetScaleFactor(float value);
    // Sprite pixels that make one canvas unit (a sprite of as many pixels
    // per unit draws one pixel per unit). Positive; graphics below rebuild.
    float ReferencePixelsPerUnit() const { return referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);

    // No enabled canvas above it.
    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // A layer of the draw order: a root canvas or one that overrides sorting.
    bool IsLayer() const { return IsRootCanvas() || overrideSorting; }
    // The mode and camera that hold for this canvas's content: the root's.
    RenderMode EffectiveRenderMode() const;
    // The camera through which the pointer sees this canvas: null for an
    // overlay canvas (and a camera canvas without a camera).
    const ICanvasCamera* EventCamera() const;
    // Whether pointer events can reach it: a world-space canvas needs a camera.
    bool ReceivesPointer() const;

    // Moves on whenever any canvas is enabled or disabled, or changes its
    // mode, camera, sorting order or sorting override: what decides which
    // canvases are layers of the draw order, and in what order they draw.
    static std::uint64_t LayerStamp() { return layerStamp; }

    RectTransform* rectTransform() const;
    // Places and sizes a root screen-space canvas for a screen of `screen`
    // pixels (nothing for other canvases).
    void LayoutForScreen(glm::ivec2 screen);
    // The same, only when something the layout depends on has changed since
    // the last one: the screen, the canvas's settings, its camera's pose or
    // lens, or its own or its parents' transforms. The UI calls this every
    // frame; a steady frame lays out nothing.
    void RefreshLayout(glm::ivec2 screen);
    // Moves on whenever any canvas's layout is made or given up, so the UI
    // can tell that every canvas still holds what its last layout found
    // without asking each. Only the canvases laid out for the screen can then
    // need another (their chain moved, their camera changed lens).
    static std::uint64_t LayoutEpoch() { return layoutEpoch; }
    bool LaidOutForScreen() const { return laidOut.checked && laidOut.valid; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    // What the last layout (or the finding that there was nothing to lay
    // out) was made from; `checked` false forces the next.
    struct LayoutInputs {
        bool checked = false;
        bool valid = false;  // laid out as a root screen-space canvas
        glm::ivec2 screen{0};
        RenderMode mode = RenderMode::ScreenSpaceOverlay;
        ICanvasCamera::Lens lens;
        std::uint64_t stamp = 0;      // the global change stamp right after it
        std::uint64_t hierarchy = 0;  // Transform::HierarchyStamp() then
    };

    const ICanvasCamera* LiveCamera() const;
    bool LayoutHolds(glm::ivec2 screen) const;
    // A setting of this canvas changed: the next refresh lays it out again,
    // and so do those of the canvases below it (whose root, or the mode their
    // content takes, may have changed). No other canvas depends on it.
    void Invalidate();
    // The next refresh lays this canvas out again.
    void Forget();
    void Checked(glm::ivec2 screen, bool valid, RenderMode mode, ICanvasCamera::Lens lens);

    static inline std::uint64_t layerStamp = 0;
    static inline std::uint64_t layoutEpoch = 0;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Component> worldCamera;
    const ICanvasCamera* worldCameraView = nullptr;  // worldCamera as a camera, cast once
    LayoutInputs laidOut;
    float planeDistance = 100.f;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float scaleFactor = 1.f;
    float referencePixelsPerUnit = 100.f;
};

}  // namespace engine
