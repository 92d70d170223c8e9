/*
 * Draws a Dear ImGui developer window and a full-screen ad over the game, and decides which window
 * events belong to them. HandleEvent sorts pointer events through Impl::Pointer, using window
 * rectangles that Render recorded, so hit tests work on the previous frame's layout. Render starts
 * ImGui on first use, then scales font and style, hands over the collected pointer state and
 * builds the frame, in that order, because NewFrame reads both the input and the font atlas. The
 * window's content comes from DevTools, whose callbacks run during drawing.
 */
#include "engine/backend/sdl/DevOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/backend/sdl/FontFinder.h"
#include "engine/backend/sdl/FrameStats.h"
#include "engine/log/Log.h"
#include "engine/sdk/LocalAdKit.h"

namespace engine::sdl {

namespace {

constexpr float baseFontPoints = 15.f;  // at the density of a desktop monitor
constexpr int buttonSlots = 8;          // SDL's mouse buttons 1..7

// ImGui keeps one current context per process; every entry point sets ours
// and puts the previous one back.
class ContextScope {
  public:
    // Keep it as a local for as long as ImGui calls are made: the destructor puts the earlier
    // context back on every way out, early returns included.
    explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) {
        ImGui::SetCurrentContext(c);
    }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

  private:
    ImGuiContext* previous;
};

// An application action must not take the frame down with it (nor leave an
// ImGui window open).
template <class F>
void Guarded(const std::string& what, F&& f) {
    // The exception stops here, so the drawing code around the call still reaches the End or PopID
    // that ImGui requires for its Begin or PushID.
    try {
        f();
    } catch (const std::exception& e) {
        Log::WarningF("dev overlay: {} failed: {}", what, e.what());
    }
}

// Picks the events that Pointer sorts by position and ownership; keyboard and text events go by
// ImGui's capture flags instead.
bool IsPointer(Uint32 type) {
    switch (type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return true;
        default:
            return false;
    }
}

// A JSON value as a tree: objects and arrays fold, scalars read "key: value".
// Small flat objects (a handful of figures) start unfolded.
void JsonTree(const std::string& key, const nlohmann::ordered_json& value, int depth) {
    if (!value.is_structured()) {
        const std::string line = key + ": " + value.dump();
        ImGui::TextUnformatted(line.c_str());
        return;
    }
    if (value.empty()) {
        const std::string line = key + (value.is_object() ? ": {}" : ": []");
        ImGui::TextUnformatted(line.c_str());
        return;
    }
    // Flat means an object of at most ten entries with no object or array among them. An array is
    // never flat, so it starts folded.
    bool flat = value.is_object() && value.size() <= 10;
    for (const auto& item : value)
        flat = flat && !item.is_structured();
    // DrawState draws the top-level entries at depth 1, so a flat one starts open, while the same
    // object at depth 2 starts folded. The flag only sets the first state; after that ImGui
    // remembers what the user did.
    const ImGuiTreeNodeFlags flags = flat && depth <= 1 ? ImGuiTreeNodeFlags_DefaultOpen : 0;
    const std::string label = value.is_array() ? fmt::format("{} [{}]", key, value.size()) : key;
    // The key is the node's id and the label only its text. An array going from "units [3]" to
    // "units [4]" therefore stays unfolded, which it would not if the count were part of the id.
    if (!ImGui::TreeNodeEx(key.c_str(), flags, "%s", label.c_str()))
        return;
    if (value.is_object()) {
        for (const auto& [k, v] : value.items())
            JsonTree(k, v, depth + 1);
    } else {
        for (std::size_t i = 0; i < value.size(); ++i)
            JsonTree(std::to_string(i), value[i], depth + 1);
    }
    // Pairs with a TreeNodeEx that returned true; a folded node has already returned above and
    // must not be popped.
    ImGui::TreePop();
}

}  // namespace

// What the overlay keeps between events and frames. Pointer writes the mouse, ownership and press
// fields as events arrive; Render reads them, clears the press latches and refills rects for the
// next events.
struct DevOverlay::Impl {
    SDL_Window* window = nullptr;
    ImGuiContext* context = nullptr;
    bool started = false;
    float bakedScale = 0.f;            // font pixels per point the atlas was made for
    float uiScale = 1.f;               // ImGui sizes per window point (display density)
    std::vector<ImVec4> rects;         // last frame's windows: x0, y0, x1, y1 in window points
    bool adOnScreen = false;           // the ad screen was drawn last frame
    ImVec2 mouse{-FLT_MAX, -FLT_MAX};  // window points; what SDL's mouse state may not know
    // Indexed by SDL's button number, so index 1 is the left button.
    std::array<bool, buttonSlots> overlayOwns{};     // presses that began on the overlay
    std::array<bool, buttonSlots> pressed{};         // down since the last frame
    std::unordered_map<SDL_FingerID, bool> fingers;  // held fingers: true when the overlay's
    bool fingerPressed = false;                      // a finger went down since the last frame
    // Filled by FrameHistory::WorkMs, which writes at most Capacity values.
    std::array<float, FrameHistory::Capacity> plot{};

    bool Start();
    void Stop();
    void Scale(int drawableWidth);
    bool OverOverlay(ImVec2 p) const;
    ImVec2 FingerPoint(float x, float y) const;
    bool Pointer(const SDL_Event& e, bool adShowing);
};

// Sets up ImGui on the GL context that is current at the call. A failure undoes what was already
// set up and leaves context null, which Stop takes as nothing to do.
bool DevOverlay::Impl::Start() {
    context = ImGui::CreateContext();
    ContextScope scope(context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    const char* glsl =
        profile == SDL_GL_CONTEXT_PROFILE_ES ? "#version 300 es" : "#version 330 core";
    if (!ImGui_ImplSDL2_InitForOpenGL(window, SDL_GL_GetCurrentContext())) {
        ImGui::DestroyContext(context);
        context = nullptr;
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init(glsl)) {
        // The SDL backend is already running at this point, so it is shut down before the context
        // that holds its data goes.
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(context);
        context = nullptr;
        return false;
    }
    started = true;
    return true;
}

// Does nothing if ImGui never started. The backends go first, as their shutdown needs our context
// current, and the inner block hands the previous context back before ours is destroyed.
void DevOverlay::Impl::Stop() {
    if (!context)
        return;
    {
        ContextScope scope(context);
        if (started) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
        }
    }
    ImGui::DestroyContext(context);
    context = nullptr;
    started = false;
}

// Text is baked at the drawable's pixel size (sharp on a high-DPI screen)
// and sized for the display's density: a phone's 400 dpi screen gets about
// 2.5 times a desktop's points.
void DevOverlay::Impl::Scale(int drawableWidth) {
    int pointsWide = 0, pointsHigh = 0;
    SDL_GetWindowSize(window, &pointsWide, &pointsHigh);
    // Drawable pixels per window point: 2560 pixels across a 1280 point window give 2. A window
    // without width counts as 1.
    const float pixelScale =
        pointsWide > 0 ? std::max(1.f, static_cast<float>(drawableWidth) / pointsWide) : 1.f;
    // The display's own figure, not the engine's: that one guesses a phone's
    // when SDL cannot tell, and a desktop window would get phone-sized text.
    float dpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0)
        dpi = 0.f;
    // 160 dpi counts as 1, so a 400 dpi screen gives 2.5, while a 96 dpi one is raised to 1.
    const float density = dpi > 0.f ? std::clamp(dpi / 160.f, 1.f, 4.f) : 1.f;
    const float wanted = pixelScale * density;
    // The atlas is rebuilt only when the scale changes. The wanted scale is at least 1 and
    // bakedScale starts at 0, so the first call always gets past this test.
    if (std::abs(wanted - bakedScale) < 0.01f)
        return;
    bakedScale = wanted;
    uiScale = density;

    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const float pixels = std::round(baseFontPoints * wanted);
    ImFont* font = nullptr;
    if (auto file = FontFinder::ForPattern("sans-serif"))
        font = io.Fonts->AddFontFromFileTTF(file->c_str(), pixels);
    if (!font) {
        ImFontConfig config;
        config.SizePixels = pixels;
        io.Fonts->AddFontDefault(&config);
    }
    // Glyphs are baked in pixels but ImGui lays out in window points, so the pixel scale is
    // divided out again. With pixelScale 2 and density 1 the font is baked at 30 pixels and shown
    // at 15 points; with 1 and 2.5 it is baked at 38 (37.5 rounded) and shown at 38.
    io.FontGlobalScale = 1.f / pixelScale;
    // The old texture belongs to the atlas just cleared, so it is replaced before the new glyph
    // positions are used.
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();

    // Starts from a fresh style because ScaleAllSizes multiplies what is there: scaling the live
    // one by 2 and later by 2.5 would give 5.
    ImGuiStyle style;
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 6.f;
    style.FrameRounding = 4.f;
    style.ScaleAllSizes(density);
    ImGui::GetStyle() = style;
}

// The right and bottom edges are outside: a window from x 8 to 428 takes 8 but not 428. The ad
// adds no rectangle, which is why callers test adShowing separately.
bool DevOverlay::Impl::OverOverlay(ImVec2 p) const {
    for (const ImVec4& r : rects) {
        if (p.x >= r.x && p.x < r.z && p.y >= r.y && p.y < r.w)
            return true;
    }
    return false;
}

// SDL gives finger positions as fractions of the window: 0.5 across a 400 point window is 200.
ImVec2 DevOverlay::Impl::FingerPoint(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {x * static_cast<float>(w), y * static_cast<float>(h)};
}

// Whether a pointer event is the overlay's. Releases follow their presses.
bool DevOverlay::Impl::Pointer(const SDL_Event& e, bool adShowing) {
    // Higher buttons share the last slot: button 9 lands in slot 7, which keeps the index within
    // the arrays.
    auto slot = [](Uint8 button) { return std::min<int>(button, buttonSlots - 1); };
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // Mouse events that SDL makes up from touches leave the state alone, since the finger
            // events carry the same touch. While an ad plays they are still swallowed.
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                return adShowing;
            mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            bool owned = false;
            for (bool b : overlayOwns)
                owned |= b;
            // A left drag that began in the game stays the game's even when it crosses the overlay
            // window; a drag that began on the overlay is covered by owned, wherever it goes.
            const bool gameHolds = (e.motion.state & SDL_BUTTON_LMASK) && !overlayOwns[1];
            return adShowing || owned || (!gameHolds && OverOverlay(mouse));
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return adShowing;
            mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            const int b = slot(e.button.button);
            // Latched until Render, so a click pressed and released between two frames still shows
            // ImGui a button down.
            pressed[b] = true;
            overlayOwns[b] = adShowing || OverOverlay(mouse);
            return overlayOwns[b];
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return adShowing;
            mouse = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            const int b = slot(e.button.button);
            // Ownership comes from the press, not from where the pointer is now, so the release
            // goes to whoever got the press.
            const bool owned = overlayOwns[b];
            overlayOwns[b] = false;
            return owned;
        }
        case SDL_MOUSEWHEEL:
            return adShowing || OverOverlay(mouse);
        case SDL_FINGERDOWN: {
            mouse = FingerPoint(e.tfinger.x, e.tfinger.y);
            fingerPressed = true;
            const bool mine = adShowing || OverOverlay(mouse);
            // Recorded for the game's fingers too: later moves and the release are looked up here
            // instead of being tested by position.
            fingers[e.tfinger.fingerId] = mine;
            return mine;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end())
                return adShowing;
            // Only a finger the overlay owns moves ImGui's pointer; one that is playing the game
            // must not drag it about.
            if (it->second)
                mouse = FingerPoint(e.tfinger.x, e.tfinger.y);
            return it->second;
        }
        case SDL_FINGERUP: {
            auto it = fingers.find(e.tfinger.fingerId);
            if (it == fingers.end())
                return adShowing;
            const bool mine = it->second;
            fingers.erase(it);
            return mine;
        }
        default:
            return false;
    }
}

DevOverlay::DevOverlay(SDL_Window* window) : impl(std::make_unique<Impl>()) {
    impl->window = window;
}

DevOverlay::~DevOverlay() {
    impl->Stop();
}

void DevOverlay::SetVisible(bool value) {
    if (value == visible)
        return;
    visible = value;
    if (!visible) {
        // Nothing the overlay held stays held, and its cursor goes.
        impl->rects.clear();
        impl->overlayOwns.fill(false);
        for (auto& [id, mine] : impl->fingers)
            mine = false;
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

// An ad alone is enough, even with the developer window hidden. After a failed start nothing is
// drawn, so the start is not tried again.
bool DevOverlay::WantsDraw() const {
    if (failed)
        return false;
    const sdk::LocalAdKit* kit = sdk::LocalAdKit::Current();
    return visible || (kit && kit->IsShowing());
}

bool DevOverlay::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1) {
        // Key repeats are swallowed without toggling, or holding F1 would make the window flicker.
        if (e.key.repeat == 0)
            Toggle();
        return true;
    }
    if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F1)
        return true;
    const sdk::LocalAdKit* kit = sdk::LocalAdKit::Current();
    // Render sets adOnScreen, so an ad takes input only once it has been drawn; before that, a
    // press still goes to the game.
    const bool adShowing = kit && kit->IsShowing() && impl->adOnScreen;
    if (!visible && !adShowing)
        return false;
    bool mine = false;
    if (IsPointer(e.type))
        mine = impl->Pointer(e, adShowing);
    if (impl->started) {
        ContextScope scope(impl->context);
        // ImGui is told of the event whoever owns it. The capture flags read below were worked out
        // in its last NewFrame.
        ImGui_ImplSDL2_ProcessEvent(&e);
        const ImGuiIO& io = ImGui::GetIO();
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_TEXTINPUT)
            mine = io.WantCaptureKeyboard || io.WantTextInput;
    }
    return mine;
}

void DevOverlay::Render(int width, int height, const FrameStats& stats, double nowSeconds) {
    if (!WantsDraw() || width <= 0 || height <= 0)
        return;
    if (!impl->started) {
        if (!impl->Start()) {
            failed = true;
            visible = false;
            Log::Error("dev overlay: Dear ImGui could not start on this OpenGL context");
            return;
        }
    }
    ContextScope scope(impl->context);
    // Comes before NewFrame because the font atlas must not change once a frame has begun.
    impl->Scale(width);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();

    // SDL's mouse state misses events pushed by hand and touches (they are
    // not turned into mouse events): what the events said wins.
    ImGuiIO& io = ImGui::GetIO();
    // The starting value of -FLT_MAX means no pointer event has come in yet; the backend's
    // position is kept then.
    if (impl->mouse.x > -FLT_MAX)
        io.MousePos = impl->mouse;
    for (int b = 1; b <= 3; ++b) {
        // SDL numbers left 1, middle 2 and right 3, while ImGui uses left 0, right 1 and middle 2.
        const int imguiButton = b == SDL_BUTTON_LEFT ? 0 : (b == SDL_BUTTON_RIGHT ? 1 : 2);
        io.MouseDown[imguiButton] = io.MouseDown[imguiButton] || impl->pressed[b];
    }
    // A finger acts as the left button. The latch adds taps that began and ended since the last
    // frame.
    bool fingerHeld = impl->fingerPressed;
    for (const auto& [id, mine] : impl->fingers)
        fingerHeld |= mine;
    io.MouseDown[0] = io.MouseDown[0] || fingerHeld;
    impl->pressed.fill(false);
    impl->fingerPressed = false;
    // ImGui needs a time step above zero.
    if (io.DeltaTime <= 0.f)
        io.DeltaTime = 1.f / 1000.f;

    ImGui::NewFrame();
    impl->rects.clear();
    const ImVec2 display = io.DisplaySize;
    const float s = impl->uiScale;

    sdk::LocalAdKit* kit = sdk::LocalAdKit::Current();
    impl->adOnScreen = kit && kit->IsShowing();
    if (impl->adOnScreen) {
        // The stand-in for a network's full-screen ad: it covers the game
        // and takes every touch until it ends or is closed.
        ImGui::SetNextWindowPos({0.f, 0.f});
        ImGui::SetNextWindowSize(display);
        ImGui::SetNextWindowBgAlpha(0.94f);
        ImGui::Begin("##ad", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoSavedSettings);
        const sdk::RewardedAdRequest* r = kit->ShowingRequest();
        const std::string title = fmt::format("Rewarded ad \"{}\"", r ? r->placement : "");
        ImGui::SetCursorPos({24.f * s, display.y * 0.35f});
        ImGui::TextUnformatted(title.c_str());
        ImGui::SetCursorPosX(24.f * s);
        // Rounded up, so 0.3 seconds left still reads 1, and 0 appears only when the countdown has
        // run out.
        const std::string left = fmt::format("reward in {:.0f} s", std::ceil(kit->SecondsLeft()));
        ImGui::TextUnformatted(left.c_str());
        ImGui::SetCursorPosX(24.f * s);
        if (ImGui::Button("Visit advertiser"))
            kit->Click();
        ImGui::SameLine();
        if (ImGui::Button("Close (no reward)"))
            kit->Close();
        ImGui::End();
    }

    if (visible) {
        // FirstUseEver leaves the user's later moves and resizes alone; with no ini file, a new
        // run starts from here again. At scale 1 a 400 point wide display gives a width of 384, a
        // 1280 point one 420.
        ImGui::SetNextWindowPos({8.f * s, 8.f * s}, ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(
            {std::min(display.x - 16.f * s, 420.f * s), std::min(display.y - 16.f * s, 760.f * s)},
            ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowBgAlpha(0.9f);
        bool open = true;
        if (ImGui::Begin("Developer (F1)", &open)) {
            DrawFrame(stats);
            for (std::size_t i = 0; i < tools.Panels().size(); ++i) {
                // Panels may share a title or control labels; the index on the id stack keeps
                // their widgets apart.
                ImGui::PushID(static_cast<int>(i));
                DrawPanel(tools.Panels()[i]);
                ImGui::PopID();
            }
            DrawState(nowSeconds);
        }
        // Read before End, while this is still the current window, and also when it is folded, so
        // that its title bar keeps taking presses.
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        impl->rects.push_back({pos.x, pos.y, pos.x + size.x, pos.y + size.y});
        ImGui::End();
        // Hidden only after End, and after rects was filled, so that SetVisible also clears the
        // rectangle just added.
        if (!open)
            SetVisible(false);
    }

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++framesDrawn;
    (void)height;
}

void DevOverlay::DrawFrame(const FrameStats& stats) {
    if (!ImGui::CollapsingHeader("Frame", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    const FrameHistory& h = tools.Frames();
    if (h.Count() == 0) {
        ImGui::TextUnformatted("no frame timed yet");
    } else {
        const FrameHistory::Sample last = h.Last();
        const FrameHistory::Sample mean = h.Average();
        const float lastWork = last.logicMs + last.renderMs;
        const float meanWork = mean.logicMs + mean.renderMs;
        std::string line = fmt::format("work {:.2f} ms, average {:.2f}, slowest {:.2f}", lastWork,
                                       meanWork, h.MaxWorkMs());
        ImGui::TextWrapped("%s", line.c_str());
        line = fmt::format("logic {:.2f} ms, render {:.2f} ms", last.logicMs, last.renderMs);
        if (mean.intervalMs > 0.f)
            line += fmt::format(", {:.0f} fps", 1000.f / mean.intervalMs);
        ImGui::TextWrapped("%s", line.c_str());
        const std::size_t n = h.WorkMs(impl->plot.data());
        // Scaled to the usual frame, not the slowest (a shader compile would
        // flatten everything else), and to a 60 fps frame at least.
        std::array<float, FrameHistory::Capacity> sorted = impl->plot;
        std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
        // The time nine tenths of the way up the sorted copy: index 90 of 100 samples, index 0 of
        // one. A usual 8 ms gives a top of 16.7, a usual 20 ms gives 30. The plot itself keeps its
        // time order.
        const float usual = sorted[n * 9 / 10];
        const float top = std::max(16.7f, usual * 1.5f);
        ImGui::PlotLines("##frames", impl->plot.data(), static_cast<int>(n), 0,
                         fmt::format("0 .. {:.0f} ms", top).c_str(), 0.f, top,
                         {ImGui::GetContentRegionAvail().x, 48.f * impl->uiScale});
    }
    const std::string draws = fmt::format(
        "{} meshes drawn ({} merged, {} culled), {} mesh + {} quad draws", stats.meshesDrawn,
        stats.meshesMerged, stats.meshesCulled, stats.meshDraws, stats.batchDraws);
    ImGui::TextWrapped("%s", draws.c_str());
    const std::string more = fmt::format("{} vertices, {} particles, {} uploads", stats.vertices,
                                         stats.particles, stats.uploads);
    ImGui::TextWrapped("%s", more.c_str());
}

// Asks the application for its values on each frame the panel is open and stores none, so changes
// made elsewhere show up too. A folded panel calls none of its controls' functions.
void DevOverlay::DrawPanel(DevPanel& panel) {
    const ImGuiTreeNodeFlags flags = panel.OpenAtFirst() ? ImGuiTreeNodeFlags_DefaultOpen : 0;
    if (!ImGui::CollapsingHeader(panel.Title().c_str(), flags))
        return;
    const std::string& title = panel.Title();
    for (DevControl& c : panel.Controls()) {
        if (c.sameLine)
            ImGui::SameLine();
        switch (c.kind) {
            case DevControl::Kind::Text: {
                std::string text;
                Guarded(title + " text", [&] { text = c.text ? c.text() : c.label; });
                ImGui::TextWrapped("%s", text.c_str());
                break;
            }
            case DevControl::Kind::Button:
                // The widget call stands first in the condition, so the button is drawn even when
                // it has no function.
                if (ImGui::Button(c.label.c_str()) && c.press)
                    Guarded(title + " / " + c.label, c.press);
                break;
            case DevControl::Kind::Checkbox: {
                bool on = false;
                // A missing or failing getter shows the box unchecked.
                Guarded(title + " / " + c.label, [&] { on = c.checked && c.checked(); });
                if (ImGui::Checkbox(c.label.c_str(), &on) && c.setChecked)
                    Guarded(title + " / " + c.label, [&] { c.setChecked(on); });
                break;
            }
            case DevControl::Kind::Slider: {
                float v = c.min;
                Guarded(title + " / " + c.label, [&] { v = c.value ? c.value() : c.min; });
                // ImGui lets the user type a number into a slider, which can fall outside the
                // range, hence the clamp. NaN would pass through std::clamp, so it is dropped
                // first.
                if (ImGui::SliderFloat(c.label.c_str(), &v, c.min, c.max, c.format) && c.setValue &&
                    !std::isnan(v))
                    Guarded(title + " / " + c.label,
                            [&] { c.setValue(std::clamp(v, c.min, c.max)); });
                break;
            }
            case DevControl::Kind::Separator:
                ImGui::Separator();
                break;
        }
    }
}

void DevOverlay::DrawState(double nowSeconds) {
    if (!tools.HasStateProvider())
        return;
    // Stands before the header test, so the state is refreshed even while the section is folded.
    tools.UpdateState(nowSeconds);
    if (!ImGui::CollapsingHeader("State", ImGuiTreeNodeFlags_DefaultOpen))
        return;
    if (ImGui::SmallButton("Copy as JSON"))
        ImGui::SetClipboardText(tools.State().dump(2).c_str());
    const nlohmann::ordered_json& state = tools.State();
    if (state.is_object()) {
        for (const auto& [k, v] : state.items())
            JsonTree(k, v, 1);
    } else {
        JsonTree("state", state, 1);
    }
}

}  // namespace engine::sdl
