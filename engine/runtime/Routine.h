#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Component;
class RoutineRunner;

// The shared state of one routine: its coroutine frame and what it waits for.
struct RoutineState {
    enum class Wait { None, NextFrame, Seconds, Other, Until };

    std::coroutine_handle<> coroutine;
    bool started = false;
    bool done = false;
    Wait wait = Wait::None;
    float resumeAt = 0.f;                 // game clock, for Wait::Seconds
    std::shared_ptr<RoutineState> other;  // for Wait::Other
    std::function<bool()> until;          // for Wait::Until
    std::exception_ptr error;

    RoutineState() = default;
    RoutineState(const RoutineState&) = delete;
    RoutineState& operator=(const RoutineState&) = delete;
    ~RoutineState() {
        if (coroutine)
            coroutine.destroy();
    }
};

// A handle of a running routine: stop it, ask whether it has finished, or
// `co_await` it from another routine to resume after it has finished.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    bool Valid() const { return state != nullptr; }
    bool Done() const { return !state || state->done; }
    const std::shared_ptr<RoutineState>& State() const { return state; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
        return a.state == b.state;
    }

    bool await_ready() const noexcept { return Done(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().state->wait = RoutineState::Wait::Other;
        h.promise().state->other = state;
    }
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<RoutineState> state;
};

// A routine that resumes across frames (a C++20 coroutine):
//   engine::Routine Boot() {
//       co_await engine::NextFrame();            // resume on the next frame
//       co_await engine::WaitForSeconds(0.5f);   // game time
//       co_await LoadTables();                   // start another, resume when it ends
//   }
// It does nothing until started on a component (Component::StartRoutine),
// which runs its first step at once. Copies share the one routine.
class Routine {
  public:
    struct promise_type {
        // Raw: the frame (and so this promise) is owned by the state.
        RoutineState* state = nullptr;

        Routine get_return_object() {
            auto s = std::make_shared<RoutineState>();
            s->coroutine = std::coroutine_handle<promise_type>::from_promise(*this);
            state = s.get();
            return Routine(std::move(s));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { state->error = std::current_exception(); }
        // `co_yield nullptr` waits one frame, like NextFrame.
        std::suspend_always yield_value(std::nullptr_t) noexcept {
            state->wait = RoutineState::Wait::NextFrame;
            return {};
        }
    };

    Routine() = default;
    bool Valid() const { return state != nullptr; }
    bool Done() const { return !state || state->done; }
    const std::shared_ptr<RoutineState>& State() const { return state; }

    // Awaiting a routine starts it on the current runner (if it has not been
    // started) and resumes the awaiting one when it has finished.
    bool await_ready();
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().state->wait = RoutineState::Wait::Other;
        h.promise().state->other = state;
    }
    void await_resume() const noexcept {}

  private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
    std::shared_ptr<RoutineState> state;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().state->wait = RoutineState::Wait::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0.f; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const noexcept {
        h.promise().state->wait = RoutineState::Wait::Seconds;
        h.promise().state->resumeAt = Now() + seconds;
    }
    void await_resume() const noexcept {}
    static float Now();
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        h.promise().state->wait = RoutineState::Wait::Until;
        h.promise().state->until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
