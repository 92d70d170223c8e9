#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/object/Delegate.h"
#include "engine/object/PoolAllocator.h"
#include "engine/object/SmallList.h"

namespace island {

// An ordered list of argument-free handlers; removing takes out the most
// recently added equal one.
class TimerCallbacks {
  public:
    using Handler = engine::Delegate<void()>;
    void Add(const Handler& h) { handlers.push_back(h); }
    void Remove(const Handler& h);
    void Invoke() const;
    std::size_t Count() const { return handlers.size(); }

  private:
    // Most timers have one handler or none: kept in place, a timer made while
    // the game runs allocates nothing for its callbacks.
    engine::SmallList<Handler, 1> handlers;
};

// A countdown on the game clock: an optional delay, a duration, optional
// repeat, and callbacks for start, end, every update, cancel, pause and
// continue. TimerUpdate advances registered timers once a frame.
class Timer {
  public:
    using Handler = TimerCallbacks::Handler;

    Timer(float duration, bool isRepeat, float delaytime, Handler onComplete = {});
    Timer(float duration, Handler onComplete);

    // A new timer, shared as TimerUpdate keeps them. Timers come and go all
    // game long, so their blocks are pooled: once as many have been alive at
    // once as ever, making one allocates nothing.
    template <class... Args>
    static std::shared_ptr<Timer> Make(Args&&... args) {
        return std::allocate_shared<Timer>(engine::PoolAllocator<Timer>{},
                                           std::forward<Args>(args)...);
    }

    float StartTime = 0.f;  // clock value at the last start or repeat
    float DelayTime = 0.f;  // delay still to elapse before the duration counts
    float Duration = 0.f;   // one period
    float EndTime = 0.f;    // CurTime after which the timer ends
    float CurTime = 0.f;    // the timer's own clock
    bool IsPause = false;
    bool IsRepeat() const { return isRepeat; }

    TimerCallbacks OnStart, OnEnd, OnUpdate, OnCancel, OnPause, OnContinue;

    // Share of the period still to run: 1 right after a start, 0 at the end.
    float Ratio() const { return (EndTime - CurTime) / Duration; }

    void Start();
    void Update(float frameDuration);
    void End();
    void Cancel();
    void Pause();
    void Continue();
    void Reset();
    void Restart();

  private:
    friend class TimerUpdate;
    bool isRepeat;
    float originalDelayTime;
    float originalDurationTime;
    std::uint64_t updatedInPass = 0;  // the driver's pass that last updated it
};

}  // namespace island
