// The window commands, built into the window module (island-window.so).

#include "WindowCommands.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "DevPanels.h"
#include "OpenPopup.h"
#include "Showcase.h"
#include "TempFolder.h"
#include "UnlockAll.h"
#include "boot/Autoplay.h"
#include "boot/GameApp.h"
#include "boot/Launch.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/backend/sdl/DevOverlay.h"
#include "engine/backend/sdl/SdlDriver.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/FishMgr.h"

namespace island::app {

namespace fs = std::filesystem;

namespace {

engine::sdl::GlApi GlApiOf(const std::string& gl) {
    return engine::sdl::ParseGlApi(gl).value_or(engine::sdl::GlApi::Automatic);
}

bool HasDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* s = std::getenv(v); s && *s)
            return true;
    }
    return false;
}

// A picture needs no screen: without X or Wayland, draw through SDL's
// offscreen (EGL) driver. Chosen explicitly, since SDL's own fallback tries
// Wayland first and prints an error.
void ChooseVideoDriverForPictures() {
    if (!std::getenv("SDL_VIDEODRIVER") && !HasDisplay())
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

}  // namespace

namespace {
bool Booted() {
    return island::Launch::HasInstance() && island::Launch::Instance()->isInit;
}
// A finger held over the fish school for `seconds`, circling its centre as
// it swims, as a player sweeping the net through it does; still held when
// the picture is taken.
void SweepNetOverSchool(engine::Engine& game, engine::sdl::SdlDriver& driver, double seconds) {
    auto* input = game.GetSystem<engine::InputSystem>();
    island::FishMgr* fishes =
        island::FishMgr::HasInstance() ? island::FishMgr::Instance() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (!input || !fishes || !fishes->tranGroupTarget || !camera) {
        std::cerr << "island screenshot: --net: no school or camera to fish with\n";
        driver.RunFor(seconds, 60.f);
        return;
    }
    constexpr int finger = 1;
    constexpr float sweepRadius = 1.5f;  // world units around the school's centre
    const auto frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i <= frames; ++i) {
        const float angle = static_cast<float>(i) / 60.f * 2.5f;
        const glm::vec3 centre = fishes->tranGroupTarget->Position() +
                                 glm::vec3(std::cos(angle), 0.f, std::sin(angle)) * sweepRadius;
        const glm::vec2 point(camera->WorldToScreenPoint(centre));
        if (i == 0)
            input->FeedTouchDown(finger, point);
        else
            input->FeedTouchMove(finger, point);
        if (i < frames)
            driver.Step(1, 1.f / 60.f);
    }
}

}  // namespace

int RunScreenshot(const ScreenshotOptions& o, const fs::path& resources) {
    const auto size = ParseSize(o.size);
    if (!size) {
        std::cerr << "island screenshot: --size " << CheckSize(o.size) << "\n";
        return 2;
    }
    if (!o.showcase && !o.secondsGiven) {
        std::cerr << "island screenshot: --seconds is required (except with --showcase)\n";
        return 2;
    }
    if (o.net > o.seconds && !o.showcase) {
        std::cerr << "island screenshot: --net " << o.net << " is longer than --seconds "
                  << o.seconds << "\n";
        return 2;
    }
    const auto start = DeviceClockStart(o.startTime, "screenshot");
    if (!start)
        return 2;
    ChooseVideoDriverForPictures();

    TempFolder temp("island-shot");
    fs::path dataFolder = o.dataDir.empty() ? temp.path : fs::path(o.dataDir);
    if (temp.path.empty() && (o.dataDir.empty() || o.unlockAll)) {
        std::cerr << "island screenshot: " << temp.error << "\n";
        return 1;
    }
    if (o.unlockAll && !o.dataDir.empty()) {
        // Unlocking everything must never reach a real save: the picture is
        // made from a copy of it.
        std::error_code ec;
        if (fs::is_directory(o.dataDir, ec))
            fs::copy(o.dataDir, temp.path, fs::copy_options::recursive, ec);
        if (ec) {
            std::cerr << "island screenshot: cannot copy " << o.dataDir << ": " << ec.message()
                      << "\n";
            return 1;
        }
        std::cerr << "island screenshot: --unlock-all works on a copy of " << o.dataDir << "\n";
        dataFolder = temp.path;
    }

    std::unique_ptr<engine::Engine> game;
    if (o.showcase) {
        game = MakeShowcaseEngine(resources, o.seed);
    } else {
        island::GameConfig config;
        config.resourceRoot = resources;
        config.dataFolder = dataFolder;
        config.seed = o.seed;
        config.startTime = start;
        game = island::GameApp::Boot(config);
        if (!game) {
            std::cerr << "island screenshot: the game did not boot (see the log above)\n";
            return 1;
        }
        ApplyAdOptions(*game, o.ads);
    }

    engine::sdl::WindowSettings settings;
    settings.width = size->width;
    settings.height = size->height;
    settings.visible = false;
    settings.vsync = false;
    settings.msaaSamples = 4;  // one frame: smooth edges are worth their cost
    settings.audio = false;
    settings.gl = GlApiOf(o.gl);
    std::string error;
    auto driver = engine::sdl::SdlDriver::Open(*game, settings, error);
    if (!driver) {
        std::cerr << "island screenshot: " << error << "\n";
        return noDisplayExitCode;
    }

    engine::sdl::DrawList overlay;
    const bool showcase = o.showcase;
    if ((o.unlockAll || !o.popup.empty()) && !showcase) {
        // The managers initialise a frame or two into the game.
        for (int i = 0; i < 600 && !Booted(); ++i)
            driver->Step(1, 1.f / 60.f);
    }
    if (o.unlockAll && !showcase)
        std::cerr << "island screenshot: --unlock-all unlocked " << UnlockEverything(*game)
                  << " objects\n";
    if (!o.popup.empty() && !showcase) {
        std::string whyNot;
        if (!OpenPopup(o.popup, whyNot))
            std::cerr << "island screenshot: --popup: " << whyNot << "\n";
    }
    if (o.autoplay && !showcase)
        engine::GameObject::Create("Autoplay")->AddComponent<island::Autoplay>();
    const double net = showcase ? 0.0 : o.net;
    driver->RunFor(o.seconds - net, 60.f);
    if (net > 0)
        SweepNetOverSchool(*game, *driver, net);
    // The window never shows the scene before its first frame has run (the
    // boot hides what is locked then): nor does a picture of no seconds.
    if (!showcase && engine::Time::FrameCount() == 0)
        driver->Step(1, 1.f / 60.f);
    if (o.devOverlay) {
        // A second of frames drawn one by one, so the overlay has a frame
        // history to plot and its window has settled.
        AddGamePanels(driver->Overlay().Tools());
        driver->Overlay().SetVisible(true);
        for (int i = 0; i < 60; ++i) {
            driver->Step(1, 1.f / 60.f);
            driver->RenderFrame();
        }
    }
    if (showcase)
        BuildShowcase(*game, resources, size->width, size->height, overlay);
    const bool written = driver->SaveScreenshot(o.out, showcase ? &overlay : nullptr, error);
    if (!written)
        std::cerr << "island screenshot: " << error << "\n";
    driver->Quit();
    driver.reset();
    game.reset();
    engine::Log::DetachFile();
    return written ? 0 : 1;
}

bool PlayInWindow(engine::Engine& game, const std::string& sizeText, const std::string& gl,
                  std::string& whyNot) {
    const auto size = ParseSize(sizeText);
    if (!HasDisplay() && !std::getenv("SDL_VIDEODRIVER")) {
        whyNot = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return false;
    }
    engine::sdl::WindowSettings settings;
    if (size) {
        settings.width = size->width;
        settings.height = size->height;
    }
    settings.gl = GlApiOf(gl);
    auto driver = engine::sdl::SdlDriver::Open(game, settings, whyNot);
    if (!driver)
        return false;
    AddGamePanels(driver->Overlay().Tools());
    driver->Run();
    const auto t = driver->LastTiming();
    if (t.samples > 0)
        engine::Log::InfoF(
            "render: {} frames, median {:.2f} ms, 99th percentile {:.2f} ms (game logic {:.3f} "
            "and {:.3f} ms)",
            t.samples, t.frameMedianMs, t.frameP99Ms, t.logicMedianMs, t.logicP99Ms);
    return true;
}

}  // namespace island::app
