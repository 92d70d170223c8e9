/*
 * Keeps the registered canvases laid out for the screen and builds the ordered list of UI items to
 * draw. BuildDrawList refreshes the layouts, sorts the canvases into layers when their order may
 * have changed, then checks or walks each layer and copies its items into the draw list. Each
 * layer's last walk is kept as a flat list of nodes, parents first, so that an unchanged or merely
 * moved hierarchy is updated in place. Global change stamps decide how much work can be skipped,
 * and when each stamp is read matters. The kept layers and the draw list's layers share the same
 * order and indices.
 */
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

// A lower rank is drawn earlier, so world-space canvases lie beneath camera canvases, and overlays
// come on top.
int ModeRank(Canvas::RenderMode mode) {
    switch (mode) {
        case Canvas::RenderMode::WorldSpace:
            return 0;
        case Canvas::RenderMode::ScreenSpaceCamera:
            return 1;
        case Canvas::RenderMode::ScreenSpaceOverlay:
            return 2;
    }
    // Reached only by a value outside the enumerators, which is ranked as an overlay.
    return 2;
}

constexpr std::size_t kPathRoom = 32;  // levels a canvas's hierarchy path holds in place

// Lists the sibling indices from the root down to this transform. Compared element by element,
// such paths give hierarchy order with a parent before its descendants: {0, 2} < {0, 2, 1} < {0,
// 3}. The caller's vector is cleared, not replaced, so its room is reused.
void HierarchyPath(const Transform& t, std::vector<int>& path) {
    path.clear();
    for (const Transform* p = &t; p; p = p->Parent())
        path.push_back(p->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
}

// The screen-space bounds of a rectangle seen through `camera`.
Rect ScreenBounds(const glm::mat4& localToWorld, const Rect& r, const ICanvasCamera* camera) {
    // All four corners are projected, because a rotated rectangle or a perspective camera can put
    // any of them at an extreme.
    const glm::vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}};
    glm::vec2 min(0.f), max(0.f);
    // The first corner seeds both bounds. Starting from zero instead would stretch every result to
    // include the screen's origin.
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

// Reserves room up front so that frames within these sizes need not grow the lists.
UiSystem::UiSystem() {
    rankScratch.reserve(kLayersReserved);
    cameraScratch.reserve(kLayersReserved);
    pointerScratch.reserve(kLayersReserved);
    kept.reserve(kLayersReserved);
    keptSpare.reserve(kLayersReserved);
    keptScratch.reserve(kLayersReserved);
    screenCanvases.reserve(kLayersReserved);
    placedCanvases.reserve(kLayersReserved);
    drawList.layers.reserve(kLayersReserved);
    drawList.layerFirst.reserve(kLayersReserved);
    // Sorting swaps the paths around, so each has room for a deep hierarchy.
    orderScratch.resize(kLayersReserved);
    for (std::vector<int>& path : orderScratch)
        path.reserve(kPathRoom);
}

// Null when no engine is current, so callers must check.
UiSystem* UiSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

void UiSystem::Advance(const TimeState&) {
    // The backend owns the screen's size; the UI follows it every frame.
    const glm::ivec2 screen{Screen::Width(), Screen::Height()};
    // A zero or negative size is ignored and the last usable one stays in force.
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
    // Advance copies the size back from Screen every frame, so without this the next frame would
    // undo the change. It runs before the equality test below, so Screen is told even when the UI
    // already has this size.
    if (Engine::TryCurrent())
        Screen::SetSize(size.x, size.y);
    if (size == screenSize)
        return;
    screenSize = size;
    RefreshCanvases();
}

// Registering a canvas twice has no effect. Registration order matters only as the last tie-break
// in SortLayers.
void UiSystem::Register(Canvas* canvas) {
    if (std::find(canvases.begin(), canvases.end(), canvas) != canvases.end())
        return;
    canvases.push_back(canvas);
    // Room for what the draw list will keep of it, made now (in the frame a
    // canvas first comes, as a pool grows) rather than at the next tap.
    if (kept.size() + keptSpare.size() < canvases.size() && keptSpare.size() < kLayersReserved) {
        KeptLayer& room = keptSpare.emplace_back();
        room.nodes.reserve(kNodesReserved);
        room.items.reserve(kItemsReserved);
    }
}

// Takes the canvas out of this list only. The cached lists and kept layers still name it until
// they are rebuilt, which depends on the Canvas stamps having moved.
void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases, canvas);
}

// Lays out the canvases that need it, at one of three costs. If no stamp moved it returns at once;
// if only transforms or parents changed it retries the canvases that could be affected; if any
// layout happened it runs over all of them and rebuilds the cached lists.
void UiSystem::RefreshCanvases() {
    // No canvas was laid out, given up, enabled or disabled since: those
    // with nothing to lay out still have nothing while no transform changed
    // parents (world-space ones whatever changed parents).
    if (refreshed.done && refreshed.screen == screenSize &&
        refreshed.epoch == Canvas::LayoutEpoch()) {
        // Canvases seen through a camera are always retried, because screenWatch covers the
        // canvases' own chains and says nothing of changes to the camera.
        const bool sameHierarchy = refreshed.hierarchy == Transform::HierarchyStamp();
        // Nor did the chain of one laid out for the screen move.
        if (sameHierarchy && !screenCameras &&
            Transform::WatchedChangeStamp(screenWatch) <= refreshed.stamp)
            return;
        for (Canvas* c : screenCanvases)
            c->RefreshLayout(screenSize);  // a layout here moves the epoch on
        // These are the canvases that are not world-space yet were not laid out for the screen at
        // the last full pass. A change of parents can alter that, so they are retried only then.
        if (!sameHierarchy) {
            for (Canvas* c : placedCanvases)
                c->RefreshLayout(screenSize);
        }
        // The epoch did not move, so none of the retries laid anything out and the cached lists
        // still stand. Taking the new stamps lets the next call return early; otherwise control
        // falls through to the full pass.
        if (refreshed.epoch == Canvas::LayoutEpoch()) {
            refreshed.hierarchy = Transform::HierarchyStamp();
            refreshed.stamp = Transform::GlobalChangeStamp();
            return;
        }
    }
    // Index loop: laying a canvas out never adds one, but be safe if it does.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        c->RefreshLayout(screenSize);
    }
    // The lists are sorted out in a second loop, after every layout has run, because
    // LaidOutForScreen reports the outcome of those layouts.
    screenCanvases.clear();
    placedCanvases.clear();
    screenWatch = 0;
    screenCameras = false;
    for (Canvas* c : canvases) {
        if (!c->LaidOutForScreen()) {
            if (c->GetRenderMode() != Canvas::RenderMode::WorldSpace)
                placedCanvases.push_back(c);
            continue;
        }
        screenCanvases.push_back(c);
        // Watches the canvas's object layer and adds its bits to the mask, so the quick check
        // above needs just one stamp for all screen canvases.
        const std::uint32_t bits = Transform::LayerBits(c->gameObject().Layer());
        c->transform().WatchLayers(bits);  // marks its parents too
        screenWatch |= bits;
        screenCameras =
            screenCameras || c->GetRenderMode() == Canvas::RenderMode::ScreenSpaceCamera;
    }
    // Stamps are read after the layouts, so that the changes this pass made itself do not look
    // like new ones on the next call.
    refreshed = {true, screenSize, Canvas::LayoutEpoch(), Transform::HierarchyStamp(),
                 Transform::GlobalChangeStamp()};
}

// Fills the draw list's layers in drawing order, along with three parallel lists of rank, event
// camera and pointer use. MatchKeptLayers reads the last two by the same index, so it must run
// right after this.
void UiSystem::SortLayers() {
    auto& layers = drawList.layers;
    layers.clear();
    rankScratch.clear();
    cameraScratch.clear();
    pointerScratch.clear();
    for (Canvas* c : canvases) {
        if (!c->IsActiveAndEnabled() || c->IsBeingDestroyed())
            continue;
        // One walk up for all the canvas's kind: its root's mode and camera
        // (Canvas::IsRootCanvas, EffectiveRenderMode, EventCamera and
        // ReceivesPointer, each of which would walk again).
        const Canvas* root = c->RootCanvas();
        // A nested canvas without its own sorting is drawn inside its parent's layer by
        // WalkObject, so listing it here too would draw it twice.
        if (root != c && !c->OverrideSorting())
            continue;
        const ICanvasCamera* camera = root->WorldCamera();
        Canvas::RenderMode mode = root->GetRenderMode();
        // An overlay has no event camera even if one is assigned. A camera canvas with no camera
        // is then ranked as an overlay, and its event camera is null as well.
        const ICanvasCamera* eventCamera =
            mode == Canvas::RenderMode::ScreenSpaceOverlay ? nullptr : camera;
        if (mode == Canvas::RenderMode::ScreenSpaceCamera && !camera)
            mode = Canvas::RenderMode::ScreenSpaceOverlay;
        layers.push_back(c);
        rankScratch.push_back(ModeRank(mode));
        cameraScratch.push_back(eventCamera);
        // Only a world-space canvas without a camera takes no pointer, since there is no view to
        // place the pointer in.
        pointerScratch.push_back(mode != Canvas::RenderMode::WorldSpace || eventCamera);
    }
    // This list only grows and may be longer than the layers; the paths past the end are ignored.
    while (orderScratch.size() < layers.size())
        orderScratch.emplace_back().reserve(kPathRoom);
    for (std::size_t i = 0; i < layers.size(); ++i)
        HierarchyPath(layers[i]->transform(), orderScratch[i]);
    // Few layers: an insertion sort, stable and free of temporary buffers.
    auto before = [&](std::size_t a, std::size_t b) {
        // Compares rank first, then sorting order, then place in the hierarchy. A world-space
        // canvas with sorting order 100 therefore still comes before an overlay with order 0.
        if (rankScratch[a] != rankScratch[b])
            return rankScratch[a] < rankScratch[b];
        const Canvas& ca = *layers[a];
        const Canvas& cb = *layers[b];
        if (ca.SortingOrder() != cb.SortingOrder())
            return ca.SortingOrder() < cb.SortingOrder();
        return orderScratch[a] < orderScratch[b];
    };
    for (std::size_t i = 1; i < layers.size(); ++i) {
        // The comparison is strict, so equal layers keep their registration order. All five lists
        // must be swapped together, because the comparison reads them by index and a missed one
        // would pair a canvas with another's rank or camera.
        for (std::size_t k = i; k > 0 && before(k, k - 1); --k) {
            std::swap(layers[k], layers[k - 1]);
            std::swap(orderScratch[k], orderScratch[k - 1]);
            std::swap(rankScratch[k], rankScratch[k - 1]);
            std::swap(cameraScratch[k], cameraScratch[k - 1]);
            std::swap(pointerScratch[k], pointerScratch[k - 1]);
        }
    }
}

// Tells whether the last sort is still valid. The stamps cover changes in canvas settings and
// parents; the loop covers canvases being destroyed and cameras that no longer answer as they did.
bool UiSystem::LayersHold() const {
    if (!layersSorted || Canvas::LayerStamp() != sortedLayerStamp ||
        Transform::HierarchyStamp() != sortedHierarchy)
        return false;
    for (const KeptLayer& k : kept) {
        // A layer's camera that has gone changes the layer's kind.
        if (k.canvas->IsBeingDestroyed() || (k.camera && k.canvas->EventCamera() != k.camera))
            return false;
    }
    return true;
}

// Rearranges the kept layers to match the freshly sorted ones, so that a canvas which only changed
// place keeps its walk. Each layer takes its old entry, else a spare one, else a new one.
void UiSystem::MatchKeptLayers() {
    keptScratch.clear();
    for (std::size_t i = 0; i < drawList.layers.size(); ++i) {
        const Canvas* c = drawList.layers[i];
        // The id is compared along with the pointer, because a new canvas can be created at the
        // address of a destroyed one.
        const std::uint64_t id = c->InstanceId();
        auto same = std::find_if(kept.begin(), kept.end(), [&](const KeptLayer& k) {
            return k.canvas == c && k.canvasId == id;
        });
        if (same != kept.end()) {
            keptScratch.push_back(std::move(*same));
            // Moving the entry copies its raw pointer, so it is cleared by hand; the loop at the
            // end takes a non-null pointer to mean that the entry was not claimed.
            same->canvas = nullptr;
        } else if (!keptSpare.empty()) {
            // A canvas coming back takes the room it had (it fits it best).
            auto own = std::find_if(keptSpare.begin(), keptSpare.end(),
                                    [&](const KeptLayer& k) { return k.canvasId == id; });
            if (own == keptSpare.end())
                own = keptSpare.end() - 1;
            keptScratch.push_back(std::move(*own));
            // The last spare fills the gap and is then popped, which avoids shifting the rest. The
            // test prevents moving an entry onto itself.
            if (own != keptSpare.end() - 1)
                *own = std::move(keptSpare.back());
            keptSpare.pop_back();
            // Only the spare's memory is reused; its nodes and items may belong to another canvas
            // or another time.
            keptScratch.back().walked = false;
        } else {
            keptScratch.emplace_back();
        }
        KeptLayer& k = keptScratch.back();
        k.aboveKnown = false;  // it may have moved to another parent
        k.canvas = c;
        k.canvasId = id;
        if (const ICanvasCamera* camera = cameraScratch[i]; camera != k.camera) {
            k.camera = camera;
            k.walked = false;  // a lens compared with another camera's says nothing
        }
        // Copied afresh for every layer, because it can change without the layer needing a new
        // walk.
        k.takesPointer = pointerScratch[i] != 0;
    }
    // What the canvases that are no longer layers had keeps its room for the next.
    for (KeptLayer& k : kept) {
        if (k.canvas && keptSpare.size() < kLayersReserved) {
            k.canvas = nullptr;
            k.walked = false;
            keptSpare.push_back(std::move(k));
        }
    }
    // Swapping keeps the storage of both lists for the next match.
    kept.swap(keptScratch);
    keptScratch.clear();
    layersSorted = true;
    sortedLayerStamp = Canvas::LayerStamp();
    sortedHierarchy = Transform::HierarchyStamp();
}

// Makes the next BuildDrawList sort again and walk every layer, without giving up any memory.
void UiSystem::ForgetDrawList() {
    layersSorted = false;
    for (KeptLayer& k : kept)
        k.walked = false;
}

const UiDrawList& UiSystem::BuildDrawList() {
    // Layout comes first because the checks and walks below read the rectangles it sets.
    RefreshCanvases();
    bool assemble = false;
    if (!LayersHold()) {
        SortLayers();
        MatchKeptLayers();
        assemble = true;
    }
    // In draw order: a layer's walk may move objects that a later layer
    // (one sorting on its own inside it) stands on.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        KeptLayer& k = kept[i];
        bool changed = false;
        // A layer is checked against its last walk first; only one whose structure no longer
        // matches is walked again. Either way its items are current afterwards.
        if (!RefreshLayer(k, changed)) {
            WalkLayer(k);
            // The same number of items in the same layers: only this
            // layer's are copied again.
            assemble = assemble || k.items.size() != drawList.LayerEnd(i) - drawList.layerFirst[i];
            changed = true;
        }
        // Copies over the layer's own stretch while all the offsets still hold. With layers
        // starting at 0, 5 and 9, a change in the second rewrites items 5 to 8. Once the whole
        // list is due to be assembled, this would be wasted work.
        if (changed && !assemble)
            std::copy(k.items.begin(), k.items.end(),
                      drawList.items.begin() + static_cast<std::ptrdiff_t>(drawList.layerFirst[i]));
    }
    if (assemble) {
        drawList.items.clear();
        drawList.layerFirst.clear();
        for (const KeptLayer& k : kept) {
            // The start is recorded before the items are added: layers of 5, 4 and 3 items start
            // at 0, 5 and 9.
            drawList.layerFirst.push_back(drawList.items.size());
            drawList.items.insert(drawList.items.end(), k.items.begin(), k.items.end());
        }
    }
    return drawList;
}

// Rebuilds a layer's nodes and items from nothing, so whatever a failed RefreshLayer left half
// updated does not matter.
void UiSystem::WalkLayer(KeptLayer& k) {
    ++layerWalks;
    k.nodes.clear();
    k.items.clear();
    k.walked = true;
    // Assumed true until WalkObject meets something the cheap check could not follow.
    k.keep = true;
    const Transform& t = k.canvas->transform();
    const Transform* parent = t.Parent();
    Placement& above = k.above;
    // A canvas sorting on its own still fades with the groups above it; a canvas with no parent
    // starts at full alpha.
    above.alpha = parent ? InheritedGroupState(*parent).alpha : 1.f;
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    above.rect = rt ? rt->ParentRectValue() : Rect{};
    above.world = parent ? parent->LocalToWorldMatrix() : glm::mat4(1.f);
    k.lens = k.camera ? k.camera->CanvasLens() : ICanvasCamera::Lens{};
    k.alphaStamp = CanvasGroup::AlphaStamp();
    WalkObject(t, k, above, true);
    // Read after the walk, since placing rectangles can move transforms. An earlier stamp would
    // make the walk's own changes look new at the next check.
    k.stamp = Transform::GlobalChangeStamp();
    k.aboveKnown = true;
}

// Inlined: it runs at every object of a walk and of a check.
[[gnu::always_inline]] inline UiSystem::Placement UiSystem::Place(const Transform& t,
                                                                  const RectTransform* rt,
                                                                  const UiParts& parts,
                                                                  const Canvas& layer,
                                                                  const Placement& parent) {
    Placement p;
    // SyncWith must come before LocalMatrix is read below, as it may adjust the transform to the
    // parent's rectangle. A plain transform has no rectangle and leaves the default one.
    if (rt) {
        rt->SyncWith(parent.rect);
        p.rect = rt->ComputeRect(parent.rect);
    }
    p.world = parent.world * t.LocalMatrix();
    p.alpha = parent.alpha;
    p.clipped = parent.clipped;
    p.clip = parent.clip;
    // Groups multiply: a parent alpha of 0.5 and a group of 0.5 give 0.25. One that ignores its
    // parents replaces everything gathered so far, so the result is then 0.5.
    for (const CanvasGroup* group : parts.groups) {
        if (group->Enabled() && !group->IsBeingDestroyed())
            p.alpha = group->IgnoreParentGroups() ? group->Alpha() : p.alpha * group->Alpha();
    }
    for (const RectMask2D* mask : parts.masks) {
        if (!rt || !mask->Enabled() || mask->IsBeingDestroyed())
            continue;
        // Masks clip in screen pixels, and nested ones intersect, so a child can narrow the clip
        // it inherits but never widen it. A rotated mask clips to its upright bounding box.
        const Rect bounds = ScreenBounds(p.world, p.rect, layer.EventCamera());
        p.clip = p.clipped ? Intersect(p.clip, bounds) : bounds;
        p.clipped = true;
    }
    return p;
}

// Records a node for this object, then adds its graphics' items, then visits the children. Items
// therefore lie in drawing order with children over their parents, and nodes in the same order,
// which RefreshObject relies on to read them back.
void UiSystem::WalkObject(const Transform& t, KeptLayer& k, const Placement& parent,
                          bool isLayerRoot) {
    const std::size_t index = k.nodes.size();
    // The slot is taken before the children add theirs. It is filled through its index at each
    // exit, and always before the recursion.
    k.nodes.emplace_back();
    KeptNode node;
    node.transform = &t;
    node.id = t.InstanceId();
    const GameObject& o = t.gameObject();
    // One node stands for the whole inactive branch, and its children get none.
    if (!o.ActiveSelf() || o.IsBeingDestroyed()) {
        k.nodes[index] = node;
        return;
    }
    // The count and the last component's id together show later whether components were added or
    // removed.
    node.components = o.ComponentCount();
    node.lastComponent = node.components ? o.ComponentAt(node.components - 1)->InstanceId() : 0;
    const auto* rt = dynamic_cast<const RectTransform*>(&t);
    const UiParts* parts = &scanScratch;
    if (rt) {
        parts = &rt->Parts();
        node.parts = parts;
    } else {
        // The scratch is shared by the whole walk and is overwritten by the next plain transform,
        // so the parts must not be read once the children are visited. The node cannot point at it
        // either, so the layer gives up being kept and is walked every time.
        ScanUiParts(o, scanScratch);  // a plain transform inside the UI: rare
        k.keep = false;
    }
    // The layer's own canvas is exempt; otherwise a nested canvas that sorts on its own would hide
    // itself from its own layer.
    if (!isLayerRoot) {
        if (const Canvas* nested = parts->canvas) {
            if (!nested->Enabled() || nested->OverrideSorting()) {
                node.kind = KeptNode::Kind::Hidden;  // drawn as a layer of its own, or not
                k.nodes[index] = node;
                return;
            }
        }
    }
    if (parts->graphics.size() + parts->groups.size() + parts->masks.size() > 32)
        k.keep = false;  // more than the node's bits can tell
    const Placement placed = Place(t, rt, *parts, *k.canvas, parent);
    node.enabledParts = CountingParts(*parts, rt != nullptr);
    // Remembers where this object's items begin, so RefreshObject can overwrite them without
    // searching.
    node.firstItem = static_cast<std::uint32_t>(k.items.size());
    for (Graphic* g : parts->graphics) {
        if (g->Enabled() && !g->IsBeingDestroyed())
            k.items.push_back(ItemOf(g, k.canvas, placed));
    }
    node.kind = KeptNode::Kind::Drawn;
    node.children = static_cast<std::uint32_t>(t.Children().size());
    node.placed = placed;
    k.nodes[index] = node;
    for (const Transform* child : t.Children())
        WalkObject(*child, k, placed, false);
}

// Packs which parts take effect into one number, in the order groups, masks, graphics. An enabled
// group, a disabled mask and two enabled graphics give 1 + 4 + 8 = 13. A mask without a rectangle
// never counts, as Place ignores it.
std::uint32_t UiSystem::CountingParts(const UiParts& parts, bool rectTransform) {
    std::uint32_t bits = 0, bit = 1;
    const auto counts = [&](const Component& c, bool may) {
        if (may && c.Enabled() && !c.IsBeingDestroyed())
            bits |= bit;
        // Shifts for parts that do not count as well, so each part keeps its own bit.
        bit <<= 1;
    };
    for (const CanvasGroup* group : parts.groups)
        counts(*group, true);
    for (const RectMask2D* mask : parts.masks)
        counts(*mask, rectTransform);
    for (const Graphic* g : parts.graphics)
        counts(*g, true);
    return bits;
}

// Brings a kept layer up to date without walking it anew. False means that the structure differs
// and the caller must call WalkLayer; the changed flag is set only on success.
bool UiSystem::RefreshLayer(KeptLayer& k, bool& changed) {
    if (!k.walked || !k.keep || k.nodes.empty())
        return false;
    const auto& rt = static_cast<const RectTransform&>(k.canvas->transform());  // kept: one
    const Transform* parent = rt.Parent();
    Placement& above = k.above;
    bool moved = false;
    // The matrix and rectangle are fetched only when the parent moved or the layer was just
    // matched. They are then compared by value, so a parent that moved and came back causes no
    // further work.
    if (!k.aboveKnown || (parent && parent->MovedSince(k.stamp))) {
        const glm::mat4 world = parent ? parent->LocalToWorldMatrix() : glm::mat4(1.f);
        const Rect rect = rt.ParentRectValue();
        if (world != above.world || rect != above.rect) {
            above.world = world;
            above.rect = rect;
            moved = true;
        }
    }
    Refresh r{k};
    // The stamp is shared by all canvas groups, so a change may lie elsewhere; it only means that
    // objects with groups must be looked at.
    r.alphaMayChange = CanvasGroup::AlphaStamp() != k.alphaStamp;
    if (r.alphaMayChange || !k.aboveKnown) {
        const float alpha = parent ? InheritedGroupState(*parent).alpha : 1.f;
        if (alpha != above.alpha) {
            above.alpha = alpha;
            moved = true;
        }
    }
    if (k.camera) {
        // Masks clip in screen pixels, seen through the camera.
        const ICanvasCamera::Lens lens = k.camera->CanvasLens();
        if (lens != k.lens) {
            k.lens = lens;
            moved = true;
        }
    }
    // The count must also match: nodes left over mean that the hierarchy no longer has all the
    // objects that were walked.
    if (!RefreshObject(rt, r, above, moved) || r.next != k.nodes.size())
        return false;
    changed = r.changed;
    k.stamp = Transform::GlobalChangeStamp();
    k.alphaStamp = CanvasGroup::AlphaStamp();
    k.aboveKnown = true;
    return true;
}

// Visits objects in the order WalkObject did and takes one node for each, so the two must change
// together. Returns false at the first difference in structure, and otherwise recomputes only the
// placements that may have changed.
bool UiSystem::RefreshObject(const Transform& t, Refresh& r, const Placement& parent, bool moved) {
    KeptLayer& k = r.kept;
    const bool isLayerRoot = r.next == 0;
    if (r.next >= k.nodes.size())
        return false;
    // Holding a reference across the recursion is sound because nodes are never added during a
    // check.
    KeptNode& node = k.nodes[r.next++];
    if (node.transform != &t || node.id != t.InstanceId())
        return false;
    const GameObject& o = t.gameObject();
    const bool skipped = !o.ActiveSelf() || o.IsBeingDestroyed();
    // A skipped node matches only an object that is still skipped; one switched on or off since
    // the walk needs a new one.
    if (skipped || node.kind == KeptNode::Kind::Skipped)
        return skipped && node.kind == KeptNode::Kind::Skipped;
    // The same components as at the walk: one added goes last with a new id,
    // one removed shortens the list.
    const std::size_t count = o.ComponentCount();
    if (count != node.components ||
        (count && o.ComponentAt(count - 1)->InstanceId() != node.lastComponent))
        return false;
    const UiParts& parts = *node.parts;
    if (!isLayerRoot) {
        const Canvas* nested = parts.canvas;
        const bool hidden = nested && (!nested->Enabled() || nested->OverrideSorting());
        if (hidden != (node.kind == KeptNode::Kind::Hidden))
            return false;
        // A hidden branch has no nodes below it, so the check ends here just as the walk did.
        if (hidden)
            return true;
    }
    const std::vector<Transform*>& children = t.Children();
    // The same parts must be in effect, which also ensures that the rewrite below fills exactly as
    // many items as the walk made.
    if (CountingParts(parts, true) != node.enabledParts || children.size() != node.children)
        return false;

    bool nodeChanged = false;
    // A new placement is needed if the parent's changed, if this transform changed after the last
    // stamp, or if a group here may have a new alpha.
    if (moved || t.ChangeStamp() > k.stamp || (r.alphaMayChange && !parts.groups.empty())) {
        const Placement placed =
            Place(t, &static_cast<const RectTransform&>(t), parts, *k.canvas, parent);
        // Judged by result: an object that was touched but ends in the same place rewrites nothing
        // and does not make its children recompute.
        nodeChanged = !(placed == node.placed);
        if (nodeChanged) {
            node.placed = placed;
            std::size_t item = node.firstItem;
            for (Graphic* g : parts.graphics) {
                if (g->Enabled() && !g->IsBeingDestroyed())
                    k.items[item++] = ItemOf(g, k.canvas, placed);
            }
            r.changed = true;
        }
    }
    for (const Transform* child : children) {
        // Children get the node's stored placement, which is current whether or not it was
        // recomputed above.
        if (!RefreshObject(*child, r, node.placed, nodeChanged))
            return false;
    }
    return true;
}

}  // namespace engine
