#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/runtime/Routine.h"

namespace engine {

class Component;

// Resumes every running routine once a frame (after the update pass), in the
// order they were started. A routine started during the pass runs its first
// step at once and joins the pass from the next frame. A routine whose owner
// has been destroyed or deactivated is stopped; one that throws is logged and
// ends.
class RoutineRunner {
  public:
    RoutineHandle Start(Routine routine, Component* owner, std::string_view name);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopNamed(const Component* owner, std::string_view name);
    void StopAll(const Component* owner);
    void ResumeAll();
    std::size_t Count() const { return entries.size(); }

    // The runner resuming a routine right now (for nested starts).
    static RoutineRunner* Resuming() { return resuming; }
    Component* ResumingOwner() const { return resumingOwner; }

  private:
    struct Entry {
        std::shared_ptr<RoutineState> state;
        Ref<Component> owner;
        bool hasOwner = false;
        std::string name;
    };
    bool Step(std::size_t index);  // false when the routine has finished
    bool Ready(const RoutineState& s) const;

    std::vector<Entry> entries;
    static inline RoutineRunner* resuming = nullptr;
    Component* resumingOwner = nullptr;
};

}  // namespace engine
