#pragma once

#include <memory>
#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "core/Timer.h"

namespace island {

// Owns the registered timers and advances each once a frame, in registration
// order. A timer leaving the list during the pass makes no other miss its
// update; one registered during the pass is updated in that same pass, last.
class TimerUpdate : public SingletonMonoBehavior<TimerUpdate> {
  public:
    void AddTimer(std::shared_ptr<Timer> timer);
    void RemoveTimer(const Timer* timer);
    void RemoveAll();
    bool Contains(const Timer* timer) const;
    std::size_t Count() const;

    void Update() override;

    // Shared by every instance, like the game's other framework lists.
    static std::vector<std::shared_ptr<Timer>>& timers();

  private:
    static bool& PassRunning();
    static bool& Holes();
};

}  // namespace island
