/*
 * Runs a timer's own clock and fires its callback lists. Start sets the end time, Update moves the
 * clock, and End either begins the next period or takes the timer out of TimerUpdate, as Cancel
 * and Reset also do.
 */
#include "core/Timer.h"

#include "core/ListenerSnapshot.h"
#include "core/TimerUpdate.h"
#include "engine/runtime/Time.h"

namespace island {

void TimerCallbacks::Remove(const Handler& h) {
    for (std::size_t i = handlers.size(); i-- > 0;) {
        if (handlers[i] == h) {
            handlers.erase(i);
            return;
        }
    }
}

void TimerCallbacks::Invoke() const {
    InvokeSnapshot(handlers);
}

Timer::Timer(float duration, bool isRepeat, float delaytime, Handler onComplete)
    : DelayTime(delaytime),
      Duration(duration),
      isRepeat(isRepeat),
      originalDelayTime(delaytime),
      originalDurationTime(duration) {
    if (onComplete)
        OnEnd.Add(onComplete);
}

Timer::Timer(float duration, Handler onComplete)
    : Timer(duration, false, 0.f, std::move(onComplete)) {}

void Timer::Start() {
    IsPause = false;
    StartTime = CurTime = engine::Time::TimeSinceStart();
    EndTime = StartTime + Duration;
    OnStart.Invoke();
}

void Timer::Update(float d) {
    CurTime += d;
    // Moving the end along with the clock freezes the time left, and so Ratio, during a pause.
    if (IsPause)
        EndTime += d;
    // During the delay the end moves with the clock, so a duration of 2 still has 2 to run
    // afterwards. OnUpdate stays silent until then.
    if (DelayTime > 0.f && !IsPause) {
        DelayTime -= d;
        EndTime += d;
        return;
    }
    if (CurTime > EndTime) {
        End();
    } else if (!IsPause) {
        OnUpdate.Invoke();
    }
}

void Timer::End() {
    OnEnd.Invoke();
    if (isRepeat) {
        // The next period counts from now, so time run past the old end is not carried over.
        StartTime = CurTime = engine::Time::TimeSinceStart();
        EndTime = StartTime + Duration;
    } else {
        TimerUpdate::Instance()->RemoveTimer(this);
    }
}

void Timer::Cancel() {
    OnCancel.Invoke();
    TimerUpdate::Instance()->RemoveTimer(this);
    DelayTime = originalDelayTime;
    Duration = originalDurationTime;
}

void Timer::Pause() {
    IsPause = true;
    OnPause.Invoke();
}

void Timer::Continue() {
    IsPause = false;
    OnContinue.Invoke();
}

void Timer::Reset() {
    IsPause = false;
    TimerUpdate::Instance()->RemoveTimer(this);
}

void Timer::Restart() {
    DelayTime = originalDelayTime;
    Duration = originalDurationTime;
    Start();
}

}  // namespace island
