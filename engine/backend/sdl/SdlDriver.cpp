#include "engine/backend/sdl/SdlDriver.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/backend/sdl/GlWindow.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"

namespace engine::sdl {

struct SdlDriver::Impl {
    Engine* engine = nullptr;
    SdlAudio* audio = nullptr;  // owned by the engine's audio system while installed
    std::unique_ptr<GlWindow> window;
    Renderer renderer;
    WindowSettings settings;
    std::uint64_t frames = 0;
    bool focused = true;
    bool paused = false;
    bool appEvents = true;  // false while simulating for a picture
    std::vector<double> renderMs, frameMs;
    Timing timing;

    void PumpEvents();
    void SetFocus(bool value);
    void SetPaused(bool value);
    void QuitFromWindow();
    void Draw(const DrawList* overlay);
};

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
    if (audio)
        audio->Pause(value);
    engine->NotifyPause(value);
}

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
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                QuitFromWindow();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                if (appEvents)
                    SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (appEvents)
                    SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (!appEvents)
                    break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        SetFocus(false);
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
            default:
                break;
        }
    }
}

void SdlDriver::Impl::Draw(const DrawList* overlay) {
    int w = 0, h = 0;
    window->DrawableSize(w, h);
    if (w <= 0 || h <= 0)
        return;
    renderer.Render(engine->GetScene(), engine->GetTime(), overlay, w, h);
}

SdlDriver::SdlDriver(std::unique_ptr<Impl> i) : impl(std::move(i)) {}

SdlDriver::~SdlDriver() {
    // The device closes with the window; the engine may outlive both.
    if (impl->audio) {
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
    impl->window = GlWindow::Open(settings, error);
    if (!impl->window)
        return nullptr;
    if (!impl->renderer.Init(error, settings.msaaSamples))
        return nullptr;
    Log::InfoF("render: {}", impl->window->Description());
    if (settings.audio) {
        if (auto* system = engine.GetSystem<AudioSystem>()) {
            if (auto device = SdlAudio::Open()) {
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
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const double minimumFrame = 1.0 / 60.0;  // without vsync, do not spin faster than this
    Uint64 last = SDL_GetPerformanceCounter();
    while (!d.engine->QuitRequested()) {
        d.PumpEvents();
        if (d.engine->QuitRequested())
            break;
        if (d.paused) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();  // the time away is not a frame
            continue;
        }
        const Uint64 start = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(start - last) / frequency;
        last = start;
        d.engine->Frame(static_cast<float>(dt));
        ++d.frames;
        const Uint64 logicDone = SDL_GetPerformanceCounter();
        d.Draw(nullptr);
        int w = 0, h = 0;
        d.window->DrawableSize(w, h);
        d.renderer.Target().BlitToWindow(w, h);
        glFinish();  // so the figure below is the real cost of the frame
        const Uint64 drawn = SDL_GetPerformanceCounter();
        d.window->Swap();
        d.renderMs.push_back(static_cast<double>(drawn - logicDone) / frequency * 1000.0);
        d.frameMs.push_back(static_cast<double>(drawn - start) / frequency * 1000.0);
        if (!d.window->HasVsync()) {
            const double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
            if (spent < minimumFrame)
                SDL_Delay(static_cast<Uint32>((minimumFrame - spent) * 1000.0));
        }
    }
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
    d.timing.samples = d.renderMs.size();
}

void SdlDriver::Step(int count, float stepSeconds) {
    Impl& d = *impl;
    d.appEvents = false;
    for (int i = 0; i < count && !d.engine->QuitRequested(); ++i) {
        // Answer the window system now and then so it never thinks us hung.
        if (i % 64 == 0)
            d.PumpEvents();
        d.engine->Frame(stepSeconds);
        ++d.frames;
    }
    d.appEvents = true;
}

void SdlDriver::RunFor(double seconds, float framesPerSecond) {
    const float step = 1.f / (framesPerSecond > 0.f ? framesPerSecond : 60.f);
    const auto n = static_cast<long long>(std::llround(seconds / step));
    for (long long done = 0; done < n && !impl->engine->QuitRequested();) {
        const int chunk = static_cast<int>(std::min<long long>(n - done, 600));
        Step(chunk, step);
        done += chunk;
    }
}

void SdlDriver::RenderFrame(const DrawList* overlay) {
    Impl& d = *impl;
    d.Draw(overlay);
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

bool SdlDriver::WritePng(const std::filesystem::path& file, int width, int height,
                         const std::uint8_t* rgba, std::string& error) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[i * 3 + 0] = rgba[i * 4 + 0];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    // Written beside the target and renamed, so a failed write never leaves
    // half a picture under the asked name.
    std::filesystem::path partial = file;
    partial += ".partial";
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
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

void SdlDriver::WaitForGpu() {
    glFinish();
}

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

SdlDriver::Timing SdlDriver::LastTiming() const {
    return impl->timing;
}

}  // namespace engine::sdl
