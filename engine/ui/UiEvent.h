#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/object/Delegate.h"
#include "engine/object/SmallList.h"

namespace engine {

// The listeners of one UI event (a button's click, a toggle's change), called
// in the order they were added. Listeners compare equal by target and
// handler, so a fresh delegate removes one added earlier. Copying a control
// (Instantiate) copies none of its listeners: they belong to the code that
// added them to that one control.
template <class... A>
class UiEvent {
  public:
    using Listener = Delegate<void(A...)>;

    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    // Moving keeps them (a list of trigger entries growing, say).
    UiEvent(UiEvent&&) noexcept = default;
    UiEvent& operator=(UiEvent&&) noexcept = default;

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    // Removes every listener equal to `listener`.
    void RemoveListener(const Listener& listener) { std::erase(listeners, listener); }
    void RemoveAllListeners() { listeners.clear(); }
    std::size_t ListenerCount() const { return listeners.size(); }

    // Calls the listeners present when it starts; a listener may add or
    // remove listeners (the change applies from the next call).
    void Invoke(A... args) const {
        if (listeners.empty())
            return;
        // Copied first, on the stack for the few a control has: a tap
        // allocates nothing.
        const SmallList<Listener, 4> calling(listeners.begin(), listeners.end());
        for (const Listener& l : calling)
            l(args...);
    }

  private:
    std::vector<Listener> listeners;
};

}  // namespace engine
