/*
 * Computes UI rectangles from the parent's rectangle, the anchors, pivot and size delta, and keeps
 * the anchored position in step with the Transform's local position. SyncWith decides which of the
 * two has changed by comparing with the values they last agreed on, while PlaceAt sets both
 * together. Layout setters go through ChangeLayout, which syncs, applies the change, restores the
 * anchored position and carries a changed rectangle down through FollowParent. Rectangles are not
 * stored: GetRect climbs the parents on each call, so code that already has the parent's rectangle
 * passes it along.
 */
#include "engine/ui/RectTransform.h"

#include <glm/common.hpp>

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

void ScanUiParts(const GameObject& object, UiParts& out) {
    out.graphics.clear();
    out.groups.clear();
    out.masks.clear();
    out.filters.clear();
    out.canvas = nullptr;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (auto* g = dynamic_cast<Graphic*>(c))
            out.graphics.push_back(g);
        if (auto* m = dynamic_cast<RectMask2D*>(c))
            out.masks.push_back(m);
        // The else keeps only groups out of `filters`. A RectMask2D is itself a raycast filter, so
        // it is listed both there and in `masks`.
        if (auto* group = dynamic_cast<CanvasGroup*>(c))
            out.groups.push_back(group);
        else if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c))
            out.filters.emplace_back(c, f);
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && !out.canvas)
            out.canvas = canvas;
    }
}

const UiParts& RectTransform::Parts() const {
    const GameObject& o = gameObject();
    const std::size_t count = o.ComponentCount();
    // A matching count is not enough, since one component may have replaced another. Ids are
    // compared position by position, so a changed order also causes a new scan.
    bool same = partsCache.scanned && partsCache.ids.size() == count;
    for (std::size_t i = 0; same && i < count; ++i)
        same = partsCache.ids[i] == o.ComponentAt(i)->InstanceId();
    if (!same) {
        ScanUiParts(o, partsCache.parts);
        partsCache.ids.clear();
        for (std::size_t i = 0; i < count; ++i)
            partsCache.ids.push_back(o.ComponentAt(i)->InstanceId());
        partsCache.scanned = true;
    }
    return partsCache.parts;
}

glm::vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
    // The pivot picks the point between the two anchors: for a parent from x = -100 with width 200
    // and anchors 0.25 and 0.75, pivot 0 gives -50 and pivot 1 gives 50.
    return parentRect.Min() + parentRect.Size() * glm::mix(anchorMin, anchorMax, pivot);
}

Rect RectTransform::ComputeRect(const Rect& parentRect) const {
    // With a parent width of 200, anchors 0.25 and 0.75 and a size delta of 20, the width is 100 +
    // 20 = 120, and pivot 0.5 puts x at -60. Equal anchors leave the size delta as the whole size.
    const glm::vec2 size = parentRect.Size() * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform* RectTransform::ParentRect() const {
    return dynamic_cast<RectTransform*>(Parent());
}

Rect RectTransform::ParentRectValue() const {
    const RectTransform* p = ParentRect();
    return p ? p->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    return ComputeRect(ParentRectValue());
}

void RectTransform::SyncWith(const Rect& parentRect) const {
    auto* self = const_cast<RectTransform*>(this);
    const glm::vec3 lp = LocalPosition();
    const glm::vec2 ref = AnchorReference(parentRect);
    glm::vec2 local(lp.x, lp.y);
    // The local position is checked first, so it wins if both it and the reference moved since the
    // last sync. If only the reference moved, say from 0 to 50 with an anchored x of 10, the local
    // x goes from 10 to 60 and the anchored x stays 10.
    if (!synced || local != syncedLocal) {
        // Moved through the Transform API: the local position is the truth.
        anchored = local - ref;
    } else if (ref != syncedRef) {
        local = ref + anchored;
        self->SetLocalPosition({local, lp.z});
    }
    syncedLocal = local;
    syncedRef = ref;
    synced = true;
}

void RectTransform::Sync() const {
    SyncWith(ParentRectValue());
}

void RectTransform::PlaceAt(glm::vec2 value, const Rect& parentRect) {
    const glm::vec2 ref = AnchorReference(parentRect);
    anchored = value;
    // The stored value and the one given to the Transform must be identical: SyncWith compares
    // them exactly and takes a difference for a move through the Transform API.
    syncedLocal = ref + value;
    syncedRef = ref;
    synced = true;
    SetLocalPosition({syncedLocal, LocalPosition().z});
}

void RectTransform::FollowParent(RectTransform& child, const Rect& oldParentRect,
                                 const Rect& newParentRect) {
    // Syncing with the old rectangle first measures a pending Transform move against the reference
    // it was made under. With the new rectangle alone, that move would be turned into a different
    // anchored position.
    child.SyncWith(oldParentRect);
    const Rect oldRect = child.ComputeRect(oldParentRect);
    child.SyncWith(newParentRect);
    const Rect newRect = child.ComputeRect(newParentRect);
    if (oldRect == newRect)
        return;  // the grandchildren's references did not move
    for (Transform* t : child.Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            FollowParent(*rt, oldRect, newRect);
    }
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    const Rect parentRect = ParentRectValue();
    // Must come before the change, which may shift the reference point; a pending local move would
    // otherwise be measured from the wrong place.
    SyncWith(parentRect);
    const Rect oldRect = ComputeRect(parentRect);
    const glm::vec2 keep = anchored;
    change();
    PlaceAt(keep, parentRect);
    NoteReshaped();  // the local position may well be the same
    const Rect newRect = ComputeRect(parentRect);
    if (oldRect == newRect)
        return;
    for (Transform* t : Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            FollowParent(*rt, oldRect, newRect);
    }
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    if (value != anchorMin)
        ChangeLayout([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
    if (value != anchorMax)
        ChangeLayout([&] { anchorMax = value; });
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min != anchorMin || max != anchorMax) {
        // Both anchors change in one step, so descendants are followed once and never see a
        // rectangle with only one anchor moved.
        ChangeLayout([&] {
            anchorMin = min;
            anchorMax = max;
        });
    }
}

void RectTransform::SetPivot(glm::vec2 value) {
    if (value != pivot)
        ChangeLayout([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
    if (value != sizeDelta)
        ChangeLayout([&] { sizeDelta = value; });
}

glm::vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    PlaceAt(value, ParentRectValue());
}

glm::vec3 RectTransform::AnchoredPosition3D() const {
    return {AnchoredPosition(), LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 value) {
    const glm::vec3 lp = LocalPosition();
    // Depth goes first: PlaceAt keeps the current local z, whereas writing the older x and y
    // afterwards would undo the new position.
    SetLocalPosition({lp.x, lp.y, value.z});
    SetAnchoredPosition({value.x, value.y});
}

glm::vec2 RectTransform::OffsetMin() const {
    // With an anchored x of 10, a size delta of 100 and pivot 0.5, the offsets are -40 here and 60
    // in OffsetMax.
    return AnchoredPosition() - sizeDelta * pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (glm::vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 offset = value - OffsetMin();
    // Moves the lower-left corner and holds the upper-right one. Raising the minimum from -40 to
    // -20 in that example gives position 20 and size delta 80, so the maximum stays 60. `anchored`
    // is current because OffsetMin has just synced it.
    const glm::vec2 position = anchored + offset * (glm::vec2(1.f) - pivot);
    SetSizeDelta(sizeDelta - offset);
    SetAnchoredPosition(position);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 offset = value - OffsetMax();
    const glm::vec2 position = anchored + offset * pivot;
    SetSizeDelta(sizeDelta + offset);
    SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    const Rect parentRect = ParentRectValue();
    glm::vec2 delta = sizeDelta;
    // Removes the anchors' share of the size: for 150 over a span of 100 the delta is 50, and it
    // is negative when the span exceeds the wanted size.
    delta[i] = size - parentRect.Size()[i] * (anchorMax[i] - anchorMin[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const glm::vec2 keep = AnchoredPosition();
    glm::vec2 min = anchorMin, max = anchorMax, delta = sizeDelta, position = keep;
    min[i] = max[i] = end ? 1.f : 0.f;
    delta[i] = size;
    // The position is that of the pivot, measured from the chosen edge. For inset 10, size 50 and
    // pivot 0.5 it is 35 from the left or bottom and -35 from the right or top. The other axis
    // keeps its values.
    position[i] = end ? -inset - size * (1.f - pivot[i]) : inset + size * pivot[i];
    SetAnchors(min, max);
    SetSizeDelta(delta);
    SetAnchoredPosition(position);
}

void RectTransform::GetLocalCorners(glm::vec3 (&corners)[4]) const {
    const Rect r = GetRect();
    corners[0] = {r.x, r.y, 0.f};
    corners[1] = {r.x, r.YMax(), 0.f};
    corners[2] = {r.XMax(), r.YMax(), 0.f};
    corners[3] = {r.XMax(), r.y, 0.f};
}

void RectTransform::GetWorldCorners(glm::vec3 (&corners)[4]) const {
    // The corners themselves do not depend on the position, but the matrix does, so a shifted
    // anchor reference must reach the local position first.
    Sync();
    GetLocalCorners(corners);
    const glm::mat4 m = LocalToWorldMatrix();
    for (glm::vec3& c : corners)
        c = glm::vec3(m * glm::vec4(c, 1.f));
}

void RectTransform::OnParentChanged(Transform* oldParent) {
    const auto* oldRt = dynamic_cast<RectTransform*>(oldParent);
    const Rect oldParentRect = oldRt ? oldRt->GetRect() : Rect{};
    const Rect newParentRect = ParentRectValue();
    // If the local position is unchanged since the last sync, the anchored position is kept and
    // the element moves to suit the new parent; otherwise the local position is taken as it is.
    SyncWith(newParentRect);
    const Rect oldRect = ComputeRect(oldParentRect);
    const Rect newRect = ComputeRect(newParentRect);
    if (oldRect == newRect)
        return;
    for (Transform* t : Children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(t))
            FollowParent(*rt, oldRect, newRect);
    }
}

void RectTransform::RemapReferences(const CloneMap&) {
    // A copy keeps its anchored position under its new parent.
    Sync();
}

RectTransform* CreateUiObject(std::string name, Transform* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent);
    // The explicit placement below matters under a parent whose pivot is off centre: with pivot 0
    // and width 200 the anchor reference is 100, and a local x of 0 would be read as an anchored x
    // of -100.
    auto* rt = o->ReplaceTransform<RectTransform>();
    rt->SetAnchoredPosition({0.f, 0.f});  // centred on the anchors, whatever the parent's pivot
    return rt;
}

}  // namespace engine
