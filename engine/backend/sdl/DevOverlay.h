#pragma once

#include <memory>

#include "engine/backend/sdl/DevTools.h"

struct SDL_Window;
union SDL_Event;

namespace engine::sdl {

struct FrameStats;

// The developer overlay: a Dear ImGui window over the game, toggled with F1,
// showing the frame time and what the application's DevTools hold. ImGui
// starts on the first frame it is shown, so a run that never shows it never
// pays for it.
//
// The same layer draws the local ad network's full-screen ad (a countdown
// and a close button) while one plays, shown or not.
class DevOverlay {
  public:
    explicit DevOverlay(SDL_Window* window);
    ~DevOverlay();  // needs the window's GL context current, as the renderer does
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    DevTools& Tools() { return tools; }

    bool Visible() const { return visible; }
    void SetVisible(bool value);
    void Toggle() { SetVisible(!visible); }
    // Whether there is anything to draw this frame (the overlay or an ad).
    bool WantsDraw() const;
    // False once ImGui could not start on this GL context (logged once).
    bool Usable() const { return !failed; }

    // Every window event passes through here first. True when it is the
    // overlay's and must not reach the game: F1; while the overlay is shown,
    // presses that start on its window (and their moves and releases), the
    // wheel and keys it is using; while an ad plays, every pointer event.
    // A press the game received always gets its release.
    bool HandleEvent(const SDL_Event& e);

    // Draws over whatever framebuffer is bound, `width` x `height` drawable
    // pixels, last in the frame. `nowSeconds` is real time (state refresh).
    void Render(int width, int height, const FrameStats& stats, double nowSeconds);

    // How many frames ImGui has drawn (tests).
    int FramesDrawn() const { return framesDrawn; }

    struct Impl;

  private:
    void DrawFrame(const FrameStats& stats);
    void DrawPanel(DevPanel& panel);
    void DrawState(double nowSeconds);

    DevTools tools;
    std::unique_ptr<Impl> impl;
    bool visible = false;
    bool failed = false;
    int framesDrawn = 0;
};

}  // namespace engine::sdl
