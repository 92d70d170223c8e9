// Frame cost of the window backend on this machine's GL (Mesa's software
// rasteriser where there is no GPU), drawn offscreen at the phone size:
// game logic and rendering per frame, median and 99th percentile.
//
// The load is the late game: the island with every object unlocked (the
// camera at its wide pose, fires burning), plus a HUD's worth of UI panels
// and texts; --meshes adds that many extra low-poly boxes, --new-game keeps
// the island as a new game has it; --dev-overlay draws the developer overlay
// (with the state report) over every frame.
//
//   bench_render [--frames N] [--size WxH] [--msaa S] [--meshes N] [--ui N] [--no-sea]
//                [--new-game] [--no-static] [--no-layer] [--no-ui-layer] [--headless] [--no-draw]
//                [--shown]
//                [--shot F.png] [--dev-overlay] [--gl desktop|es]
//
// --shown draws into a visible window (under xvfb-run, say), each frame copied
// to it and swapped as in play; otherwise the frame is drawn offscreen only.
// --headless runs the same game frames without a window, for the logic's
// figure to compare with, and --no-draw with the window open but nothing
// drawn; --no-static and --no-layer turn the renderer's static chunks and
// their kept picture off, --no-ui-layer the UI's kept picture; --gl es draws through an OpenGL
// ES 3.0 context, as on a phone (desktop GL 3.3 core otherwise).
//
// bench/render_instructions.sh counts the instructions of a drawn frame with
// callgrind, at rest and drawn afresh (as during a camera pose blend).
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "boot/StateReport.h"
#include "core/Send.h"
#include "engine/backend/sdl/DevOverlay.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Engine.h"
#include "game/BuildObj.h"
#include "game/World.h"

namespace {

engine::MeshPtr Box(engine::Color color) {
    engine::Mesh box = engine::Mesh::Box(glm::vec3(1.f));
    box.colors.assign(box.positions.size(), color);
    return std::make_shared<engine::Mesh>(std::move(box));
}

// Every object of every world unlocked, announced as bought ones are, then
// a few seconds for the camera to pull back and the objects to grow.
void UnlockEverything(engine::Engine& game) {
    for (int i = 0;
         i < 600 && !(island::Launch::HasInstance() && island::Launch::Instance()->isInit); ++i)
        game.Frame(1.f / 60.f);
    std::vector<island::World*> worlds;
    game.GetScene().FindObjectsOfType(worlds, true);
    for (island::World* world : worlds) {
        for (island::BuildObj* obj : world->BuildList()) {
            if (obj->IsUnlock && !obj->Unlocked()) {
                obj->IsUnlock->SetValue(true);
                island::Send::SendWith(island::SendType::BuildUnlock, obj);
            }
        }
    }
    std::vector<engine::ParticleSystem*> fires;
    game.GetScene().FindObjectsOfType(fires, true);
    for (engine::ParticleSystem* fire : fires)
        fire->Play();
    for (int i = 0; i < 240; ++i)
        game.Frame(1.f / 60.f);
}

// Milliseconds of one game frame (Engine::Frame: the game's logic, its
// tweens, animators and particles), as the window's loop runs it. Apart,
// so a profiler can count its instructions (--toggle-collect=LogicFrameMs).
[[gnu::noinline]] double LogicFrameMs(engine::Engine& game) {
    const auto a = std::chrono::steady_clock::now();
    game.Frame(1.f / 60.f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// CPU time of the calling thread: our own work plus what the GL driver does
// on this thread (llvmpipe shades vertices and bins triangles here; its
// rasteriser threads do the pixels while this one waits).
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frames that count, apart so a profiler can be pointed at them
// (valgrind --tool=callgrind --toggle-collect=MeasuredRender).
// Returns this thread's CPU milliseconds up to the wait for the GL.
[[gnu::noinline]] double MeasuredRender(engine::sdl::SdlDriver& driver,
                                        const engine::sdl::DrawList& load) {
    const double cpu = ThreadCpuMs();
    driver.RenderFrame(&load);
    const double submitted = ThreadCpuMs() - cpu;
    driver.WaitForGpu();
    return submitted;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::floor(p * static_cast<double>(v.size() - 1)))];
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, width = 540, height = 960, msaa = 0, meshes = 0, ui = 40;
    std::string shot;
    engine::sdl::GlApi gl = engine::sdl::GlApi::Automatic;
    bool sea = true, lateGame = true, staticBatching = true, staticLayer = true, headless = false,
         draw = true, shown = false, devOverlay = false, uiLayer = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto is = [&](const char* name) { return !std::strcmp(a, name); };
        if (is("--no-sea"))
            sea = false;
        else if (is("--new-game"))
            lateGame = false;
        else if (is("--no-static"))
            staticBatching = false;
        else if (is("--no-layer"))
            staticLayer = false;
        else if (is("--no-ui-layer"))
            uiLayer = false;
        else if (is("--headless"))
            headless = true;
        else if (is("--dev-overlay"))
            devOverlay = true;
        else if (is("--no-draw"))
            draw = false;
        else if (is("--shown"))
            shown = true;
        else if (value && is("--frames"))
            frames = std::max(10, std::atoi(argv[++i]));
        else if (value && is("--size"))
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (value && is("--msaa"))
            msaa = std::atoi(argv[++i]);
        else if (value && is("--ui"))
            ui = std::max(0, std::atoi(argv[++i]));
        else if (value && is("--meshes"))
            meshes = std::max(0, std::atoi(argv[++i]));
        else if (value && is("--shot"))
            shot = argv[++i];
        else if (value && is("--gl")) {
            const auto api = engine::sdl::ParseGlApi(argv[++i]);
            if (!api) {
                std::fprintf(stderr, "bench_render: --gl must be desktop or es, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
            gl = *api;
        } else {
            std::fprintf(stderr, "bench_render: unknown or incomplete option %s\n", a);
            return 2;
        }
    }
    if (!getenv("SDL_VIDEODRIVER") && !(shown && getenv("DISPLAY")))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetStderrEnabled(false);

    island::GameConfig config;
    config.resourceRoot = ISLAND_RESOURCE_DIR;
    auto game = island::GameApp::Boot(config);
    if (!game) {
        std::fprintf(stderr, "bench_render: the game did not boot\n");
        return 1;
    }
    if (headless) {
        if (lateGame)
            UnlockEverything(*game);
        for (int i = 0; i < 60; ++i)
            game->Frame(1.f / 60.f);
        std::vector<double> logic;
        for (int i = 0; i < frames; ++i)
            logic.push_back(LogicFrameMs(*game));
        std::printf("headless, %s, %d frames\n", lateGame ? "every object unlocked" : "a new game",
                    frames);
        std::printf("logic   median %6.3f ms  p99 %6.3f ms\n", Percentile(logic, 0.5),
                    Percentile(logic, 0.99));
        return 0;
    }
    engine::sdl::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.visible = shown;
    settings.vsync = false;
    settings.msaaSamples = msaa;
    settings.audio = false;
    settings.gl = gl;
    std::string error;
    auto driver = engine::sdl::SdlDriver::Open(*game, settings, error);
    if (!driver) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 3;
    }

    driver->GetRenderer().SetStaticBatching(staticBatching);
    driver->GetRenderer().SetStaticLayer(staticLayer);
    driver->GetRenderer().SetUiLayer(uiLayer);
    if (lateGame)
        UnlockEverything(*game);
    if (devOverlay) {
        driver->Overlay().Tools().SetStateProvider([] { return island::BuildStateReport(); });
        driver->Overlay().SetVisible(true);
    }

    // A HUD's worth of UI quads and text until the HUD is drawn from the
    // scene, and extra boxes when asked.
    engine::sdl::DrawList load;
    load.drawSea = sea;
    const auto box = Box({0.93f, 0.78f, 0.48f, 1.f});
    for (int i = 0; i < meshes; ++i) {
        const float x = static_cast<float>(i % 20) - 9.5f, z = static_cast<float>(i / 20) - 9.5f;
        load.meshes.push_back({box,
                               glm::translate(glm::mat4(1.f), {x * 1.1f, -0.5f, z * 1.1f}),
                               {1.f, 1.f, 1.f, 1.f}});
    }
    for (int i = 0; i < ui; ++i) {
        engine::sdl::UiDraw d;
        d.position = {static_cast<float>(i % 8) * 64.f + 10.f,
                      static_cast<float>(i / 8) * 40.f + 10.f};
        d.size = {56, 32};
        d.color = {0.1f, 0.2f, 0.25f, 0.6f};
        load.ui.push_back(d);
        engine::sdl::UiDraw t = d;
        t.kind = engine::sdl::UiDraw::Kind::Text;
        t.text = std::to_string(1234 * i);
        t.fontSize = 18;
        t.color = {1, 1, 1, 1};
        load.ui.push_back(t);
    }

    using clock = std::chrono::steady_clock;
    std::vector<double> logicMs, renderMs, submitCpuMs, renderCpuMs;
    int uiRedraws = 0;  // UI pictures drawn again in the measured frames
    // The first frames compile shaders and upload meshes, and the island's
    // objects settle into their static chunks (half a second unchanged).
    constexpr int warmUp = 60;
    for (int i = 0; i < frames + warmUp; ++i) {
        const double logic = LogicFrameMs(*game);
        const auto b = clock::now();
        if (i < warmUp) {
            driver->RenderFrame(&load);
            driver->WaitForGpu();
            continue;
        }
        const double cpu = ThreadCpuMs();
        const double submitted = draw ? MeasuredRender(*driver, load) : 0.0;
        uiRedraws += driver->LastFrameStats().uiRedrawn;
        const auto c = clock::now();
        const double waited = ThreadCpuMs();
        logicMs.push_back(logic);
        renderMs.push_back(std::chrono::duration<double, std::milli>(c - b).count());
        submitCpuMs.push_back(submitted);
        renderCpuMs.push_back(waited - cpu);
    }
    std::vector<double> total(logicMs.size());
    for (std::size_t i = 0; i < total.size(); ++i)
        total[i] = logicMs[i] + renderMs[i];
    std::printf("%s\n", driver->Description().c_str());
    std::printf("%dx%d, %dx MSAA, %s, +%d boxes, %d UI items, %d frames, %s\n", width, height, msaa,
                lateGame ? "every object unlocked" : "a new game", meshes, ui * 2, frames,
                shown ? "shown in a window" : "offscreen");
    if (devOverlay)
        std::printf("developer overlay shown\n");
    const auto& st = driver->LastFrameStats();
    std::printf(
        "per frame: %d meshes (%zu vertices), %d from %d static chunks (%d culled), %d merged, %d "
        "culled, %d sea triangles, %d coast triangles, %d 3D draws, %d quad draws, %d "
        "particles%s\n",
        st.meshesDrawn, st.vertices, st.meshesBatched, st.chunksDrawn, st.chunksCulled,
        st.meshesMerged, st.meshesCulled, st.seaTriangles, st.coastTriangles, st.meshDraws,
        st.batchDraws, st.particles, st.layersReused ? ", static layer reused" : "");
    std::printf(
        "UI: %d kept pictures laid over (%.2f frames' worth of pixels) and %zu quads drawn in the "
        "last frame, %d pictures drawn again in %d frames\n",
        st.uiReused, static_cast<double>(st.uiPixelsLaid) / (static_cast<double>(width) * height),
        st.uiQuadsDrawn, uiRedraws, frames);
    std::printf("logic   median %6.3f ms  p99 %6.3f ms\n", Percentile(logicMs, 0.5),
                Percentile(logicMs, 0.99));
    std::printf("render  median %6.2f ms  p99 %6.2f ms\n", Percentile(renderMs, 0.5),
                Percentile(renderMs, 0.99));
    std::printf("  of it, this thread's CPU before the wait: median %6.2f ms  p99 %6.2f ms\n",
                Percentile(submitCpuMs, 0.5), Percentile(submitCpuMs, 0.99));
    std::printf("  this thread's CPU in all: median %6.2f ms  p99 %6.2f ms\n",
                Percentile(renderCpuMs, 0.5), Percentile(renderCpuMs, 0.99));
    std::printf("frame   median %6.2f ms  p99 %6.2f ms\n", Percentile(total, 0.5),
                Percentile(total, 0.99));
    // The last state drawn once more into a picture, to hold against one
    // drawn with the caches off.
    if (!shot.empty() && !driver->SaveScreenshot(shot, &load, error))
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    driver->Quit();
    return 0;
}
