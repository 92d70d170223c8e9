/*
 * Fits root screen-space canvases to the screen and remembers what each layout was made from, so
 * that an unchanged canvas is not laid out again. Changes drop that record through Forget or
 * Invalidate; RefreshLayout then asks LayoutHolds and calls LayoutForScreen when the record no
 * longer stands, and every path through LayoutForScreen ends by writing a new one in Checked. Two
 * counters shared by all canvases, layerStamp and layoutEpoch, let other code notice that the draw
 * order or a layout may have changed.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode mode) {
    renderMode = mode;
    ++layerStamp;
    Invalidate();
    // An enabled root is laid out at once, so its rectangle fits the new mode when the call
    // returns; a disabled one waits for OnEnable.
    if (IsActiveAndEnabled() && IsRootCanvas()) {
        if (UiSystem* ui = UiSystem::Current())
            LayoutForScreen(ui->ScreenSize());
    }
}

void Canvas::SetWorldCamera(Component* camera) {
    if (camera && !dynamic_cast<ICanvasCamera*>(camera)) {
        Log::WarningF("canvas \"{}\": the camera given is not a camera; none is used",
                      gameObject().Name());
        // Clearing it here keeps the reference and the cached cast in step: both are set or both
        // are null.
        camera = nullptr;
    }
    worldCamera = camera;
    worldCameraView = dynamic_cast<const ICanvasCamera*>(camera);
    ++layerStamp;
    Invalidate();
}

void Canvas::SetSortingOrder(int value) {
    if (value == sortingOrder)
        return;
    sortingOrder = value;
    // Sorting does not enter the layout, so the layout record stays.
    ++layerStamp;
}

void Canvas::SetOverrideSorting(bool value) {
    if (value == overrideSorting)
        return;
    overrideSorting = value;
    ++layerStamp;
}

const ICanvasCamera* Canvas::LiveCamera() const {
    // The reference answers null once the camera is gone; the cast was made
    // when it was set.
    return worldCamera.Get() ? worldCameraView : nullptr;
}

const ICanvasCamera* Canvas::WorldCamera() const {
    return LiveCamera();
}

void Canvas::SetPlaneDistance(float value) {
    planeDistance = value;
    // Canvases below do not lay out from this distance, so forgetting this one is enough.
    Forget();
}

void Canvas::SetScaleFactor(float value) {
    // Written as a negated test so that NaN is refused too: NaN > 0 is false. LayoutForScreen
    // divides by this factor, so zero must not get in.
    if (!(value > 0.f) || !std::isfinite(value)) {
        Log::WarningF("canvas \"{}\": scale factor {} ignored", gameObject().Name(), value);
        return;
    }
    scaleFactor = value;
    Forget();
}

void Canvas::SetReferencePixelsPerUnit(float value) {
    if (!(value > 0.f) || !std::isfinite(value)) {
        Log::WarningF("canvas \"{}\": reference pixels per unit {} ignored", gameObject().Name(),
                      value);
        return;
    }
    if (value == referencePixelsPerUnit)
        return;
    referencePixelsPerUnit = value;
    // Sliced images size their borders by it.
    std::vector<Graphic*> graphics;
    gameObject().GetComponentsInChildren<Graphic>(graphics, true);
    for (Graphic* g : graphics)
        g->SetVerticesDirty();
}

bool Canvas::IsRootCanvas() const {
    // The walk starts at the parent, so whether this canvas is itself enabled does not matter, and
    // a disabled canvas above does not count.
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (const auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled())
            return false;
    }
    return true;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        // No early exit: the last hit, the topmost enabled canvas, wins. With A above B above C
        // and B disabled, the root of C is A.
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled())
            root = c;
    }
    return root;
}

Canvas::RenderMode Canvas::EffectiveRenderMode() const {
    // The cast is needed because RootCanvas hands out a mutable pointer; nothing is changed
    // through it.
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->WorldCamera())
        return RenderMode::ScreenSpaceOverlay;
    return root->renderMode;
}

const ICanvasCamera* Canvas::EventCamera() const {
    const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : root->WorldCamera();
}

bool Canvas::ReceivesPointer() const {
    return EffectiveRenderMode() != RenderMode::WorldSpace || EventCamera() != nullptr;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void Canvas::Forget() {
    // The other fields may stay stale, since LayoutHolds looks at this flag first.
    laidOut.checked = false;
    ++layoutEpoch;
}

void Canvas::Invalidate() {
    Forget();
    // Which canvas is a root, and its mode, change only when a canvas above
    // changes (here) or a transform moves (LayoutHolds). Canvases that are
    // not enabled are not listed: they lay out when they are enabled.
    UiSystem* ui = UiSystem::Current();
    if (!ui)
        return;
    const Transform& here = transform();
    for (Canvas* c : ui->Canvases()) {
        if (c != this && c->transform().IsChildOf(here))
            c->Forget();
    }
}

// Also called with `valid` false to record that there was nothing to lay out; mode and lens are
// then not read by LayoutHolds.
void Canvas::Checked(glm::ivec2 screen, bool valid, RenderMode mode, ICanvasCamera::Lens lens) {
    ++layoutEpoch;
    laidOut = {true,
               valid,
               screen,
               mode,
               lens,
               Transform::GlobalChangeStamp(),
               Transform::HierarchyStamp()};
}

bool Canvas::LayoutHolds(glm::ivec2 screen) const {
    if (!laidOut.checked || laidOut.screen != screen)
        return false;
    // No canvas changed: a canvas that had nothing to lay out (one below
    // another, or in world space) still has nothing while no transform has
    // changed parents, however things move.
    if (!laidOut.valid) {
        // A world-space canvas has nothing to lay out wherever it stands;
        // another may have become a root since transforms changed parents.
        return renderMode == RenderMode::WorldSpace ||
               laidOut.hierarchy == Transform::HierarchyStamp();
    }
    if (transform().MovedSince(laidOut.stamp))
        return false;
    // Nothing moved either: this is still the root it was. Only its camera
    // can have gone or changed its lens.
    const ICanvasCamera* camera = LiveCamera();
    // The canvas's own mode will do here, with no walk to the root. If a camera canvas has lost
    // its camera, this gives overlay, which differs from the recorded camera mode and forces a new
    // layout.
    const RenderMode mode = renderMode == RenderMode::ScreenSpaceCamera && !camera
                                ? RenderMode::ScreenSpaceOverlay
                                : renderMode;
    // The lens is read only in camera mode, which the line above yields only with a live camera.
    return mode == laidOut.mode &&
           (mode != RenderMode::ScreenSpaceCamera || camera->CanvasLens() == laidOut.lens);
}

void Canvas::RefreshLayout(glm::ivec2 screen) {
    if (!LayoutHolds(screen))
        LayoutForScreen(screen);
}

void Canvas::LayoutForScreen(glm::ivec2 screen) {
    if (!IsRootCanvas()) {
        Checked(screen, false, RenderMode::ScreenSpaceOverlay, {});
        return;
    }
    const RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        Checked(screen, false, mode, {});
        return;
    }
    RectTransform& rt = EnsureRectTransform(gameObject());
    // Must come before the size is computed from scaleFactor. SetScaleFactor also forgets the
    // layout, which Checked puts right at the end.
    if (const auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->Enabled())
        SetScaleFactor(scaler->ScaleFactorFor(screen));
    // A screen with no pixels counts as one pixel, so the rectangle keeps a size above zero.
    const glm::vec2 pixels(std::max(screen.x, 1), std::max(screen.y, 1));
    rt.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rt.SetPivot({0.5f, 0.5f});
    // A 1920 by 1080 screen at scale factor 2 gives 960 by 540 units; as an overlay it is centred
    // at (960, 540) with each unit two pixels wide.
    rt.SetSizeDelta(pixels / scaleFactor);

    glm::vec3 position{pixels * 0.5f, 0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float unit = scaleFactor;  // world size of one canvas unit
    if (mode == RenderMode::ScreenSpaceCamera) {
        // Fill the camera's view at planeDistance: measure a screen pixel there.
        const ICanvasCamera& cam = *WorldCamera();
        const glm::vec3 c = cam.ScreenToWorldPoint({pixels * 0.5f, planeDistance});
        const glm::vec3 right =
            cam.ScreenToWorldPoint({pixels.x * 0.5f + 1.f, pixels.y * 0.5f, planeDistance}) - c;
        const glm::vec3 up =
            cam.ScreenToWorldPoint({pixels.x * 0.5f, pixels.y * 0.5f + 1.f, planeDistance}) - c;
        const float pixel = glm::length(right);
        // If the camera gives no measurable pixel, the overlay placement set above stays and
        // nothing is divided by zero.
        if (pixel > 0.f && glm::length(up) > 0.f) {
            const glm::vec3 x = right / pixel;
            const glm::vec3 y = glm::normalize(up);
            position = c;
            // The cross product supplies the third axis, so the canvas faces along the camera's
            // own right and up directions.
            rotation = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
            // With a pixel 0.01 wide in the world and scale factor 2, a unit is 0.02; 960 units
            // then span 19.2, the width of 1920 pixels.
            unit = scaleFactor * pixel;
        }
    }
    Transform& t = rt;
    t.SetPosition(position);
    t.SetRotation(rotation);
    // The parent's world scale is divided out so that a unit keeps its intended world size: unit 2
    // under a parent scaled by 4 gives local scale 0.5. An axis with parent scale 0 takes the unit
    // undivided.
    const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.f);
    auto divide = [](float a, float b) { return b != 0.f ? a / b : a; };
    t.SetLocalScale(
        {divide(unit, parentScale.x), divide(unit, parentScale.y), divide(unit, parentScale.z)});
    rt.Sync();
    // Has to follow the transform writes above: it records the change stamp, and writes made after
    // it would count as movement at the next check.
    Checked(screen, true, mode,
            mode == RenderMode::ScreenSpaceCamera ? WorldCamera()->CanvasLens()
                                                  : ICanvasCamera::Lens{});
}

void Canvas::Awake() {
    // A world-space or nested canvas never reaches the same call in LayoutForScreen, so it gets
    // its RectTransform here.
    EnsureRectTransform(gameObject());
}

void Canvas::OnEnable() {
    ++layerStamp;
    // Canvases below may stop being roots now that this one is enabled, so they must check again.
    Invalidate();
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Register(this);
        LayoutForScreen(ui->ScreenSize());
    }
}

void Canvas::OnDisable() {
    ++layerStamp;
    // Canvases below may become roots; they find out at their next refresh, not here.
    Invalidate();
    if (UiSystem* ui = UiSystem::Current())
        ui->Unregister(this);
}

void Canvas::RemapReferences(const CloneMap& map) {
    worldCamera = map.Map(worldCamera.Get());
    // The copied pointer still refers to the original's camera, so the cast is made again from the
    // remapped reference.
    worldCameraView = dynamic_cast<const ICanvasCamera*>(worldCamera.Get());
    ++layerStamp;
    Invalidate();
}

}  // namespace engine
