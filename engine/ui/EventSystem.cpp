/*
 * Runs once a frame over the touches and then the mouse, turning each into handler calls on UI
 * objects. A record per pointer lives in a shared list between frames, which is how a press, a
 * drag and the hovered object carry over. Each pass updates the record, hit-tests its position,
 * then goes through enter/exit, press, release and drag in an order the steps rely on. Handlers
 * can destroy objects, so the record holds references, and several steps read them again after a
 * call.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Longest gap between two presses, in unscaled seconds, that still adds to the click count.
constexpr float kDoubleClickSeconds = 0.3f;

bool IsAncestorOrSelf(const GameObject& a, const GameObject& of) {
    return of.transform().IsChildOf(a.transform());
}

}  // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::SetEnabled(bool value) {
    enabled = value;
    // Tracked pointers are dropped silently: no pointer-up, end-drag or exit is sent for them.
    if (!enabled)
        pointers.clear();
}

// Finds the pointer's record or appends a new one, and tells the caller which, since a new record
// has no earlier position to measure a delta from. The reference points into the vector, so it
// holds only until the list next grows or loses an entry.
PointerEventData& EventSystem::Data(int pointerId, bool& created) {
    for (PointerEventData& d : pointers) {
        if (d.pointerId == pointerId) {
            created = false;
            return d;
        }
    }
    created = true;
    PointerEventData& d = pointers.emplace_back();
    d.pointerId = pointerId;
    return d;
}

void EventSystem::Forget(int pointerId) {
    std::erase_if(pointers, [&](const PointerEventData& d) { return d.pointerId == pointerId; });
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    for (const PointerEventData& d : pointers) {
        if (d.pointerId == pointerId)
            return &d;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    // The reference tests false once the hovered object is gone, so a destroyed object does not
    // count as hovered.
    return d && d->pointerEnter;
}

void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    Raycast(screenPoint, results, false);
}

// Collects hits from the top layer down and, within a layer, from the last drawn item back, so the
// results come out front to back without sorting. With `firstOnly` it stops at the first hit.
void EventSystem::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results,
                          bool firstOnly) {
    results.clear();
    const UiDrawList& list = ui->BuildDrawList();
    // The index is tested before it is decremented, so three layers are visited as 2, 1, 0 and an
    // empty list ends at once without the unsigned value wrapping. The item loop below counts down
    // to `first` in the same way.
    for (std::size_t layer = list.layers.size(); layer-- > 0;) {
        const Canvas* canvas = list.layers[layer];
        if (!ui->LayerTakesPointer(layer))
            continue;
        const ICanvasCamera* camera = ui->LayerCamera(layer);
        const Ray ray = RectTransformUtility::ScreenPointToRay(camera, screenPoint);
        const std::size_t first = list.layerFirst[layer];
        for (std::size_t i = list.LayerEnd(layer); i-- > first;) {
            const UiDrawItem& item = list.items[i];
            const Graphic& g = *item.graphic;
            if (!g.RaycastTarget())
                continue;
            glm::vec2 local;
            // `local` is read only if the conversion succeeded. The rectangle test comes first, so
            // the graphic's own Raycast is asked only about points inside its rectangle.
            if (!RectTransformUtility::ScreenPointToLocalPoint(item.localToWorld, screenPoint,
                                                               camera, local) ||
                !item.rect.Contains(local))
                continue;
            if (!g.Raycast(screenPoint, camera))
                continue;
            RaycastResult r;
            r.gameObject = &g.gameObject();
            // The draw list gives out const canvases, while the result's reference takes a mutable
            // one.
            r.canvas = const_cast<Canvas*>(canvas);
            r.screenPosition = screenPoint;
            r.worldPosition = glm::vec3(item.localToWorld * glm::vec4(local, 0.f, 1.f));
            r.distance = camera ? glm::dot(r.worldPosition - ray.origin, ray.direction) : 0.f;
            // Counted from the layer's first item: with `first` at 40, item 43 has depth 3.
            r.depth = static_cast<int>(i - first);
            r.sortingOrder = canvas->SortingOrder();
            results.push_back(r);
            if (firstOnly)
                return;
        }
    }
}

RaycastResult EventSystem::TopHit(glm::vec2 screenPoint) {
    // `hits` is scratch storage kept between calls to reuse its memory; the result is returned by
    // value, so the next test may overwrite it.
    Raycast(screenPoint, hits, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Advance(const TimeState& time) {
    if (!enabled)
        return;
    // Unscaled time keeps the double-click interval the same when the game is slowed down or
    // paused.
    const float now = time.unscaledTime;
    for (const Touch& t : input->Touches())
        ProcessTouch(t, now);
    ProcessMouse(input->Mouse(), now);
}

void EventSystem::ProcessTouch(const Touch& touch, float now) {
    bool created = false;
    PointerEventData& d = Data(touch.fingerId, created);
    const int id = touch.fingerId;
    d.Reset();
    d.button = PointerButton::Left;
    // Must be worked out before the position is overwritten just below. A pointer with no earlier
    // position, or one that starts a new touch, has not moved.
    d.delta =
        created || touch.phase == TouchPhase::Began ? glm::vec2(0.f) : touch.position - d.position;
    d.position = touch.position;
    d.scrollDelta = glm::vec2(0.f);
    d.pointerCurrentRaycast = TopHit(d.position);

    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    if (touch.phase == TouchPhase::Began) {
        // Enter goes out before pointer-down. The call further down for the same hit then finds
        // nothing changed and returns.
        HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
        ProcessPress(d, now);
    }
    if (released) {
        // A finger first seen lifting (the system was off at its press) took
        // no press, so its release sends nothing.
        ProcessRelease(d, touch.phase == TouchPhase::Canceled);
        // Exits are sent while the record still exists; Forget erases it and leaves `d` dangling,
        // so nothing may use it afterwards.
        HandleEnterExit(d, nullptr);
        Forget(id);
        return;
    }
    HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
    ProcessDrag(d);
}

void EventSystem::ProcessMouse(const InputSystem::MouseState& mouse, float now) {
    if (!mouse.present)
        return;
    bool created = false;
    // The mouse has a single record, under the left button's id, and it stays in the list between
    // clicks so that hovering is followed.
    PointerEventData& d = Data(PointerEventData::kMouseLeftId, created);
    d.Reset();
    d.button = PointerButton::Left;
    d.delta = created ? glm::vec2(0.f) : mouse.position - d.position;
    d.position = mouse.position;
    d.scrollDelta = mouse.scroll;
    d.pointerCurrentRaycast = TopHit(d.position);

    // The mouse hovers first, then presses.
    HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.Get());
    // Press is handled before release, so a button that goes down and up within one frame still
    // gives a full click.
    if (mouse.down[0])
        ProcessPress(d, now);
    if (mouse.up[0])
        ProcessRelease(d, false);
    // Does nothing in the frame of a press, which zeroes the delta, nor after a release, which
    // clears the drag object.
    ProcessDrag(d);
    if (d.scrollDelta != glm::vec2(0.f)) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(d.pointerCurrentRaycast.gameObject.Get(), d,
                                                        &IScrollHandler::OnScroll);
    }
}

void EventSystem::ProcessPress(PointerEventData& d, float now) {
    GameObject* current = d.pointerCurrentRaycast.gameObject.Get();
    d.eligibleForClick = true;
    d.delta = glm::vec2(0.f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, d, &IPointerDownHandler::OnPointerDown);
    // An object that handles clicks but not pointer-down can still take the press this way.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    // `lastPress` was stored by the previous release and `clickTime` by the previous press.
    // Presses on one object at 10.0, 10.2 and 10.4 count 1, 2 and 3, as each is compared with the
    // one before; a press nothing took starts again at 1.
    if (pressed && pressed == d.lastPress.Get() && now - d.clickTime < kDoubleClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = current;

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    d.pointerDrag = drag;
    if (drag) {
        // The handler may clear `useDragThreshold` here: it was set to true above and is not read
        // until ProcessDrag.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

// Sends pointer-up, then a click or a drop, then end-drag. The press and drag fields are cleared
// only after the calls that need them, so handlers can still read them.
void EventSystem::ProcessRelease(PointerEventData& d, bool canceled) {
    GameObject* pressed = d.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);

    GameObject* current = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    GameObject* drag = d.pointerDrag.Get();
    // Compares handlers, not the graphics hit: pressing a button's label and releasing on its
    // background still clicks, as both lead up to the button.
    if (!canceled && pressed && pressed == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, d,
                                                     &IPointerClickHandler::OnPointerClick);
    } else if (!canceled && drag && d.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    d.lastPress = pressed;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;

    // Read again because the click or drop handler may have destroyed the object. End-drag is sent
    // for a cancelled touch too, so a drag that began is also closed.
    drag = d.pointerDrag.Get();
    if (drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.Get();
    if (!drag || !d.IsPointerMoving())
        return;
    if (!d.dragging) {
        const glm::vec2 moved = d.position - d.pressPosition;
        const auto threshold = static_cast<float>(dragThreshold);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // and begins the drag; (6, 7) gives 85 and does not. The distance is taken from the press
        // position, so slow movement adds up over frames.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
            d.dragging = true;
        }
    }
    if (!d.dragging)
        return;
    // The drag takes the press: whatever else was pressed lets go, unclicked.
    if (GameObject* pressed = d.pointerPress.Get(); pressed != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);
        // ProcessRelease then skips the click and can send a drop instead.
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Begin-drag or pointer-up may have destroyed the object, hence the fresh read. The frame that
    // begins a drag also sends its first drag event.
    if ((drag = d.pointerDrag.Get()))
        ExecuteEvents::Execute<IDragHandler>(drag, d, &IDragHandler::OnDrag);
}

// Moves the hover from the old object to `newEnter`, telling only the objects whose state changes.
// Going from button A to button B in one panel exits A and enters B, while the panel and its
// parents hear nothing. Null for `newEnter` exits the whole chain.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.Get();
    if (old == newEnter)
        return;
    // The nearest object above both (or null): its chain stays entered.
    GameObject* common = nullptr;
    if (old && newEnter) {
        // Walking up from the old object, the first one that also contains the new object is the
        // nearest they share.
        for (Transform* t = &old->transform(); t; t = t->Parent()) {
            if (IsAncestorOrSelf(t->gameObject(), *newEnter)) {
                common = &t->gameObject();
                break;
            }
        }
    }
    // Objects go by reference: an exit handler may destroy or move them. The
    // list is the system's own, taken for the call, so a hover change costs
    // no allocation (a handler that moves the pointer again gets a new one).
    std::vector<Ref<GameObject>> chain;
    chain.swap(enterExitChain);
    chain.clear();
    // Gathered in full before any handler runs, so changes a handler makes to the hierarchy do not
    // disturb the walk. Exits go from the innermost object outwards, and so do the enters below.
    for (Transform* t = old ? &old->transform() : nullptr; t; t = t->Parent()) {
        if (&t->gameObject() == common)
            break;
        chain.emplace_back(&t->gameObject());
    }
    for (const Ref<GameObject>& o : chain)
        ExecuteEvents::Execute<IPointerExitHandler>(o.Get(), d,
                                                    &IPointerExitHandler::OnPointerExit);
    // Set between the two passes: exit handlers still see the old object here, enter handlers the
    // new one.
    d.pointerEnter = newEnter;
    chain.clear();
    for (Transform* t = newEnter ? &newEnter->transform() : nullptr; t; t = t->Parent()) {
        if (&t->gameObject() == common)
            break;
        chain.emplace_back(&t->gameObject());
    }
    for (const Ref<GameObject>& o : chain)
        ExecuteEvents::Execute<IPointerEnterHandler>(o.Get(), d,
                                                     &IPointerEnterHandler::OnPointerEnter);
    // Emptied before it is handed back, so the member keeps its capacity but no references to
    // objects.
    chain.clear();
    enterExitChain.swap(chain);
}

}  // namespace engine
