/*
 * Holds what the developer overlay shows and lets code work its controls by name. Panels collect
 * controls whose callbacks read and change the application's values. FrameHistory is a ring of
 * frame timings, where next is the slot to be written and count stops at Capacity. UpdateState
 * caches what the state provider returns and asks again only after the refresh interval.
 */
#include "engine/backend/sdl/DevTools.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/log/Log.h"

namespace engine::sdl {

DevPanel& DevPanel::Text(std::function<std::string()> text) {
    DevControl c;
    c.kind = DevControl::Kind::Text;
    c.text = std::move(text);
    controls.push_back(std::move(c));
    return *this;
}

DevPanel& DevPanel::Button(std::string label, std::function<void()> press, bool sameLine) {
    DevControl c;
    c.kind = DevControl::Kind::Button;
    c.label = std::move(label);
    c.press = std::move(press);
    c.sameLine = sameLine;
    controls.push_back(std::move(c));
    return *this;
}

DevPanel& DevPanel::Checkbox(std::string label, std::function<bool()> get,
                             std::function<void(bool)> set) {
    DevControl c;
    c.kind = DevControl::Kind::Checkbox;
    c.label = std::move(label);
    c.checked = std::move(get);
    c.setChecked = std::move(set);
    controls.push_back(std::move(c));
    return *this;
}

DevPanel& DevPanel::Slider(std::string label, float min, float max, std::function<float()> get,
                           std::function<void(float)> set, const char* format) {
    DevControl c;
    c.kind = DevControl::Kind::Slider;
    c.label = std::move(label);
    // Bounds given the wrong way round are swapped, since std::clamp, later used on this range,
    // needs min not above max.
    c.min = std::min(min, max);
    c.max = std::max(min, max);
    c.value = std::move(get);
    c.setValue = std::move(set);
    c.format = format;
    controls.push_back(std::move(c));
    return *this;
}

DevPanel& DevPanel::Separator() {
    DevControl c;
    c.kind = DevControl::Kind::Separator;
    controls.push_back(std::move(c));
    return *this;
}

// With duplicate labels, the control added first is found.
DevControl* DevPanel::Find(std::string_view label) {
    for (DevControl& c : controls) {
        if (c.label == label)
            return &c;
    }
    return nullptr;
}

// With a Capacity of 4, the sixth sample goes to slot 1, next becomes 2 and count stays 4.
void FrameHistory::Record(const Sample& s) {
    samples[next] = s;
    next = (next + 1) % Capacity;
    count = std::min(count + 1, Capacity);
}

FrameHistory::Sample FrameHistory::Average() const {
    Sample sum;
    if (count == 0)
        return sum;
    for (std::size_t i = 0; i < count; ++i) {
        // Walks back from the newest sample. Adding Capacity first keeps the index from going
        // below zero when next is 0.
        const Sample& s = samples[(next + Capacity - 1 - i) % Capacity];
        sum.intervalMs += s.intervalMs;
        sum.logicMs += s.logicMs;
        sum.renderMs += s.renderMs;
    }
    const auto n = static_cast<float>(count);
    return {sum.intervalMs / n, sum.logicMs / n, sum.renderMs / n};
}

float FrameHistory::MaxWorkMs() const {
    float most = 0.f;
    for (std::size_t i = 0; i < count; ++i) {
        const Sample& s = samples[(next + Capacity - 1 - i) % Capacity];
        most = std::max(most, s.logicMs + s.renderMs);
    }
    return most;
}

// Writes the oldest sample first, as a graph running left to right needs; out must have room for
// Capacity floats.
std::size_t FrameHistory::WorkMs(float* out) const {
    // Slot 0 until the ring is full, and next itself from then on.
    const std::size_t oldest = (next + Capacity - count) % Capacity;
    for (std::size_t i = 0; i < count; ++i) {
        const Sample& s = samples[(oldest + i) % Capacity];
        out[i] = s.logicMs + s.renderMs;
    }
    return count;
}

DevPanel& DevTools::AddPanel(std::string title, bool open) {
    return panels.emplace_back(std::move(title), open);
}

DevPanel* DevTools::FindPanel(std::string_view title) {
    for (DevPanel& p : panels) {
        if (p.Title() == title)
            return &p;
    }
    return nullptr;
}

void DevTools::SetStateProvider(StateProvider provider, double seconds) {
    stateProvider = std::move(provider);
    refreshSeconds = std::max(0.0, seconds);
    // So far in the past that the next UpdateState asks the new provider without waiting.
    lastRefresh = -1e30;
}

void DevTools::UpdateState(double now) {
    if (!stateProvider || now - lastRefresh < refreshSeconds)
        return;
    // Set before the call, so a provider that throws also waits a whole interval. With 0.25
    // seconds and a refresh at 10.0, a call at 10.2 is skipped and one at 10.25 runs.
    lastRefresh = now;
    ++refreshes;
    try {
        state = stateProvider();
    } catch (const std::exception& e) {
        // Once per kind of failure, not four times a second.
        const bool repeated = state.is_object() && state.contains("error") &&
                              state["error"].is_string() && state["error"] == e.what();
        if (!repeated)
            Log::WarningF("dev overlay: the state could not be built: {}", e.what());
        // Serves as the state to show and as what the next failure is compared with. A success in
        // between replaces it, so the same error is then logged again.
        state = {{"error", e.what()}};
    }
}

// Runs the button's function without any drawing. Returns false for an unknown name, another kind
// of control or a missing function; an exception from the function reaches the caller.
bool DevTools::Press(std::string_view panel, std::string_view label) {
    DevPanel* p = FindPanel(panel);
    DevControl* c = p ? p->Find(label) : nullptr;
    if (!c || c->kind != DevControl::Kind::Button || !c->press)
        return false;
    c->press();
    return true;
}

bool DevTools::SetChecked(std::string_view panel, std::string_view label, bool checked) {
    DevPanel* p = FindPanel(panel);
    DevControl* c = p ? p->Find(label) : nullptr;
    if (!c || c->kind != DevControl::Kind::Checkbox || !c->setChecked)
        return false;
    c->setChecked(checked);
    return true;
}

bool DevTools::SetValue(std::string_view panel, std::string_view label, float value) {
    DevPanel* p = FindPanel(panel);
    DevControl* c = p ? p->Find(label) : nullptr;
    // NaN is refused because std::clamp would let it through. On a slider from 0 to 10, a value of
    // 12 is set as 10.
    if (!c || c->kind != DevControl::Kind::Slider || !c->setValue || std::isnan(value))
        return false;
    c->setValue(std::clamp(value, c->min, c->max));
    return true;
}

}  // namespace engine::sdl
