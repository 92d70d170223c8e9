#pragma once

#include <cstddef>

#include "engine/object/GameObject.h"
#include "engine/object/SmallList.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

// Sends pointer events to the components of objects. Only enabled
// components of active objects handle events. A handler that throws is
// logged and the others still run: one broken control must not stop input.
class ExecuteEvents {
  public:
    template <class H>
    using Function = void (H::*)(PointerEventData&);

    // Calls `fn` on every handler of type H on `target`; true if it had one.
    template <class H>
    static bool Execute(GameObject* target, PointerEventData& data, Function<H> fn);
    // Sends to the nearest of `start` and its ancestors that has a handler of
    // type H; returns that object, or null when none has one.
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Function<H> fn);
    // The object ExecuteHierarchy would send to, without sending.
    template <class H>
    static GameObject* GetEventHandler(GameObject* start);
    template <class H>
    static bool CanHandle(const GameObject& object);

  private:
    // The handlers of one object, gathered before any runs. An object has a
    // handful of components, so they fit on the stack: a tap allocates
    // nothing; the rare object with more spills onto the heap.
    template <class H>
    using Handlers = SmallList<H*, 8>;
    template <class H>
    static void Collect(const GameObject& object, Handlers<H>& out);
    static void Report(const Component& c, const char* hook, const char* what);
};

template <class H>
void ExecuteEvents::Collect(const GameObject& object, Handlers<H>& out) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled())
            continue;
        if (auto* h = dynamic_cast<H*>(c))
            out.push_back(h);
    }
}

template <class H>
bool ExecuteEvents::CanHandle(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsBeingDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c))
            return true;
    }
    return false;
}

template <class H>
bool ExecuteEvents::Execute(GameObject* target, PointerEventData& data, Function<H> fn) {
    if (!target)
        return false;
    // Collected first: a handler may add or remove components.
    Handlers<H> handlers;
    Collect(*target, handlers);
    for (H* h : handlers) {
        auto* c = dynamic_cast<Component*>(h);
        if (!c || c->IsBeingDestroyed() || !c->IsActiveAndEnabled())
            continue;  // switched off by an earlier handler
        try {
            (h->*fn)(data);
        } catch (const std::exception& e) {
            Report(*c, H::kHook, e.what());
        } catch (...) {
            Report(*c, H::kHook, "unknown exception");
        }
    }
    return !handlers.empty();
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->Parent()) {
        if (CanHandle<H>(t->gameObject()))
            return &t->gameObject();
    }
    return nullptr;
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* start, PointerEventData& data,
                                            Function<H> fn) {
    GameObject* handler = GetEventHandler<H>(start);
    if (handler)
        Execute<H>(handler, data, fn);
    return handler;
}

}  // namespace engine
