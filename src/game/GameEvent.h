#pragma once

#include <cstddef>
#include <vector>

#include "engine/object/Delegate.h"

namespace island {

// An event a game object raises: handlers run synchronously, in the order
// added. A handler added while the event runs also runs this time; removing
// takes out the most recently added equal handler.
template <class... A>
class GameEvent {
  public:
    using Handler = engine::Delegate<void(A...)>;

    void Add(const Handler& h) { handlers.push_back(h); }
    void Remove(const Handler& h) {
        for (auto it = handlers.rbegin(); it != handlers.rend(); ++it) {
            if (*it == h) {
                handlers.erase(std::next(it).base());
                return;
            }
        }
    }
    void Invoke(A... args) const {
        for (std::size_t i = 0; i < handlers.size(); ++i) {
            Handler h = handlers[i];
            h(args...);
        }
    }
    std::size_t Count() const { return handlers.size(); }

  private:
    std::vector<Handler> handlers;
};

}  // namespace island
