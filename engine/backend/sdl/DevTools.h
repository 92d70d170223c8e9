#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::sdl {

// One control of a developer panel. Which fields count depends on the kind.
struct DevControl {
    enum class Kind { Text, Button, Checkbox, Slider, Separator };
    Kind kind = Kind::Text;
    std::string label;
    bool sameLine = false;                 // placed right of the control before it
    std::function<std::string()> text;     // Text: asked each time it is drawn
    std::function<void()> press;           // Button
    std::function<bool()> checked;         // Checkbox: the current state
    std::function<void(bool)> setChecked;  // Checkbox
    std::function<float()> value;          // Slider: the current value
    std::function<void(float)> setValue;   // Slider: called with a value in [min, max]
    float min = 0.f, max = 1.f;            // Slider
    const char* format = "%.2f";           // Slider: how the value reads
};

// A titled group of controls, drawn as one collapsible section.
class DevPanel {
  public:
    DevPanel(std::string title, bool open) : title(std::move(title)), open(open) {}

    DevPanel& Text(std::function<std::string()> text);
    DevPanel& Button(std::string label, std::function<void()> press, bool sameLine = false);
    DevPanel& Checkbox(std::string label, std::function<bool()> get, std::function<void(bool)> set);
    DevPanel& Slider(std::string label, float min, float max, std::function<float()> get,
                     std::function<void(float)> set, const char* format = "%.2f");
    DevPanel& Separator();

    const std::string& Title() const { return title; }
    bool OpenAtFirst() const { return open; }
    std::vector<DevControl>& Controls() { return controls; }
    const std::vector<DevControl>& Controls() const { return controls; }
    DevControl* Find(std::string_view label);

  private:
    std::string title;
    bool open;  // whether the section starts unfolded
    std::vector<DevControl> controls;
};

// Recent frames for the frame-time readout: a ring of the last Capacity.
class FrameHistory {
  public:
    static constexpr std::size_t Capacity = 120;
    struct Sample {
        float intervalMs = 0.f;  // since the frame before (0 when frames are simulated)
        float logicMs = 0.f;     // the engine's frame
        float renderMs = 0.f;    // drawing it
    };

    void Record(const Sample& s);
    std::size_t Count() const { return count; }
    const Sample& Last() const { return samples[(next + Capacity - 1) % Capacity]; }
    // Over the recorded frames; zeros when there are none.
    Sample Average() const;
    float MaxWorkMs() const;  // the slowest logic + render
    // The work (logic + render) of each recorded frame, oldest first, into a
    // caller's buffer of Capacity floats; returns how many were written.
    std::size_t WorkMs(float* out) const;

  private:
    std::array<Sample, Capacity> samples{};
    std::size_t next = 0, count = 0;
};

// What the developer overlay shows, free of any drawing: panels of controls
// that the application fills with its own actions, a state provider, and
// the frame history. Tests drive it by the controls' labels.
class DevTools {
  public:
    using StateProvider = std::function<nlohmann::ordered_json()>;

    DevPanel& AddPanel(std::string title, bool open = true);
    std::deque<DevPanel>& Panels() { return panels; }
    DevPanel* FindPanel(std::string_view title);

    // The state shown under "State", asked again at most every
    // `refreshSeconds` of real time (building it may cost more than a frame
    // can spare).
    void SetStateProvider(StateProvider provider, double refreshSeconds = 0.25);
    // Refreshes the state when it is due at `nowSeconds` (real time). A
    // provider that throws leaves {"error": why} in its place.
    void UpdateState(double nowSeconds);
    bool HasStateProvider() const { return static_cast<bool>(stateProvider); }
    const nlohmann::ordered_json& State() const { return state; }
    std::size_t StateRefreshes() const { return refreshes; }

    // Acting as a click would: false when no such control exists.
    bool Press(std::string_view panel, std::string_view label);
    bool SetChecked(std::string_view panel, std::string_view label, bool checked);
    bool SetValue(std::string_view panel, std::string_view label, float value);

    FrameHistory& Frames() { return frames; }
    const FrameHistory& Frames() const { return frames; }

  private:
    std::deque<DevPanel> panels;  // a deque: AddPanel's references stay valid
    StateProvider stateProvider;
    double refreshSeconds = 0.25;
    double lastRefresh = -1e30;
    std::size_t refreshes = 0;
    nlohmann::ordered_json state;
    FrameHistory frames;
};

}  // namespace engine::sdl
