#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace engine::sdl {

struct WindowSettings;

// The SDL window and its OpenGL context: OpenGL 3.3 core on the desktop, or
// OpenGL ES 3.0 when asked for (WindowSettings::gl) or where only that exists.
// Functions come through epoxy (see Gl.h for the GLES-only build). Sizes are
// in drawable pixels unless the name says window points.
class GlWindow {
  public:
    // Null with `error` filled when SDL's video or the GL context cannot start.
    static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Drawable pixels per window point (2 on a high-DPI display).
    float PixelScale() const;
    void Swap();
    bool HasVsync() const { return vsync; }
    // The context is OpenGL ES (not desktop GL).
    bool IsEs() const { return es; }
    const std::string& Description() const { return description; }

  private:
    GlWindow() = default;

    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    bool vsync = false;
    bool es = false;
    std::string description;  // "OpenGL 4.5 (Core Profile) Mesa ... llvmpipe", for the log
};

}  // namespace engine::sdl
