/*
 * Runs the game's loop against an SDL window. Polled events turn into focus, pause, quit and
 * pointer reports to the engine; a frame of engine logic follows, and the scene is drawn into the
 * renderer's target, which is then copied to the window or read back for a PNG. Run does this in
 * real time, while Step advances the logic alone and drops events other than quit, so that
 * RenderFrame or SaveScreenshot can draw the result afterwards. The shared state sits in Impl,
 * which borrows the engine: the engine must still be alive when the driver is destroyed.
 */
#include "engine/backend/sdl/SdlDriver.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/DevOverlay.h"
#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/GlWindow.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/runtime/BootClock.h"
#include "engine/runtime/Engine.h"

namespace engine::sdl {

// The match is exact and case-sensitive. "automatic", which GlApiName can return, is not accepted
// here and gives nullopt like any other text.
std::optional<GlApi> ParseGlApi(std::string_view text) {
    if (text == "desktop")
        return GlApi::Desktop;
    if (text == "es")
        return GlApi::Es;
    return std::nullopt;
}

const char* GlApiName(GlApi api) {
    switch (api) {
        case GlApi::Desktop:
            return "desktop";
        case GlApi::Es:
            return "es";
        // Automatic leaves the switch for the shared return, which also answers for a value
        // outside the enum.
        case GlApi::Automatic:
            break;
    }
    return "automatic";
}

// Members are destroyed in reverse order of declaration, so the overlay goes first, then the
// renderer, then the window whose GL context they use. Keep `window` above `renderer` and `dev`
// when adding fields.
struct SdlDriver::Impl {
    Engine* engine = nullptr;
    SdlAudio* audio = nullptr;  // owned by the engine's audio system while installed
    std::unique_ptr<GlWindow> window;
    Renderer renderer;
    WindowSettings settings;
    // Counts engine frames, from Run and Step alike; drawing alone does not add to it.
    std::uint64_t frames = 0;
    // The window is taken to start focused and running, so a first focus-gained event matches this
    // value and sends the engine nothing.
    bool focused = true;
    bool paused = false;
    bool resumed = false;   // unpaused since the frame clock last read the time
    bool appEvents = true;  // false while simulating for a picture
    int sleepTimeout = std::numeric_limits<int>::min();  // the game's sleep setting last applied
    // The last drawable size given to Screen, in pixels. MousePoint and FingerPoint flip and scale
    // with it, so it must be set before pointer events arrive; Open sees to that.
    int screenWidth = 0, screenHeight = 0;
    std::unordered_map<SDL_FingerID, int> fingers;  // SDL's finger ids to the input's (1, 2...)
    // One sample per frame drawn by Run, emptied when the next Run starts.
    std::vector<double> renderMs, frameMs, logicMs;
    Timing timing;
    std::unique_ptr<DevOverlay> dev;  // destroyed first: it needs the GL context
    float lastLogicMs = 0.f;          // the engine's last frame, for the overlay

    void PumpEvents();
    void UpdateScreen();
    glm::vec2 MousePoint(int x, int y) const;
    glm::vec2 FingerPoint(float x, float y) const;
    int FingerId(SDL_FingerID id, bool assign);
    void Pointer(const SDL_Event& e);
    void SetFocus(bool value);
    void SetPaused(bool value);
    void LetGoOfPointers();
    void KeepAwake();
    void QuitFromWindow();
    void Draw(const DrawList* overlay);
};

// Only a change reaches the engine. Going to the background can report the loss of focus by two
// routes, the app event and the window event, and the second is then ignored.
void SdlDriver::Impl::SetFocus(bool value) {
    if (value == focused)
        return;
    focused = value;
    engine->NotifyFocus(value);
}

void SdlDriver::Impl::SetPaused(bool value) {
    if (value == paused)
        return;
    paused = value;
    // Set on unpausing and left set until Run clears it, so a pause and restore handled within one
    // pump still restarts the frame clock.
    resumed |= !value;
    if (audio)
        audio->Pause(value);
    engine->NotifyPause(value);
}

// The engine's screen is the drawable in pixels (twice the window's points
// on a high-DPI display).
void SdlDriver::Impl::UpdateScreen() {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    // An empty drawable keeps the last real size, so the game does not see a 0 by 0 screen. An
    // unchanged size returns early, which lets Draw call this each frame at little cost.
    if (w <= 0 || h <= 0 || (w == screenWidth && h == screenHeight))
        return;
    screenWidth = w;
    screenHeight = h;
    Screen::SetSize(w, h);
    float dpi = 0.f;
    // SDL's figure is scaled in the same way as the size: 96 dpi with a pixel scale of 2 gives
    // 192. If the display or its density cannot be read, Screen keeps the value it had.
    const int display = SDL_GetWindowDisplayIndex(window->Handle());
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.f)
        Screen::SetDpi(dpi * window->PixelScale());
}

// SDL reports window points from the top left; the input wants pixels from
// the bottom left.
glm::vec2 SdlDriver::Impl::MousePoint(int x, int y) const {
    // With a pixel scale of 2 and a screen 1920 pixels high, the point (10, 0) at the top becomes
    // (20, 1919), and (10, 959) near the bottom becomes (20, 1).
    const float scale = window->PixelScale();
    return {static_cast<float>(x) * scale,
            static_cast<float>(screenHeight - 1) - static_cast<float>(y) * scale};
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the pixel size
// and need no pixel scale. On a 1080 by 1920 screen (0.5, 0.5) becomes (540, 959).
glm::vec2 SdlDriver::Impl::FingerPoint(float x, float y) const {
    return {x * static_cast<float>(screenWidth),
            static_cast<float>(screenHeight - 1) - y * static_cast<float>(screenHeight)};
}

// Looks up the input's id for an SDL finger. With `assign` an unknown finger gets the lowest free
// id; without it the answer is -1, which tells Pointer to skip the event.
int SdlDriver::Impl::FingerId(SDL_FingerID id, bool assign) {
    if (auto it = fingers.find(id); it != fingers.end())
        return it->second;
    if (!assign)
        return -1;
    int next = 1;  // 0 is the mouse's touch
    // Tries 1, 2, 3 and so on until no held finger has the number. With 1 and 3 held, 1 is taken,
    // 2 is free and the new finger gets 2. The break skips the loop's increment, so `next` is
    // still the free number afterwards.
    for (bool taken = true; taken; ++next) {
        taken = false;
        for (const auto& [sdlId, ours] : fingers)
            taken |= ours == next;
        if (!taken)
            break;
    }
    fingers.emplace(id, next);
    return next;
}

// Mouse and touch become the input's reports. The left button is the phone's
// single touch (finger 0); the other buttons, the wheel and the hover stay
// the mouse's. SDL's own translations between the two (mouse events made up
// from fingers, fingers made up from the mouse) are dropped, so one press is
// never counted twice.
void SdlDriver::Impl::Pointer(const SDL_Event& e) {
    // Looked up for each event; without an input system pointer events are dropped.
    InputSystem* input = engine->GetSystem<InputSystem>();
    if (!input)
        return;
    const bool fingerEvent =
        e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP;
    if (fingerEvent && e.tfinger.touchId == SDL_MOUSE_TOUCHID)
        return;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            // The hover follows the mouse with or without a button held; touch 0 moves only while
            // the left button is down.
            input->FeedMouseMove(MousePoint(e.motion.x, e.motion.y));
            if (e.motion.state & SDL_BUTTON_LMASK)
                input->FeedTouchMove(0, MousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            const glm::vec2 p = MousePoint(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // The hover position is brought up to the click first, so the input does not handle a
            // press while still holding an older mouse position.
            input->FeedMouseMove(p);
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    input->FeedTouchDown(0, p);
                else
                    input->FeedTouchUp(0, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT ||
                       e.button.button == SDL_BUTTON_MIDDLE) {
                // SDL numbers the middle button 2 and the right one 3; the input takes 1 for right
                // and 2 for middle. Other extra buttons are not reported.
                input->FeedMouseButton(e.button.button == SDL_BUTTON_RIGHT ? 1 : 2, down, p);
            }
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input->FeedMouseScroll(
                    {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        case SDL_FINGERDOWN:
            input->FeedTouchDown(FingerId(e.tfinger.fingerId, true),
                                 FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // A finger let go by LetGoOfPointers is no longer in the map, so its later motion and
            // lift are ignored until it touches down again.
            if (const int id = FingerId(e.tfinger.fingerId, false); id >= 0)
                input->FeedTouchMove(id, FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (const int id = FingerId(e.tfinger.fingerId, false); id >= 0) {
                input->FeedTouchUp(id, FingerPoint(e.tfinger.x, e.tfinger.y));
                // Forgotten only after the lift has been reported, since the id is needed for the
                // report. The number is then free for the next finger.
                fingers.erase(e.tfinger.fingerId);
            }
            break;
        default:
            break;
    }
}

// Fingers and buttons held when the game loses the screen are let go: no
// click comes of them.
void SdlDriver::Impl::LetGoOfPointers() {
    if (auto* input = engine->GetSystem<InputSystem>())
        input->FeedCancelAll();
    fingers.clear();
}

// The game's screen sleep setting: "never sleep" keeps the display lit (on a
// phone SDL holds the window's keep-screen-on flag), anything else leaves it
// to the system.
void SdlDriver::Impl::KeepAwake() {
    const int wanted = engine->SleepTimeout();
    // The starting value of `sleepTimeout` is the lowest int, so the first frame applies the
    // game's setting whatever it is. After that SDL is called only when the setting changes.
    if (wanted == sleepTimeout)
        return;
    sleepTimeout = wanted;
    if (wanted == Screen::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// SDL_QUIT and SDL_APP_TERMINATING may both arrive, and the game may already have asked to quit;
// the check keeps the window from sending a further quit notification. The engine is notified
// before the request that ends the loops.
void SdlDriver::Impl::QuitFromWindow() {
    if (engine->QuitRequested())
        return;
    engine->NotifyQuit();
    engine->RequestQuit();
}

// Frame step 1: the window's events become the engine's notifications.
void SdlDriver::Impl::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The overlay sees events first, and one it consumes goes no further, so a click on a
        // panel does not also reach the game. During Step it is passed over and the events are
        // polled and dropped, apart from quit.
        if (appEvents && dev->HandleEvent(e))
            continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                QuitFromWindow();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                // The phone may stop or kill the process once this returns:
                // the game leaves (its messages flush the store) and pauses.
                if (appEvents) {
                    // Pointers are cancelled while the game still has focus and is running; then
                    // focus goes, then the pause starts. Coming back reverses the last two:
                    // unpaused first, then focused.
                    LetGoOfPointers();
                    SetFocus(false);
                    SetPaused(true);
                }
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (appEvents) {
                    SetPaused(false);
                    SetFocus(true);
                }
                break;
            case SDL_WINDOWEVENT:
                if (!appEvents)
                    break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // As on the way to the background, held input is cancelled before the game
                        // hears that it lost focus. Losing focus alone does not pause the game.
                        LetGoOfPointers();
                        SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateScreen();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                if (appEvents)
                    Pointer(e);
                break;
            default:
                break;
        }
    }
}

// Draws into the renderer's target and presents nothing; the callers copy the target to the window
// or read it back. With an empty drawable it returns without drawing.
void SdlDriver::Impl::Draw(const DrawList* overlay) {
    // The size is checked here too, because resize events are dropped while Step runs and the
    // drawing must still match the window.
    UpdateScreen();
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    renderer.Render(engine->GetScene(), engine->GetTime(), overlay, w, h);
    if (dev->WantsDraw()) {
        // Over the finished frame, in the same target.
        renderer.Target().Bind();
        dev->Render(w, h, renderer.Stats(), engine->GetTime().realtimeSinceStartup);
        renderer.Target().Resolve();
    }
}

// Private, so a driver comes only from Open, with the window, renderer and overlay already built.
// The other methods use these without null checks.
SdlDriver::SdlDriver(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

SdlDriver::~SdlDriver() {
    // The device closes with the window; the engine may outlive both.
    if (impl->audio) {
        // The audio system owns the device, so it is removed by clearing the backend. If another
        // backend has been installed since, that one is left alone.
        if (auto* system = impl->engine->GetSystem<AudioSystem>();
            system && system->Backend() == impl->audio)
            system->SetBackend(nullptr);
    }
}

std::unique_ptr<SdlDriver> SdlDriver::Open(Engine& engine, const WindowSettings& settings,
                                           std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->engine = &engine;
    impl->settings = settings;
    // Fontconfig's lookup and the font's file need no window.
    impl->renderer.PrepareFont();
    // From here on order matters: the renderer needs the window's GL context, and the overlay
    // needs the window's handle. A failure returns null, and the parts already built are released
    // with `impl`.
    impl->window = GlWindow::Open(settings, error);
    if (!impl->window)
        return nullptr;
    if (!impl->renderer.Init(error, settings.msaaSamples))
        return nullptr;
    Log::InfoF("render: {}", impl->window->Description());
    impl->UpdateScreen();
    impl->dev = std::make_unique<DevOverlay>(impl->window->Handle());
    if (settings.audio) {
        if (auto* system = engine.GetSystem<AudioSystem>()) {
            if (auto device = SdlAudio::Open()) {
                // The plain pointer is kept before ownership moves to the audio system, because
                // SetPaused and the destructor need it. No audio system or no device leaves it
                // null and does not fail Open.
                impl->audio = device.get();
                system->SetBackend(std::move(device));
            }
        }
    }
    return std::unique_ptr<SdlDriver>(new SdlDriver(std::move(impl)));
}

void SdlDriver::Run() {
    Impl& d = *impl;
    d.appEvents = true;
    d.renderMs.clear();
    d.frameMs.clear();
    d.logicMs.clear();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double minimumFrame = 1.0 / 60.0;  // without vsync, do not spin faster than this
    Uint64 last = SDL_GetPerformanceCounter();
    while (!d.engine->QuitRequested()) {
        d.PumpEvents();
        // Checked again after the pump, so closing the window ends the loop without another game
        // frame.
        if (d.engine->QuitRequested())
            break;
        // The null event pointer leaves the waking event in SDL's queue for the next PumpEvents.
        // The 100 ms limit makes the loop look at the quit request even when no event comes.
        if (d.paused) {
            // In the background nothing runs and nothing is drawn (a phone
            // may have taken the GL surface away).
            SDL_WaitEventTimeout(nullptr, 100);
            continue;
        }
        if (d.resumed) {
            // The time away is not a frame (on a phone SDL's pump itself
            // blocked through it).
            d.resumed = false;
            last = SDL_GetPerformanceCounter();
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        // The time from the start of the last frame to the start of this one, including its
        // drawing, swap and delay. For the first frame it is only the short time since Run began.
        const double dt = static_cast<double>(start - last) / frequency;
        last = start;
        d.engine->Frame(static_cast<float>(dt));
        ++d.frames;
        d.KeepAwake();
        const Uint64 logicDone = SDL_GetPerformanceCounter();
        d.Draw(nullptr);
        int w = 0, h = 0;
        d.window->DrawableSize(w, h);
        d.renderer.Target().BlitToWindow(w, h);
        glFinish();  // so the figure below is the real cost of the frame
        // Taken before the swap, so waiting for vsync does not count. The render figure covers
        // drawing and the copy to the window; the frame figure adds the logic before it.
        const Uint64 drawn = SDL_GetPerformanceCounter();
        d.window->Swap();
        BootClock::MarkFirstFrame();
        d.renderMs.push_back(static_cast<double>(drawn - logicDone) / frequency * 1000.0);
        d.frameMs.push_back(static_cast<double>(drawn - start) / frequency * 1000.0);
        d.logicMs.push_back(static_cast<double>(logicDone - start) / frequency * 1000.0);
        d.dev->Tools().Frames().Record(
            {static_cast<float>(dt * 1000.0),
             static_cast<float>(static_cast<double>(logicDone - start) / frequency * 1000.0),
             static_cast<float>(d.renderMs.back())});
        if (!d.window->HasVsync()) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            // Sleeps for the rest of the 16.7 ms: a frame that took 10 ms waits 6 ms, as the
            // fraction is cut off.
            if (spent < minimumFrame)
                SDL_Delay(static_cast<Uint32>((minimumFrame - spent) * 1000.0));
        }
    }
    // Takes a copy, so sorting leaves the samples in frame order, and picks one sample without
    // interpolating. For 10 samples the median index is floor(0.5 * 9) = 4 and the 99th percentile
    // is floor(0.99 * 9) = 8. No samples give 0.
    auto percentile = [](std::vector<double> v, double p) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[static_cast<std::size_t>(std::floor(p * static_cast<double>(v.size() - 1)))];
    };
    d.timing.renderMedianMs = percentile(d.renderMs, 0.5);
    d.timing.renderP99Ms = percentile(d.renderMs, 0.99);
    d.timing.frameMedianMs = percentile(d.frameMs, 0.5);
    d.timing.frameP99Ms = percentile(d.frameMs, 0.99);
    d.timing.logicMedianMs = percentile(d.logicMs, 0.5);
    d.timing.logicP99Ms = percentile(d.logicMs, 0.99);
    d.timing.samples = d.renderMs.size();
}

void SdlDriver::Step(int count, float stepSeconds) {
    Impl& d = *impl;
    // While this is false PumpEvents acts on quit alone, so a stray click or loss of focus cannot
    // change a simulated run.
    d.appEvents = false;
    for (int i = 0; i < count && !d.engine->QuitRequested(); ++i) {
        // Answer the window system now and then so it never thinks us hung.
        if (i % 64 == 0)
            d.PumpEvents();
        const Uint64 start = SDL_GetPerformanceCounter();
        d.engine->Frame(stepSeconds);
        ++d.frames;
        d.lastLogicMs =
            static_cast<float>(static_cast<double>(SDL_GetPerformanceCounter() - start) /
                               static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0);
    }
    d.appEvents = true;
}

void SdlDriver::RunFor(double seconds, float framesPerSecond) {
    const float step = 1.f / (framesPerSecond > 0.f ? framesPerSecond : 60.f);
    // Rounded, not truncated, because the float step is inexact: 25 s at 60 frames per second
    // divides to just under 1500, and truncating would lose a frame. A rate of zero or less counts
    // as 60.
    const auto n = static_cast<long long>(std::llround(seconds / step));
    for (long long done = 0; done < n && !impl->engine->QuitRequested();) {
        // Pieces of at most 600 keep the count within Step's int: 1500 frames run as 600, 600 and
        // 300. A quit is noticed inside Step and again between pieces.
        const int chunk = static_cast<int>(std::min<long long>(n - done, 600));
        Step(chunk, step);
        done += chunk;
    }
}

void SdlDriver::HandleEvents() {
    impl->PumpEvents();
}

// Advances no game time, so it can be called repeatedly on the same state.
void SdlDriver::RenderFrame(const DrawList* overlay) {
    Impl& d = *impl;
    const Uint64 start = SDL_GetPerformanceCounter();
    d.Draw(overlay);
    // Waiting for the GPU is needed only for the overlay's figures, so the cost is paid only while
    // it is visible.
    if (d.dev->Visible()) {
        // A simulated frame drawn: its logic and its drawing, without an interval.
        glFinish();
        const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                          static_cast<double>(SDL_GetPerformanceFrequency()) * 1000.0;
        d.dev->Tools().Frames().Record({0.f, d.lastLogicMs, static_cast<float>(ms)});
    }
    if (d.settings.visible) {
        int w = 0, h = 0;
        d.window->DrawableSize(w, h);
        d.renderer.Target().BlitToWindow(w, h);
        d.window->Swap();
    }
}

bool SdlDriver::SaveScreenshot(const std::filesystem::path& file, const DrawList* overlay,
                               std::string& error) {
    Impl& d = *impl;
    d.Draw(overlay);
    RenderTarget& target = d.renderer.Target();
    if (target.Width() <= 0) {
        error = "nothing was drawn (the window has no drawable area)";
        return false;
    }
    // The pixels are read before the swap and from the renderer's target, so a hidden window gives
    // a picture as well.
    std::vector<std::uint8_t> pixels;
    target.ReadPixels(pixels);
    if (d.settings.visible) {
        int w = 0, h = 0;
        d.window->DrawableSize(w, h);
        target.BlitToWindow(w, h);
        d.window->Swap();
    }
    return WritePng(file, target.Width(), target.Height(), pixels.data(), error);
}

// `rgba` must hold width * height * 4 bytes. Alpha is dropped, so blending left in the frame's
// alpha cannot make the picture see-through.
bool SdlDriver::WritePng(const std::filesystem::path& file, int width, int height,
                         const std::uint8_t* rgba, std::string& error) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 3);
    // Three bytes out for four in: pixel 2 is read from bytes 8 to 10 and written to 6 to 8.
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Written beside the target and renamed, so a failed write never leaves
    // half a picture under the asked name.
    std::filesystem::path partial = file;
    partial += ".partial";
    // The input's first row is the bottom one, while a PNG starts at the top. The flip is a global
    // setting in stb, so it is put back for other writers.
    stbi_flip_vertically_on_write(1);
    const int ok =
        stbi_write_png(partial.string().c_str(), width, height, 3, rgb.data(), width * 3);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        error = "cannot write " + file.string();
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // The message is built before the clean-up, because remove overwrites `ec`.
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

void SdlDriver::WaitForGpu() {
    glFinish();
}

// Unlike QuitFromWindow, this has no check for an earlier request, so each call notifies the
// engine.
void SdlDriver::Quit() {
    impl->engine->NotifyQuit();
    impl->engine->RequestQuit();
}

std::uint64_t SdlDriver::Frames() const {
    return impl->frames;
}

const std::string& SdlDriver::Description() const {
    return impl->window->Description();
}

bool SdlDriver::IsEs() const {
    return impl->window->IsEs();
}

DevOverlay& SdlDriver::Overlay() {
    return *impl->dev;
}

const FrameStats& SdlDriver::LastFrameStats() const {
    return impl->renderer.Stats();
}

Renderer& SdlDriver::GetRenderer() {
    return impl->renderer;
}

// A copy of the figures Run works out as it ends; zeros until a Run has finished.
SdlDriver::Timing SdlDriver::LastTiming() const {
    return impl->timing;
}

}  // namespace engine::sdl
