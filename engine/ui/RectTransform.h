#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/SmallList.h"
#include "engine/object/Transform.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class ICanvasRaycastFilter;
class RectMask2D;

// The UI components on one object, by kind, in component order. An object
// has one or two of each at most, so they are kept in place: a UI object
// made while the game runs is scanned without touching the heap.
struct UiParts {
    SmallList<Graphic*, 2> graphics;
    SmallList<CanvasGroup*, 1> groups;
    SmallList<RectMask2D*, 1> masks;
    // Every raycast filter but the groups (which the hit test treats apart).
    SmallList<std::pair<Component*, ICanvasRaycastFilter*>, 2> filters;
    Canvas* canvas = nullptr;  // the first canvas
};
// Scans `object`'s components into `out`.
void ScanUiParts(const GameObject& object, UiParts& out);

// The transform of a UI element: a rectangle placed relative to its parent's
// rectangle. Anchors are fractions of the parent rectangle (0,0 its lower-left
// corner, 1,1 its upper-right); `anchoredPosition` is the pivot's offset from
// the anchor reference point; the size is the anchors' span of the parent plus
// `sizeDelta`. Units are canvas units, y up.
//
// The local position (the pivot in the parent's space) and the anchored
// position are two views of one value. Moving the element through the
// Transform API moves its anchored position with it; a change of the parent's
// rectangle (its size, anchors or pivot, or a new parent) keeps the anchored
// position and moves the element, as layouts expect. A parent that is not a
// RectTransform counts as an empty rectangle at its origin.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    // The UI components on this object, scanned again whenever the object's
    // component list has changed (layout and hit tests run every frame and
    // must not ask every component its type). The list is checked by the
    // components' instance ids, which are never reused.
    const UiParts& Parts() const;

    glm::vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(glm::vec2 value);
    glm::vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    glm::vec2 Pivot() const { return pivot; }
    void SetPivot(glm::vec2 value);
    glm::vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(glm::vec2 value);

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    glm::vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(glm::vec3 value);

    // The lower-left and upper-right corners relative to the anchors' corners.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 value);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 value);

    // The rectangle in this element's own space: the pivot is at the origin.
    Rect GetRect() const;
    // The same for a given parent rectangle (layout passes walk top-down).
    Rect ComputeRect(const Rect& parentRect) const;
    // The parent's rectangle, or an empty one at the origin.
    Rect ParentRectValue() const;
    RectTransform* ParentRect() const;

    // Makes the size along `axis` `size`, whatever the anchors' span.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void GetLocalCorners(glm::vec3 (&corners)[4]) const;
    void GetWorldCorners(glm::vec3 (&corners)[4]) const;

    // Brings the anchored position and the local position in line after the
    // local position was set through the Transform API or the parent's
    // rectangle moved. Every getter and setter here does it; layout passes
    // call it with the parent rectangle they already have.
    void Sync() const;
    void SyncWith(const Rect& parentRect) const;

    void RemapReferences(const CloneMap& map) override;

  protected:
    void OnParentChanged(Transform* oldParent) override;

  private:
    glm::vec2 AnchorReference(const Rect& parentRect) const;
    void PlaceAt(glm::vec2 anchored, const Rect& parentRect);
    // Applies a change of anchors, pivot or size keeping the anchored
    // positions of this element and of its descendants.
    template <class F>
    void ChangeLayout(F&& change);
    static void FollowParent(RectTransform& child, const Rect& oldParentRect,
                             const Rect& newParentRect);

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 sizeDelta{100.f, 100.f};
    // The last agreed state of the two views of the position.
    mutable glm::vec2 anchored{0.f};
    mutable glm::vec2 syncedLocal{0.f};  // local x, y when they last agreed
    mutable glm::vec2 syncedRef{0.f};    // anchor reference point then
    mutable bool synced = false;         // false: take the local position as it is

    struct PartsCache {
        PartsCache() = default;
        PartsCache(const PartsCache&) {}  // a copy's object has components of its own
        PartsCache& operator=(const PartsCache&) {
            scanned = false;
            return *this;
        }
        UiParts parts;
        SmallList<std::uint64_t, 6> ids;  // the object's components when scanned
        bool scanned = false;
    };
    mutable PartsCache partsCache;
};

// A new UI object (with a RectTransform) in the current engine's scene.
RectTransform* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
