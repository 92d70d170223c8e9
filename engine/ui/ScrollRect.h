#pragma once

#include <glm/vec2.hpp>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A scroll view: dragging moves `content` inside `viewport` (its own
// rectangle when none is set) along the enabled axes. Elastic content
// springs back when dragged past its edges, Clamped content stops at them;
// released content glides on (inertia) and slows down. The normalized
// position is 0 at the left / bottom end of the content and 1 at the right /
// top end. Runs on unscaled time, so a paused game still scrolls.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    RectTransform* Content() const { return content.Get(); }
    void SetContent(RectTransform* value) { content = value; }
    RectTransform* Viewport() const { return viewport.Get(); }
    void SetViewport(RectTransform* value) { viewport = value; }
    bool Horizontal() const { return horizontal; }
    void SetHorizontal(bool value) { horizontal = value; }
    bool Vertical() const { return vertical; }
    void SetVertical(bool value) { vertical = value; }
    MovementType GetMovementType() const { return movementType; }
    void SetMovementType(MovementType value) { movementType = value; }
    float Elasticity() const { return elasticity; }
    void SetElasticity(float value) { elasticity = value; }
    bool Inertia() const { return inertia; }
    void SetInertia(bool value) { inertia = value; }
    float DecelerationRate() const { return decelerationRate; }
    void SetDecelerationRate(float value) { decelerationRate = value; }
    float ScrollSensitivity() const { return scrollSensitivity; }
    void SetScrollSensitivity(float value) { scrollSensitivity = value; }

    glm::vec2 Velocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    void StopMovement() { velocity = glm::vec2(0.f); }
    bool Dragging() const { return dragging; }

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    // Called with the normalized position whenever the content moved.
    UiEvent<glm::vec2>& onValueChanged() { return valueChanged; }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    struct Bounds {
        glm::vec2 min{0.f};
        glm::vec2 max{0.f};
        glm::vec2 Size() const { return max - min; }
        glm::vec2 Center() const { return (min + max) * 0.5f; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    RectTransform* ViewRect() const;
    // Content and view in the view's own space; content no smaller than view.
    bool UpdateBounds(Bounds& view, Bounds& contentBounds) const;
    glm::vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds,
                              glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    void SetNormalizedAxis(float value, int axis);
    void NotifyIfMoved();

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after a second
    float scrollSensitivity = 1.f;    // canvas units per wheel step

    glm::vec2 velocity{0.f};  // canvas units per second
    bool dragging = false;
    glm::vec2 pointerStartLocalCursor{0.f};
    glm::vec2 contentStartPosition{0.f};
    glm::vec2 prevPosition{0.f};
    Bounds prevViewBounds;
    Bounds prevContentBounds;
    bool hasPrev = false;
    UiEvent<glm::vec2> valueChanged;
};

}  // namespace engine
