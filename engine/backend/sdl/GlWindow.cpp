#include "engine/backend/sdl/GlWindow.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstring>

#include <fmt/format.h>

#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/SdlDriver.h"

namespace engine::sdl {

namespace {

// SDL is started once per process and stopped when the last window closes.
int videoUsers = 0;

bool StartVideo(std::string& error) {
    if (videoUsers++ > 0)
        return true;
    // The display sleeps as the game's screen setting says (SdlDriver),
    // not always awake as SDL's default would have it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A phone game: a mouse press is the single touch, and SDL makes up no
    // mouse presses from touches nor touches from the mouse (both are fed
    // to the input separately; SdlDriver drops any copies that still come).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        --videoUsers;
        const char* driver = SDL_getenv("SDL_VIDEODRIVER");
        error = fmt::format("no display could be opened ({}{}{})", SDL_GetError(),
                            driver ? "; SDL_VIDEODRIVER=" : "", driver ? driver : "");
        return false;
    }
    return true;
}

// The GL driver's libraries stay loaded until the process ends, even when
// the last window closes: a driver keeps state in its globals, and
// unloading it mid-run (a second window, a test suite) buys nothing while it
// hides those globals from the leak checker.
void PinGlDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "/dri/") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "_mesa") || std::strstr(name, "libgallium"))) {
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
#endif
}

void StopVideo() {
    if (--videoUsers == 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The context attributes of one kind of OpenGL. They are set before the
// window is made: SDL picks the window's visual and its GL library from them.
void AskFor(bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
#if ISLAND_GLES_ONLY
    if (settings.gl == GlApi::Desktop) {
        error = "this build draws through OpenGL ES only (built with ISLAND_GLES_ONLY)";
        return nullptr;
    }
    const bool desktopFirst = false;
#else
    const bool desktopFirst = settings.gl != GlApi::Es;
#endif
    if (!StartVideo(error))
        return nullptr;
    std::unique_ptr<GlWindow> w(new GlWindow());

    AskFor(!desktopFirst);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own target; the window's
    // framebuffer only receives the finished picture.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, settings.width, settings.height, flags);
    if (!w->window) {
        error = fmt::format("the window could not be created: {}", SDL_GetError());
        StopVideo();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context && desktopFirst && settings.gl == GlApi::Automatic) {
        // Where desktop GL is missing (some EGL set-ups) ask for GLES 3.0.
        AskFor(true);
        w->context = SDL_GL_CreateContext(w->window);
    }
    if (!w->context) {
        const char* asked = !desktopFirst                     ? "OpenGL ES 3.0"
                            : settings.gl == GlApi::Automatic ? "OpenGL 3.3 or OpenGL ES 3.0"
                                                              : "OpenGL 3.3";
        error = fmt::format("no {} context: {}", asked, SDL_GetError());
        return nullptr;  // the destructor closes the window
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    PinGlDriver();
    w->es = !gl::IsDesktop();
    if (gl::Version() < (w->es ? 30 : 33)) {
        error = fmt::format("OpenGL {}{}.{} is too old (3.3 or ES 3.0 needed)", w->es ? "ES " : "",
                            gl::Version() / 10, gl::Version() % 10);
        return nullptr;
    }
    if (w->es != (settings.gl == GlApi::Es) && settings.gl != GlApi::Automatic) {
        error = fmt::format("asked for {} and the driver gave {}", GlApiName(settings.gl),
                            GlApiName(w->es ? GlApi::Es : GlApi::Desktop));
        return nullptr;
    }
    w->vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
    w->description = fmt::format(
        "{} on {} ({} video)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());
    return w;
}

GlWindow::~GlWindow() {
    if (context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window) {
        SDL_DestroyWindow(window);
        StopVideo();
    }
}

void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(window, &width, &height);
}

float GlWindow::PixelScale() const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    WindowSize(ww, wh);
    DrawableSize(dw, dh);
    return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.f;
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(window);
}

}  // namespace engine::sdl
