/*
 * Runs coroutines in steps, from one suspension to the next. Start records an entry and runs the
 * first step at once; after that ResumeAll takes the entries in order and steps those whose wait
 * is over. An awaitable that suspends writes its wait into the shared RoutineState, where Ready
 * reads it. Stopping merely marks the state done, and the entry is swept out later.
 */
#include "engine/runtime/RoutineRunner.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"

namespace engine {

bool Routine::await_ready() {
    if (!state)
        return true;
    if (!state->started) {
        RoutineRunner* runner = RoutineRunner::Resuming();
        if (!runner) {
            Log::Error("a routine was awaited outside a running routine; it will not run");
            return true;
        }
        // The awaited routine takes the awaiting one's owner, so it ends with that owner too. If
        // its first step finishes it, await_ready returns true and the awaiting routine goes on
        // without suspending.
        runner->Start(*this, runner->ResumingOwner(), {});
    }
    return state->done;
}

RoutineHandle RoutineRunner::Start(Routine routine, Component* owner, std::string_view name) {
    const auto& state = routine.State();
    if (!state)
        return {};
    if (state->started) {
        Log::Warning("a routine can run only once; start a new one instead");
        return RoutineHandle(state);
    }
    state->started = true;
    entries.push_back({state, Ref<Component>(owner), owner != nullptr, std::string(name)});
    const std::size_t index = entries.size() - 1;
    if (!Step(index)) {
        // Finished within its first step: nothing left to resume.
        std::erase_if(entries, [&](const Entry& e) { return e.state == state; });
    }
    return RoutineHandle(state);
}

bool RoutineRunner::Step(std::size_t index) {
    // Copies: the routine may start others, which grows `entries`.
    std::shared_ptr<RoutineState> state = entries[index].state;
    Component* owner = entries[index].owner.Get();

    // Steps nest when a routine starts another, so the outer runner and owner are put back
    // afterwards; otherwise the rest of the outer step would pass the wrong owner to what it
    // awaits.
    RoutineRunner* outer = resuming;
    Component* outerOwner = resumingOwner;
    resuming = this;
    resumingOwner = owner;
    state->wait = RoutineState::Wait::None;
    state->coroutine.resume();
    resuming = outer;
    resumingOwner = outerOwner;

    if (state->error) {
        std::string name;
        for (const auto& e : entries) {
            if (e.state == state && !e.name.empty())
                name = "\"" + e.name + "\" ";
        }
        try {
            std::rethrow_exception(state->error);
        } catch (const std::exception& e) {
            Log::ErrorF("routine {}failed: {}", name, e.what());
        } catch (...) {
            Log::ErrorF("routine {}failed", name);
        }
        state->error = nullptr;
        state->done = true;
    }
    if (state->coroutine.done())
        state->done = true;
    return !state->done;
}

bool RoutineRunner::Ready(const RoutineState& s) const {
    switch (s.wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::NextFrame:
            return true;
        case RoutineState::Wait::Seconds:
            return Time::TimeSinceStart() >= s.resumeAt;
        case RoutineState::Wait::Other:
            // An awaiting routine earlier in the list is tested before the awaited one steps: if
            // that one ends in frame 5, the wait is over in frame 6.
            return !s.other || s.other->done;
        case RoutineState::Wait::Until:
            return !s.until || s.until();
    }
    return true;
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done)
        return;
    state->done = true;  // the entry goes at the end of the next pass
}

void RoutineRunner::StopNamed(const Component* owner, std::string_view name) {
    for (auto& e : entries) {
        if (e.name == name && (!owner || e.owner.Get() == owner))
            e.state->done = true;
    }
}

void RoutineRunner::StopAll(const Component* owner) {
    for (auto& e : entries) {
        if (e.hasOwner && e.owner.Get() == owner)
            e.state->done = true;
    }
}

void RoutineRunner::ResumeAll() {
    // Nested starts append behind n, and Start erases just its own entry there, so indexes below n
    // stay valid through the pass.
    const std::size_t n = entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = entries[i];
        if (e.state->done)
            continue;
        if (e.hasOwner) {
            Component* owner = e.owner.Get();
            if (!owner || owner->IsBeingDestroyed() || !owner->gameObject().ActiveInHierarchy()) {
                e.state->done = true;
                continue;
            }
        }
        if (!Ready(*e.state))
            continue;
        // The reference e may dangle after this call, since a nested start can reallocate entries.
        Step(i);
    }
    std::erase_if(entries, [](const Entry& e) { return e.state->done; });
}

}  // namespace engine
