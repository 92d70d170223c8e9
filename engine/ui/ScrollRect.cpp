/*
 * Moves the content's anchored position in answer to drags, the wheel and a per-frame step that
 * springs or glides. UpdateBounds measures view and content in the view's space, CalculateOffset
 * tells how far the content must shift to cover the view again, and SetContentAnchoredPosition
 * applies the outcome to the enabled axes. During a drag Update leaves the position alone and
 * measures the speed for the later glide. It does so against the state NotifyIfMoved stored last,
 * so that call has to come at the end of Update.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "engine/object/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/runtime/Time.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {

// How far content dragged `overStretching` past its edge moves: less and
// less the further it goes, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f)
        return 0.f;
    const float sign = overStretching < 0.f ? -1.f : 1.f;
    // With a view of 200, a pull of 100 gives 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200
    // is about 43.
    return (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize * sign;
}

// A critically damped spring towards `target` (position and speed), reaching
// it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps omega finite when the elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (result > target)) {
        // Both sides true means a target above was passed; both false, a target below was reached
        // or passed.
        result = target;
        speed = dt > 0.f ? (result - target) / dt : 0.f;
    }
    return result;
}

}  // namespace

// Copies the settings only. Speed, drag state, the stored previous bounds and the listeners of
// valueChanged start afresh, so a clone begins at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {}

void ScrollRect::Awake() {
    EnsureRectTransform(gameObject());
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Map(content.Get());
    viewport = map.Map(viewport.Get());
}

// Null when neither a viewport nor an own RectTransform exists. A true result from UpdateBounds
// proves it is not.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get())
        return v;
    return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    RectTransform* viewRect = ViewRect();
    RectTransform* c = content.Get();
    if (!viewRect || !c)
        return false;
    const Rect vr = viewRect->GetRect();
    view = {vr.Min(), vr.Max()};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space lets the content be scaled, rotated or nested; the box around its
    // four corners is what counts.
    const glm::mat4 toView = viewRect->WorldToLocalMatrix();
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 p(toView * glm::vec4(corners[i], 1.f));
        contentBounds.min = i == 0 ? p : glm::min(contentBounds.min, p);
        contentBounds.max = i == 0 ? p : glm::max(contentBounds.max, p);
    }
    // Content smaller than the view is treated as the view's size, placed by
    // its pivot, so it rests where its pivot says.
    const glm::vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Content 60 high in a view of 100 has an excess of 40. With pivot y = 1 its min drops by
        // 40 and its max stays, so it rests at the top.
        const float excess = view.Size()[axis] - contentBounds.Size()[axis];
        if (excess > 0.f) {
            contentBounds.min[axis] -= excess * pivot[axis];
            contentBounds.max[axis] += excess * (1.f - pivot[axis]);
        }
    }
    return true;
}

// The correction to add on top of `delta`. For a view 0..100 and content 0..300, a delta of 20
// leaves a gap at the low end and gives -20; a delta of -250 puts max at 50 and gives 50. The
// 0.001 margin keeps rounding from counting as a gap.
glm::vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, glm::vec2 delta) const {
    glm::vec2 offset(0.f);
    if (movementType == MovementType::Unrestricted)
        return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis])
            continue;
        const float min = cb.min[axis] + delta[axis];
        const float max = cb.max[axis] + delta[axis];
        if (min > view.min[axis] + 0.001f)
            offset[axis] = view.min[axis] - min;
        else if (max < view.max[axis] - 0.001f)
            offset[axis] = view.max[axis] - max;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    const glm::vec2 current = c->AnchoredPosition();
    // A disabled axis keeps its present value, so callers may compute both.
    if (!horizontal)
        position.x = current.x;
    if (!vertical)
        position.y = current.y;
    if (position != current)
        c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    Bounds view, cb;
    if (!UpdateBounds(view, cb))
        return glm::vec2(0.f);
    glm::vec2 result(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        // The length that does not fit in the view. View 0..100 and content -50..250 hide 200,
        // giving (0 + 50) / 200 = 0.25. Content that fits has nothing to divide by and reports
        // just 0 or 1.
        const float hidden = cb.Size()[axis] - view.Size()[axis];
        if (hidden <= 0.001f)
            result[axis] = view.min[axis] > cb.min[axis] + 0.001f ? 1.f : 0.f;
        else
            result[axis] = (view.min[axis] - cb.min[axis]) / hidden;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    // Each axis measures the bounds anew and notifies by itself, so changing both can call the
    // listeners twice.
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    Bounds view, cb;
    if (!c || !UpdateBounds(view, cb))
        return;
    const float hidden = cb.Size()[axis] - view.Size()[axis];
    // Inverts NormalizedPosition: 0.25 of 200 hidden puts the content's min 50 below the view's.
    // `value` is not limited to 0..1.
    const float wantedMin = view.min[axis] - value * hidden;
    // Content bounds are in the view's space; move the content in its parent's.
    const float shift = wantedMin - cb.min[axis];
    if (std::abs(shift) > 0.01f) {
        // w stays 0, so the matrices below treat this as a shift and ignore their translations.
        glm::vec4 delta(0.f);
        delta[axis] = shift;
        glm::vec4 inParent = ViewRect()->LocalToWorldMatrix() * delta;
        if (const Transform* parent = c->Parent())
            inParent = parent->WorldToLocalMatrix() * inParent;
        c->SetLocalPosition(c->LocalPosition() + glm::vec3(inParent));
        c->Sync();
    }
    // Otherwise an earlier glide would carry the content away from the place just set.
    velocity[axis] = 0.f;
    NotifyIfMoved();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    // Stops a running glide as soon as a drag may follow, without waiting for OnBeginDrag.
    velocity = glm::vec2(0.f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* viewRect = ViewRect();
    RectTransform* c = content.Get();
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !viewRect || !c)
        return;
    // From where the finger came down, so the content stays under it.
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *viewRect, eventData.pressPosition, eventData.PressEventCamera(), local))
        return;
    pointerStartLocalCursor = local;
    contentStartPosition = c->AnchoredPosition();
    dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* viewRect = ViewRect();
    RectTransform* c = content.Get();
    if (!dragging || eventData.button != PointerButton::Left || !IsActiveAndEnabled() ||
        !viewRect || !c)
        return;
    glm::vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *viewRect, eventData.position, eventData.PressEventCamera(), local))
        return;
    // Measured from the start of the drag, not from the last event, so the rubber band's
    // resistance does not pile up from one event to the next.
    glm::vec2 position = contentStartPosition + (local - pointerStartLocalCursor);
    Bounds view, cb;
    UpdateBounds(view, cb);
    const glm::vec2 offset = CalculateOffset(view, cb, position - c->AnchoredPosition());
    // Puts the content back on its edge; Elastic then lets part of the pull through. An offset of
    // -100 in a view of 200 ends about 43 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.f)
                position[axis] -= RubberDelta(offset[axis], view.Size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left)
        return;
    // The velocity is kept, and Update glides on with it.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* c = content.Get();
    if (!IsActiveAndEnabled() || !c)
        return;
    glm::vec2 delta = eventData.scrollDelta;
    delta.y = -delta.y;  // wheel away from the user scrolls the content down
    if (vertical && !horizontal) {
        // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel can
        // scroll a vertical list.
        if (std::abs(delta.x) > std::abs(delta.y))
            delta.y = delta.x;
        delta.x = 0.f;
    } else if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x))
            delta.x = delta.y;
        delta.y = 0.f;
    }
    glm::vec2 position = c->AnchoredPosition() + delta * scrollSensitivity;
    // Elastic content may overshoot here; Update springs it back.
    if (movementType == MovementType::Clamped) {
        Bounds view, cb;
        UpdateBounds(view, cb);
        position += CalculateOffset(view, cb, position - c->AnchoredPosition());
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnDisable() {
    // Further OnDrag calls are ignored until a new OnBeginDrag.
    dragging = false;
    velocity = glm::vec2(0.f);
}

void ScrollRect::Update() {
    RectTransform* c = content.Get();
    Bounds view, cb;
    if (!c || !UpdateBounds(view, cb))
        return;
    const float dt = Time::UnscaledDeltaTime();
    const glm::vec2 offset = CalculateOffset(view, cb, glm::vec2(0.f));
    if (!dragging && (offset != glm::vec2(0.f) || velocity != glm::vec2(0.f)) && dt > 0.f) {
        glm::vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.f) {
                float speed = velocity[axis];
                // The target is the edge itself. The glide's speed feeds the spring, so flung
                // content can run on past the edge before it returns.
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                velocity[axis] = std::abs(speed) < 1.f ? 0.f : speed;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: at 0.135, a speed of
                // 1000 is 135 after one second, however many frames that took.
                velocity[axis] *= std::pow(decelerationRate, dt);
                // Decay alone only creeps towards zero; the cut-off lets the content come to rest.
                if (std::abs(velocity[axis]) < 1.f)
                    velocity[axis] = 0.f;
                position[axis] += velocity[axis] * dt;
            } else {
                velocity[axis] = 0.f;
            }
        }
        if (movementType == MovementType::Clamped) {
            Bounds v2, c2;
            UpdateBounds(v2, c2);
            position += CalculateOffset(v2, c2, position - c->AnchoredPosition());
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging && inertia && dt > 0.f) {
        // prevPosition is still the one stored by the last NotifyIfMoved. Blending evens out jerky
        // input: a dt of 0.02 gives the new speed a weight of 0.2, and from 0.1 on it replaces the
        // old one.
        const glm::vec2 moved = (c->AnchoredPosition() - prevPosition) / dt;
        velocity = glm::mix(velocity, moved, std::min(dt * 10.f, 1.f));
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.Get();
    Bounds view, cb;
    if (!c || !UpdateBounds(view, cb))
        return;
    const glm::vec2 position = c->AnchoredPosition();
    // A resized view counts as movement too, even if the content stands still.
    const bool moved =
        !hasPrev || view != prevViewBounds || cb != prevContentBounds || position != prevPosition;
    // Stored before the listeners run, so one that sets the position again is compared with the
    // current state. The first call only records a baseline.
    prevViewBounds = view;
    prevContentBounds = cb;
    prevPosition = position;
    if (moved && hasPrev)
        valueChanged.Invoke(NormalizedPosition());
    hasPrev = true;
}

}  // namespace engine
