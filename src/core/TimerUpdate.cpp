#include "core/TimerUpdate.h"

#include <algorithm>

#include "core/StaticState.h"
#include "engine/log/Log.h"
#include "engine/runtime/Time.h"

namespace island {
namespace {
std::uint64_t passNumber = 0;
bool timersResettable = false;
}  // namespace

std::vector<std::shared_ptr<Timer>>& TimerUpdate::timers() {
    static auto* list = new std::vector<std::shared_ptr<Timer>>();
    // Resets are one-shot: register again after every reset.
    if (!timersResettable) {
        timersResettable = true;
        StaticState::Register([] {
            timers().clear();
            timersResettable = false;
        });
    }
    return *list;
}

bool& TimerUpdate::PassRunning() {
    static bool running = false;
    return running;
}

bool& TimerUpdate::Holes() {
    static bool holes = false;
    return holes;
}

bool TimerUpdate::Contains(const Timer* timer) const {
    const auto& list = timers();
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.get() == timer; });
}

std::size_t TimerUpdate::Count() const {
    const auto& list = timers();
    return static_cast<std::size_t>(
        std::count_if(list.begin(), list.end(), [](const auto& t) { return t != nullptr; }));
}

void TimerUpdate::AddTimer(std::shared_ptr<Timer> timer) {
    if (!timer)
        return;
    if (Contains(timer.get())) {
        engine::Log::Warning("已经添加此计时器，请勿重复添加");
        return;
    }
    timers().push_back(timer);
    timer->Start();
}

void TimerUpdate::RemoveTimer(const Timer* timer) {
    auto& list = timers();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.get() == timer; });
    if (it == list.end())
        return;
    if (PassRunning()) {
        it->reset();  // keep positions stable while the pass walks the list
        Holes() = true;
    } else {
        list.erase(it);
    }
}

void TimerUpdate::RemoveAll() {
    auto& list = timers();
    if (PassRunning()) {
        for (auto& t : list)
            t.reset();
        Holes() = true;
    } else {
        list.clear();
    }
}

void TimerUpdate::Update() {
    auto& list = timers();
    const float d = engine::Time::DeltaTime();
    const std::uint64_t pass = ++passNumber;
    // Closes the pass even when a callback throws: holes are compacted once
    // the outermost pass ends.
    struct PassScope {
        std::vector<std::shared_ptr<Timer>>& list;
        bool outer = PassRunning();
        explicit PassScope(std::vector<std::shared_ptr<Timer>>& l) : list(l) {
            PassRunning() = true;
        }
        ~PassScope() {
            PassRunning() = outer;
            if (!outer && Holes()) {
                std::erase(list, nullptr);
                Holes() = false;
            }
        }
    } scope(list);
    // Index loop up to the current size: timers added by callbacks run in
    // this pass too.
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::shared_ptr<Timer> t = list[i];  // keeps it alive through its own callbacks
        if (!t || t->updatedInPass == pass)
            continue;
        t->updatedInPass = pass;
        t->Update(d);
    }
}

}  // namespace island
