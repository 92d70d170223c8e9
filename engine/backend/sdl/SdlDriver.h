#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/FrameStats.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class DevOverlay;
class Renderer;

// Which OpenGL the window asks for. The renderer draws the same picture
// through either.
enum class GlApi {
    Automatic,  // desktop OpenGL 3.3 core, OpenGL ES 3.0 where that is missing
    Desktop,    // desktop OpenGL 3.3 core only
    Es,         // OpenGL ES 3.0 only, as on a phone
};
// "desktop" or "es" (the command-line names); nullopt for anything else.
std::optional<GlApi> ParseGlApi(std::string_view text);
const char* GlApiName(GlApi api);

struct WindowSettings {
    int width = 540;  // window points; portrait like a phone
    int height = 960;
    std::string title = "Island";
    bool visible = true;  // a screenshot run draws offscreen with the window hidden
    bool vsync = true;
    // Samples per pixel of the frame; -1 picks 4 on a GPU and none on a
    // software rasteriser, where a frame could not afford them.
    int msaaSamples = -1;
    bool audio = true;  // open the sound device (pictures and tests do without)
    GlApi gl = GlApi::Automatic;
};

// Drives an engine in an SDL window: each frame delivers the window's events
// (focus, minimise and restore, quit) as the engine's notifications, runs
// the engine's frame and then renders it (frame step 7) and presents it.
class SdlDriver {
  public:
    // Opens the window and its GL context and builds the renderer; null with
    // the reason in `error` when there is no display or no usable OpenGL.
    static std::unique_ptr<SdlDriver> Open(Engine& engine, const WindowSettings& settings,
                                           std::string& error);
    ~SdlDriver();
    SdlDriver(const SdlDriver&) = delete;
    SdlDriver& operator=(const SdlDriver&) = delete;

    // Plays in real time until the game asks to quit or the window closes.
    // While minimised the game is paused: no frames run until it is restored.
    void Run();
    // Simulates frames at a fixed step without drawing them, as the headless
    // driver does; the window's quit still ends the run.
    void Step(int frames, float stepSeconds);
    void RunFor(double seconds, float framesPerSecond);
    // Delivers the window's pending events now, as each frame of Run does.
    void HandleEvents();
    // Draws the current state (with `overlay` on top) and shows it when the
    // window is visible.
    void RenderFrame(const DrawList* overlay = nullptr);
    // Draws the current state and writes it as a PNG (read back before the
    // buffers are swapped). False with the reason in `error`.
    bool SaveScreenshot(const std::filesystem::path& file, const DrawList* overlay,
                        std::string& error);
    // Blocks until every GL command issued so far has run (timing figures).
    void WaitForGpu();
    // The quit path of the game: the quit notification, delivered now.
    void Quit();

    std::uint64_t Frames() const;
    // Draw calls and other counts of the last frame drawn.
    const FrameStats& LastFrameStats() const;
    // The renderer, for its settings and caches.
    Renderer& GetRenderer();
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe (offscreen video)".
    const std::string& Description() const;
    // The context is OpenGL ES 3.0 or later (not desktop GL).
    bool IsEs() const;
    // The developer overlay (F1); the application fills its panels.
    DevOverlay& Overlay();

    // Median and 99th percentile of the last Run's frames, milliseconds: the
    // game's frame (Engine::Frame), drawing it, and both.
    struct Timing {
        double renderMedianMs = 0, renderP99Ms = 0, frameMedianMs = 0, frameP99Ms = 0;
        double logicMedianMs = 0, logicP99Ms = 0;
        std::uint64_t samples = 0;
    };
    Timing LastTiming() const;

    // Writes RGBA rows (bottom row first, as GL reads them) as an opaque PNG.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::uint8_t* rgbaBottomUp, std::string& error);

    struct Impl;

  private:
    explicit SdlDriver(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl;
};

}  // namespace engine::sdl
