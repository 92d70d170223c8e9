// The `island` executable: play the game, simulate it headless, or take a picture of it.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "AdOptions.h"
#include "CliChecks.h"
#include "OpenPopup.h"
#include "SaveProbe.h"
#include "TempFolder.h"
#include "WindowCommands.h"
#include "WindowModule.h"
#include "boot/Autoplay.h"
#include "boot/GameApp.h"
#include "boot/StateReport.h"
#include "boot/Timeline.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/prefs/DataFolder.h"

namespace {

namespace fs = std::filesystem;

// Raised by the signal handler and polled by the headless loop in RunPlay. It is atomic because a
// signal can arrive in the middle of anything.
std::atomic<bool> stopRequested{false};

// Does nothing but raise the flag. Saving and shutting down are not work for a signal handler, so
// the loop in RunPlay does them once it sees the flag.
void OnSignal(int) {
    stopRequested = true;
}

using island::app::TempFolder;

// Where `island play` keeps the save without --data-dir (asked only when
// help is shown: finding it makes the folder).
std::string SaveFolderNote() {
    const auto folder = engine::DataFolder::Default();
    return folder ? "Without --data-dir, play keeps the save and the log in " + folder->string()
                  : "No application data folder here (HOME is unset): play needs --data-dir";
}

// CLI11 writes straight into these fields through references taken in main, so the object must
// outlive the parse. The initial values are the defaults, and the help shows those marked with
// capture_default_str.
struct SimOptions {
    double seconds = 0;
    std::uint64_t seed = 1;
    double fps = 60;
    std::string dataDir;
    std::string startTime;
    bool json = false;
    bool probeWrites = false;
    bool autoplay = false;
    std::string timeline;  // a CSV with a row per simulated minute, when given
    std::string popup;     // a pop-up to open once booted
    island::app::AdOptions ads;
};

// An empty dataDir means the platform's own folder here, whereas for sim it means a temporary one.
// The size stays as text and is handed to the window module that way.
struct PlayOptions {
    std::string dataDir;
    std::uint64_t seed = 1;
    std::string size = "540x960";
    std::string gl;
    island::app::AdOptions ads;
};

// Returns 2 for an argument it cannot use, 1 when the run itself fails and 0 otherwise. Messages
// go to stderr, so stdout carries nothing from here but the JSON report.
int RunSim(const SimOptions& o, const fs::path& resources) {
    const auto start = island::app::DeviceClockStart(o.startTime, "sim");
    if (!start)
        return 2;
    // Opened before the game boots, so a path that cannot be written ends the command at once and
    // not after a long simulation.
    std::ofstream timelineFile;
    if (!o.timeline.empty()) {
        timelineFile.open(o.timeline);
        if (!timelineFile) {
            std::cerr << "island sim: --timeline: cannot write \"" << o.timeline << "\"\n";
            return 2;
        }
    }
    // Declared ahead of the game, so on every way out it is destroyed after the game that keeps
    // its save and log in it.
    std::optional<TempFolder> temp;
    if (o.dataDir.empty())
        temp.emplace();
    fs::path dataFolder = temp ? temp->path : fs::path(o.dataDir);
    // The path can be empty only when no --data-dir was given, so temp is set here and its error
    // can be read.
    if (dataFolder.empty()) {
        std::cerr << "island sim: " << temp->error << "\n";
        return 1;
    }

    island::GameConfig config;
    config.resourceRoot = resources;
    config.dataFolder = dataFolder;
    config.seed = o.seed;
    config.startTime = start;

    // Started before Boot and read after the game is destroyed, so wallSeconds covers boot and
    // shutdown as well as the simulated frames.
    const auto wallStart = std::chrono::steady_clock::now();
    auto game = island::GameApp::Boot(config);
    // An ordered_json keeps keys in the order they were first added. Filling in zeros now fixes
    // that order and gives a failed boot the same fields; later assignments replace the values in
    // place.
    nlohmann::ordered_json report;
    report["frames"] = 0;
    report["simSeconds"] = 0.0;
    report["wallSeconds"] = 0.0;
    report["seed"] = o.seed;
    int code = 0;
    if (!game) {
        // With no game to describe, the state holds just isInit and the log counts, which tell a
        // script reading the JSON how the boot went.
        report["state"] = {{"isInit", false},
                           {"log",
                            {{"info", engine::Log::Count(engine::LogLevel::Info)},
                             {"warning", engine::Log::Count(engine::LogLevel::Warning)},
                             {"error", engine::Log::Count(engine::LogLevel::Error)}}}};
        std::cerr << "island sim: the game did not boot; the log above says why\n";
        code = 1;
    } else {
        island::app::ApplyAdOptions(*game, o.ads);
        if (o.probeWrites)
            engine::GameObject::Create("SaveProbe")->AddComponent<island::SaveProbe>();
        if (o.autoplay)
            engine::GameObject::Create("Autoplay")->AddComponent<island::Autoplay>();
        engine::HeadlessDriver driver(*game, static_cast<float>(o.fps));
        // The pop-up has to wait for the boot to finish, so some frames are run before the main
        // stretch below.
        if (!o.popup.empty()) {
            island::app::StepUntilBooted(driver);
            std::string whyNot;
            // A pop-up that does not open is reported, but the simulation goes on and the exit
            // code stays as it was.
            if (!island::app::OpenPopup(o.popup, whyNot))
                std::cerr << "island sim: --popup: " << whyNot << "\n";
        }
        if (timelineFile.is_open()) {
            island::Timeline timeline(timelineFile);
            timeline.WriteHeader();
            timeline.RunUntil(driver, o.seconds);
            // Closed before the check because rows may still sit in the stream's buffer. A full
            // disk may show only when close flushes them.
            timelineFile.close();
            if (!timelineFile) {
                std::cerr << "island sim: --timeline: writing \"" << o.timeline << "\" failed\n";
                code = 1;
            }
        } else {
            // Frames already spent on a pop-up count towards --seconds. With 10 seconds at 60 fps
            // and 90 frames gone, 10 - 1.5 leaves 8.5 to run; with 5 seconds asked and 600 frames
            // gone, the -5 becomes 0.
            driver.RunFor(std::max(0.0, o.seconds - static_cast<double>(driver.Frames()) / o.fps));
        }
        driver.Quit();  // as the game quits: LeaveGame, ShutDown, the last flush
        report["frames"] = driver.Frames();
        report["simSeconds"] = static_cast<double>(driver.Frames()) / o.fps;
        // Built after the quit but before the reset below, while there is still a game to report
        // on.
        report["state"] = island::BuildStateReport();
        // Boot returning a game is not enough for success: starting goes on over the following
        // frames, so a run too short to finish it also ends with code 1.
        if (!report["state"]["isInit"].get<bool>()) {
            std::cerr << "island sim: the game booted but did not finish starting; the log "
                         "above says why\n";
            code = 1;
        }
        game.reset();
    }
    report["wallSeconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Detached only after the game is gone, so what it logs while being destroyed still reaches
    // the file, and before the temporary folder goes.
    engine::Log::DetachFile();
    if (o.json)
        std::cout << report.dump(2) << std::endl;
    return code;
}

// Boots the game and hands it to the window module, or runs it headless in real time when there is
// no window. Returns 2 without a data folder, 1 when the boot fails and 0 otherwise, even if no
// window opened.
int RunPlay(const PlayOptions& o, const fs::path& resources, const fs::path& executable) {
    fs::path dataFolder;
    if (!o.dataDir.empty()) {
        dataFolder = o.dataDir;
    } else if (auto d = engine::DataFolder::Default()) {
        dataFolder = *d;
    } else {
        std::cerr << "island play: no application data folder (set HOME or XDG_DATA_HOME, or "
                     "pass --data-dir)\n";
        return 2;
    }
    island::GameConfig config;
    config.resourceRoot = resources;
    config.dataFolder = dataFolder;
    config.seed = o.seed;
    // The window module and the libraries it brings load while the game
    // boots: the two share nothing until the window opens.
    std::string whyNot;
    // The task holds references to whyNot and executable. Both outlive it, since a future from
    // std::async waits for its task when destroyed, so even an exception from Boot leaves no
    // thread writing to a dead string.
    auto module = std::async(std::launch::async, [&executable, &whyNot] {
        return island::app::LoadWindowModule(executable, whyNot);
    });
    auto game = island::GameApp::Boot(config);
    // Waits for the loader before anything else looks at whyNot. Until this returns, the string
    // belongs to the other thread.
    const island::app::WindowApi* window = module.get();
    if (!game) {
        std::cerr << "island play: the game did not boot; the log above says why\n";
        return 1;
    }
    island::app::ApplyAdOptions(*game, o.ads);
    // Two failures meet here: the module did not load, or it loaded but could not open a window.
    // Either way whyNot carries the reason. A successful playInWindow returns after play has
    // ended, and the headless branch is skipped.
    if (!window || !window->playInWindow(*game, o.size, o.gl, whyNot)) {
        std::cerr << "island play: no window: " << whyNot
                  << "; running the game headless in real time (Ctrl-C quits)\n";
        // Installed only for the headless loop, which has no window to close and so needs Ctrl-C
        // or a termination request to end it.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        engine::HeadlessDriver driver(*game, 60.f);
        // Both ways of stopping are looked at between slices of 0.25 seconds, so a signal takes
        // effect at the end of the current slice, not at once.
        while (!stopRequested && !game->QuitRequested())
            driver.RunRealtime(0.25);
        driver.Quit();
    }
    // The game goes first and the log file after it, the same order as in RunSim.
    game.reset();
    engine::Log::DetachFile();
    return 0;
}

}  // namespace

// Declares the three subcommands, parses the line, finds the resources and then runs the chosen
// command. A command line that cannot be used exits with 2; missing resources or a missing window
// module for screenshot exit with 1.
int main(int argc, char** argv) {
    CLI::App app{"island: an idle island-survival game"};
    // Exactly one subcommand must be given, which is why the end of main can take play for granted
    // once the other two are ruled out.
    app.require_subcommand(1);

    SimOptions sim;
    auto* simCmd =
        app.add_subcommand("sim", "Run the game headless at full speed and report its state");
    simCmd->add_option("--seconds", sim.seconds, "Simulated seconds to run")
        ->required()
        ->check(island::app::CheckPositiveSeconds);
    simCmd->add_option("--seed", sim.seed, "Seed of the game's random source")
        ->check(island::app::CheckSeed)
        ->capture_default_str();
    simCmd->add_option("--fps", sim.fps, "Simulated frames per second")
        ->check(island::app::CheckFps)
        ->capture_default_str();
    simCmd->add_option("--data-dir", sim.dataDir,
                       "Data folder (save, log); a fresh temporary one when not given");
    simCmd
        ->add_option(
            "--start-time", sim.startTime,
            "Device clock at start, \"YYYY-MM-DD HH:MM:SS\"; it then follows simulated time")
        ->check(island::app::CheckStartTime);
    simCmd->add_flag("--json", sim.json, "Print the final state as one JSON object on stdout");
    simCmd
        ->add_option("--popup", sim.popup,
                     "Open this pop-up once booted (LevelupWindow, CashWindow, "
                     "DiamondBoxWindow, WelcomeBackWindow, UpgradeWindow)")
        ->check(island::app::CheckPopupName);
    simCmd->add_flag("--probe-writes", sim.probeWrites,
                     "Write and flush probe values every frame (crash-safety checks)");
    simCmd->add_flag("--autoplay", sim.autoplay,
                     "Let a steady player unlock, upgrade, level up and tap diamond boxes");
    // An empty name is refused here because RunSim reads an empty timeline as the option not being
    // given, and would silently write nothing.
    simCmd
        ->add_option("--timeline", sim.timeline,
                     "Write a CSV with a row per simulated minute (resources, level, unlocks, "
                     "workers, upgrades)")
        ->check([](const std::string& v) { return v.empty() ? "needs a file name" : ""; });
    island::app::AddAdOptions(*simCmd, sim.ads);

    PlayOptions play;
    auto* playCmd = app.add_subcommand("play", "Play the game");
    playCmd->add_option("--data-dir", play.dataDir,
                        "Data folder (default: the platform's application data folder, below)");
    playCmd->footer(SaveFolderNote);
    app.footer(SaveFolderNote);
    playCmd->add_option("--seed", play.seed, "Seed of the game's random source")
        ->check(island::app::CheckSeed)
        ->capture_default_str();
    playCmd->add_option("--size", play.size, "Window size WxH")
        ->check(island::app::CheckSize)
        ->capture_default_str();
    island::app::AddGlOption(*playCmd, play.gl);
    island::app::AddAdOptions(*playCmd, play.ads);

    island::app::ScreenshotOptions shot;
    auto* shotCmd = app.add_subcommand(
        "screenshot",
        "Run the game S simulated seconds at full speed and save what it shows as a PNG");
    // The upper end is 30 days, 2,592,000 simulated seconds.
    shotCmd->add_option("--seconds", shot.seconds, "Simulated seconds to run first")
        ->check(CLI::Range(0.0, 30.0 * 24 * 3600));
    shotCmd->add_option("--out", shot.out, "The PNG file to write")->required();
    shotCmd->add_option("--size", shot.size, "Picture size WxH")
        ->check(island::app::CheckSize)
        ->capture_default_str();
    shotCmd->add_option("--data-dir", shot.dataDir,
                        "Data folder (save, log); a fresh temporary one when not given");
    shotCmd->add_option("--seed", shot.seed, "Seed of the game's random source")
        ->check(island::app::CheckSeed)
        ->capture_default_str();
    shotCmd->add_option(
        "--start-time", shot.startTime,
        "Device clock at start, \"YYYY-MM-DD HH:MM:SS\"; it then follows simulated time");
    shotCmd
        ->add_option("--popup", shot.popup,
                     "Open this pop-up once booted (LevelupWindow, CashWindow, "
                     "DiamondBoxWindow, WelcomeBackWindow, UpgradeWindow)")
        ->check(island::app::CheckPopupName);
    island::app::AddGlOption(*shotCmd, shot.gl);
    shotCmd->add_flag("--autoplay", shot.autoplay,
                      "Let a steady player unlock, upgrade, level up and tap diamond boxes");
    shotCmd->add_flag("--unlock-all", shot.unlockAll,
                      "Unlock every object of the island first (content review)");
    shotCmd->add_flag("--showcase", shot.showcase,
                      "Lay out every sprite and procedural mesh instead of the game");
    shotCmd->add_flag("--dev-overlay", shot.devOverlay,
                      "Draw the developer overlay (F1 in play) over the picture");
    shotCmd
        ->add_option("--net", shot.net,
                     "Hold a finger over the fish school for the last SECONDS of the run, "
                     "sweeping the net through it")
        ->check(CLI::Range(0.0, 600.0));
    island::app::AddAdOptions(*shotCmd, shot.ads);

    // Looked at before CLI11 parses, so a mistyped command gets this message and not the parser's
    // own. Without arguments a null pointer is passed.
    if (const std::string unknown = island::app::UnknownCommand(argc > 1 ? argv[1] : nullptr);
        !unknown.empty()) {
        std::cerr << unknown << "\n";
        return 2;
    }
    // Both help requests derive from ParseError, so they must be caught first. They keep the exit
    // code CLI11 gives them, while real mistakes are printed by app.exit but always end with 2,
    // whatever code CLI11 has for them.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }

    std::string noResources;
    // Done after parsing, so --help and complaints about options work even where the resources
    // cannot be found. The candidates are the environment variable, the executable's location and
    // the folder compiled in.
    const auto found = island::app::FindResourceRoot(std::getenv("ISLAND_RESOURCE_DIR"),
                                                     island::app::ExecutablePath(argv[0]),
                                                     ISLAND_RESOURCE_DIR, noResources);
    if (!found) {
        std::cerr << "island: " << noResources << "\n";
        return 1;
    }
    const fs::path& resources = *found;
    if (simCmd->parsed()) {
        if (!std::isfinite(sim.seconds)) {
            std::cerr << "island sim: --seconds must be a finite number\n";
            return 2;
        }
        return RunSim(sim, resources);
    }
    if (shotCmd->parsed()) {
        // The value alone cannot tell a default from the same number typed by the user, so the
        // count of the option is passed along too.
        shot.secondsGiven = shotCmd->count("--seconds") > 0;
        // NaN is neither below nor above a limit, so a range check can let it through; this stops
        // it before it reaches the frame arithmetic.
        if (!std::isfinite(shot.seconds)) {
            std::cerr << "island screenshot: --seconds must be a finite number\n";
            return 2;
        }
        std::string noWindow;
        // Loaded here and not alongside the boot as in play. There is no headless fallback either:
        // without the module there is nothing to draw the picture with.
        const island::app::WindowApi* window =
            island::app::LoadWindowModule(island::app::ExecutablePath(argv[0]), noWindow);
        if (!window) {
            std::cerr << "island screenshot: " << noWindow << "\n";
            return 1;
        }
        return window->runScreenshot(shot, resources);
    }
    return RunPlay(play, resources, island::app::ExecutablePath(argv[0]));
}
