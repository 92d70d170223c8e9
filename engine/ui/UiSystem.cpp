#include "engine/ui/UiSystem.h"
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

int ModeRank(Canvas::RenderMode mode) {
    switch (mode) {
        case Canvas::RenderMode::WorldSpace:
            return 0;
        case Canvas::RenderMode::ScreenSpaceCamera:
            return 1;
        case Canvas::RenderMode::ScreenSpaceOverlay:
            return 2;
    }
    return 2;
}

void HierarchyPath(const Transform& t, std::vector<int>& path) {
    path.clear();
    for (const Transform* p = &t; p; p = p->Parent())
        path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

// The screen-space bounds of a rectangle seen through `camera`.
Rect ScreenBounds(const glm::mat4& localToWorld, const Rect& r, const ICanvasCamera* camera) {
    const glm::vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
    glm::vec2 min(0.f), max(0.f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 world(localToWorld * glm::vec4(corners[i], 0.f, 1.f));
        const glm::vec2 s = RectTransformUtility::WorldToScreenPoint(camera, world);
        min = i == 0 ? s : glm::min(min, s);
        max = i == 0 ? s : glm::max(max, s);
    }
    return Rect::MinMax(min, max);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 min = glm::max(a.Min(), b.Min());
    const glm::vec2 max = glm::max(min, glm::min(a.Max(), b.Max()));
    return Rect::MinMax(min, max);
}

}  // namespace

UiSystem::UiSystem() {
    rankScratch.reserve(kLayersReserved);
}

UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Advance(const TimeState&) {
    // The backend owns the screen's size; the UI follows it every frame.
    const glm::ivec2 screen{Screen::Width(), Screen::Height()};
    if (screen.x > 0 && screen.y > 0)
        screenSize = screen;
    RefreshCanvases();
}

void UiSystem::SetScreenSize(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        Log::WarningF("screen size {} x {} ignored; the UI keeps {} x {}", size.x, size.y,
                      screenSize.x, screenSize.y);
        return;
    }
    if (Engine::TryCurrent())
        Screen::SetSize(size.x, size.y);
    if (size == screenSize)
        return;
    screenSize = size;
    RefreshCanvases();
}

void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
        canvases.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases, canvas);
}

void UiSystem::RefreshCanvases() {
    // Index loop: laying a canvas out never adds one, but be safe if it does.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        c->RefreshLayout(screenSize);
    }
}

void UiSystem::SortLayers() {
    auto& layers = drawList.layers;
    layers.clear();
    for (Canvas* c : canvases) {
        if (c->IsActiveAndEnabled() && !c->IsBeingDestroyed() && c->IsLayer())
            layers.push_back(c);
    }
    if (orderScratch.size() < layers.size())
        orderScratch.resize(layers.size());
    rankScratch.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        HierarchyPath(layers[i]->transform(), orderScratch[i]);
        rankScratch[i] = ModeRank(layers[i]->EffectiveRenderMode());  // walks up its parents
    }
    // Few layers: an insertion sort, stable and free of temporary buffers.
    auto before = [&](std::size_t a, std::size_t b) {
        if (rankScratch[a] != rankScratch[b])
            return rankScratch[a] < rankScratch[b];
        const Canvas& ca = *layers[a];
        const Canvas& cb = *layers[b];
        if (ca.SortingOrder() != cb.SortingOrder())
            return ca.SortingOrder() < cb.SortingOrder();
        return orderScratch[a] < orderScratch[b];
    };
    for (std::size_t i = 1; i < layers.size(); ++i) {
        for (std::size_t k = i; k > 0 && before(k, k - 1); --k) {
            std::swap(layers[k], layers[k - 1]);
            std::swap(orderScratch[k], orderScratch[k - 1]);
            std::swap(rankScratch[k], rankScratch[k - 1]);
        }
    }
}

const UiDrawList& UiSystem::BuildDrawList() {
    RefreshCanvases();
    SortLayers();
    drawList.items.clear();
    drawList.layerFirst.clear();
    for (const Canvas* layer : drawList.layers) {
        drawList.layerFirst.push_back(drawList.items.size());
        WalkLayer(*layer);
    }
    return drawList;
}

void UiSystem::WalkLayer(const Canvas& layer) {
    const Transform& t = layer.transform();
    const Transform* parent = t.Parent();
    const float alpha = parent ? InheritedGroupState(*parent).alpha : 1.f;
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const Rect parentRect = rt ? rt->ParentRectValue() : Rect{};
    const glm::mat4 parentWorld = parent ? parent->LocalToWorldMatrix() : glm::mat4(1.f);
    WalkObject(t, layer, parentRect, parentWorld, alpha, false, Rect{}, true);
}

void UiSystem::WalkObject(const Transform& t, const Canvas& layer, const Rect& parentRect,
                          const glm::mat4& parentWorld, float alpha, bool clipped, Rect clip,
                          bool isLayerRoot) {
    const GameObject& o = t.gameObject();
    if (!o.ActiveSelf() || o.IsBeingDestroyed())
        return;
    Rect rect;
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const UiParts* parts = &scanScratch;
    if (rt) {
        parts = &rt->Parts();
    } else {
        ScanUiParts(o, scanScratch);  // a plain transform inside the UI: rare
    }
    if (!isLayerRoot) {
        if (const Canvas* nested = parts->canvas) {
            if (!nested->Enabled() || nested->OverrideSorting())
                return;  // hidden, or drawn as a layer of its own
        }
    }
    if (rt) {
        rt->SyncWith(parentRect);
        rect = rt->ComputeRect(parentRect);
    }
    const glm::mat4 world = parentWorld * t.LocalMatrix();

    for (const CanvasGroup* group : parts->groups) {
        if (group->Enabled() && !group->IsBeingDestroyed())
            alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    }
    for (const RectMask2D* mask : parts->masks) {
        if (!rt || !mask->Enabled() || mask->IsBeingDestroyed())
            continue;
        const Rect bounds = ScreenBounds(world, rect, layer.EventCamera());
        clip = clipped ? Intersect(clip, bounds) : bounds;
        clipped = true;
    }
    for (Graphic* g : parts->graphics) {
        if (g->Enabled() && !g->IsBeingDestroyed())
            drawList.items.push_back({g, &layer, world, rect, alpha, clipped, clip});
    }
    for (const Transform* child : t.Children())
        WalkObject(*child, layer, rect, world, alpha, clipped, clip, false);
}

}  // namespace engine
