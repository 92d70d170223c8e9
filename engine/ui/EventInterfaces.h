#pragma once

namespace engine {

class PointerEventData;

// The pointer events a component can handle. The event system sends each to
// the nearest object, from the one under the pointer up through its parents,
// that has an enabled component implementing the interface, and to every
// such component of that object.

// The pointer came over the object or one of its children.
class IPointerEnterHandler {
  public:
    static constexpr const char* kHook = "OnPointerEnter";
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

// The pointer left the object and its children.
class IPointerExitHandler {
  public:
    static constexpr const char* kHook = "OnPointerExit";
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// A press began over the object.
class IPointerDownHandler {
  public:
    static constexpr const char* kHook = "OnPointerDown";
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// The press that this object took ended, wherever the pointer is.
class IPointerUpHandler {
  public:
    static constexpr const char* kHook = "OnPointerUp";
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// A press that began on this object ended on it, without a drag in between.
class IPointerClickHandler {
  public:
    static constexpr const char* kHook = "OnPointerClick";
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// A press began over the object, which may turn into its drag.
class IInitializePotentialDragHandler {
  public:
    static constexpr const char* kHook = "OnInitializePotentialDrag";
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
  public:
    static constexpr const char* kHook = "OnBeginDrag";
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
  public:
    static constexpr const char* kHook = "OnDrag";
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
  public:
    static constexpr const char* kHook = "OnEndDrag";
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// A drag ended over the object.
class IDropHandler {
  public:
    static constexpr const char* kHook = "OnDrop";
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// The mouse wheel turned over the object.
class IScrollHandler {
  public:
    static constexpr const char* kHook = "OnScroll";
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& eventData) = 0;
};

}  // namespace engine
