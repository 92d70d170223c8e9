#pragma once

#include <string_view>

#include "core/SingletonMonoBehavior.h"
#include "engine/runtime/Routine.h"

namespace island {

// The one host of routines for objects that are not components: every
// routine of the game's managers runs here.
class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
  public:
    // Runs the routine's first step at once; later steps on later frames.
    static engine::RoutineHandle StartRoutine(engine::Routine routine, std::string_view name = {}) {
        return Instance()->Component::StartRoutine(std::move(routine), name);
    }
    static void StopRoutine(const engine::Routine& routine) {
        Instance()->Component::StopRoutine(routine);
    }
    static void StopRoutine(const engine::RoutineHandle& handle) {
        Instance()->Component::StopRoutine(handle);
    }
    static void StopRoutine(std::string_view name) { Instance()->Component::StopRoutine(name); }
};

}  // namespace island
