// The soak: hours of simulated play, the game's invariants checked every
// simulated minute, and the process's peak memory compared between the end
// of a warm-up and the end of the run. CI runs a short soak; scripts/soak
// runs the full ten hours.
//
//   island_soak [--hours H] [--baseline-minutes M] [--seed N]
//
// Prints one line per simulated hour and a summary; exits 1 when an
// invariant broke or the peak memory grew by more than 1% after the warm-up.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "assets/ObjectPool.h"
#include "boot/Autoplay.h"
#include "boot/GameApp.h"
#include "boot/StateReport.h"
#include "core/Send.h"
#include "core/StaticState.h"
#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/Worker.h"

namespace {

// The process's peak resident memory so far, in kB (VmHWM).
long PeakKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

std::size_t Listeners() {
    std::size_t n = 0;
    for (const auto& [type, list] : island::Send::Instance().broadcastTable)
        n += list.size();
    return n;
}

struct Limits {
    std::size_t pooled = 4096;       // objects waiting in the pool's lists
    std::size_t objects = 50000;     // live objects in the scene
    std::size_t listenerSlack = 64;  // bus listeners beyond the warm-up's, per run
};

// What the game must hold at any minute. Each check names what it saw.
class Invariants {
  public:
    std::vector<std::string> Check(std::size_t baselineListeners, std::size_t baselineObjects) {
        std::vector<std::string> broken;
        auto fail = [&](std::string what) { broken.push_back(std::move(what)); };

        // Stock and experience never go below zero; the level starts at 1.
        if (auto* game = island::GameMgr::Instance(); game && game->IsInit()) {
            for (auto* value : {game->Wood.get(), game->Stone.get(), game->Sand.get(),
                                game->Diamond.get(), game->Exp.get()}) {
                if (value->Value() < 0)
                    fail(fmt::format("{} is {}", value->SaveKey(), value->Value()));
            }
            if (game->Level->Value() < 1)
                fail(fmt::format("the level is {}", game->Level->Value()));
        }

        // The pool: bounded lists, each object held once.
        std::size_t pooled = 0;
        for (const auto& [name, list] : island::ObjectPool::Instance().poolDic) {
            std::set<const engine::GameObject*> seen;
            for (const auto& ref : list) {
                const engine::GameObject* o = ref.Get();
                if (o && !seen.insert(o).second)
                    fail(fmt::format("the pool holds an object of \"{}\" twice", name));
            }
            pooled += list.size();
        }
        if (pooled > limits.pooled)
            fail(fmt::format("{} objects wait in the pool", pooled));
        const std::size_t objects = engine::Engine::Current().GetScene().ObjectCount();
        if (objects > limits.objects)
            fail(fmt::format("{} objects in the scene", objects));

        // A recycled object takes its bus listeners with it: listeners grow
        // only with the objects alive.
        const std::size_t listeners = Listeners();
        const std::size_t grown = objects > baselineObjects ? objects - baselineObjects : 0;
        if (baselineListeners > 0 &&
            listeners > baselineListeners + 4 * grown + limits.listenerSlack)
            fail(fmt::format("{} bus listeners (after the warm-up {}, objects {} -> {})", listeners,
                             baselineListeners, baselineObjects, objects));

        // Every float in exactly one place: out on the sea (active) or waiting
        // in the pool, never both, never neither; claimed by one worker at most.
        std::set<const engine::GameObject*> inPool;
        for (const auto& [name, list] : island::ObjectPool::Instance().poolDic)
            for (const auto& ref : list)
                if (const engine::GameObject* o = ref.Get())
                    inPool.insert(o);
        std::vector<island::ResObj*> floats;
        engine::Engine::Current().GetScene().FindObjectsOfType(floats, true);
        for (island::ResObj* f : floats) {
            const engine::GameObject& o = f->gameObject();
            const bool active = o.ActiveInHierarchy();
            const bool pooled = inPool.contains(&o);
            if (active && pooled)
                fail(fmt::format("float \"{}\" is on the sea and in the pool", o.Name()));
            if (!active && !pooled)
                fail(fmt::format("float \"{}\" is neither on the sea nor in the pool", o.Name()));
        }
        std::vector<island::Worker*> workers;
        engine::Engine::Current().GetScene().FindObjectsOfType(workers, false);
        std::map<const island::ResObj*, int> claims;
        for (island::Worker* w : workers) {
            if (!island::EnumHelper<island::EnumWorkerState>::IsDefined(w->State))
                fail(fmt::format("a worker in state {}", static_cast<int>(w->State)));
            const glm::vec3 p = w->transform().Position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                fail("a worker at no place");
            if (w->State == island::EnumWorkerState::CollectBack && !w->targetCollect.Get())
                fail("a worker towing no float");
            if (const island::ResObj* f = w->targetCollect.Get())
                if (++claims[f] == 2)
                    fail(
                        fmt::format("float \"{}\" claimed by two workers", f->gameObject().Name()));
        }
        if (!floats.empty())
            hasFloats = true;
        if (!workers.empty())
            hasWorkers = true;

        // What the state report shows of floats and workers, once the game
        // has them: every float in one known state with a count of zero or
        // more; every worker in a named state at a finite place.
        const nlohmann::json state = island::BuildStateReport();
        if (auto floats = state.find("floats"); floats != state.end() && floats->is_array()) {
            for (const auto& f : *floats) {
                if (!f.contains("state") || !f["state"].is_string() || f["state"] == "")
                    fail("a float without a state: " + f.dump());
                if (f.contains("count") && f["count"].is_number() && f["count"].get<double>() < 0)
                    fail("a float with a negative count: " + f.dump());
            }
            hasFloats = true;
        }
        if (auto workers = state.find("workers"); workers != state.end() && workers->is_array()) {
            for (const auto& w : *workers) {
                if (!w.contains("state") || !w["state"].is_string() || w["state"] == "")
                    fail("a worker without a state: " + w.dump());
                if (w.contains("position"))
                    for (const auto& c : w["position"])
                        if (!c.is_number() || !std::isfinite(c.get<double>()))
                            fail("a worker at no place: " + w.dump());
            }
            hasWorkers = true;
        }
        if (!state.value("isInit", false))
            fail("the game is not initialised");
        return broken;
    }

    Limits limits;
    bool hasFloats = false;
    bool hasWorkers = false;
};

struct Options {
    double hours = 10;
    double baselineMinutes = 60;
    std::uint64_t seed = 1;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        char* end = nullptr;
        const double v = std::strtod(argv[i + 1], &end);
        if (*end || !std::isfinite(v) || v <= 0) {
            std::fprintf(stderr, "island_soak: %s needs a number above 0\n", flag.c_str());
            return false;
        }
        if (flag == "--hours")
            o.hours = v;
        else if (flag == "--baseline-minutes")
            o.baselineMinutes = v;
        else if (flag == "--seed")
            o.seed = static_cast<std::uint64_t>(v);
        else {
            std::fprintf(stderr, "island_soak: unknown flag %s\n", flag.c_str());
            return false;
        }
    }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "island_soak: flags come in pairs: --hours H --baseline-minutes M\n");
        return false;
    }
    if (o.baselineMinutes >= o.hours * 60) {
        std::fprintf(stderr, "island_soak: the warm-up must end before the run\n");
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o))
        return 2;
    engine::Log::SetStderrEnabled(false);

    island::GameConfig config;
    config.resourceRoot = ISLAND_RESOURCE_DIR;
    config.seed = o.seed;
    config.startTime = engine::ParseDateTime("2026-12-22 08:00:00");
    auto game = island::GameApp::Boot(config);
    if (!game) {
        std::fprintf(stderr, "island_soak: the game did not boot\n");
        return 1;
    }
    engine::HeadlessDriver driver(*game, 60.f);
    // The steady player of `island sim --autoplay` plays the whole soak. Once
    // a minute the soak also taps the diamond boxes waiting where the camera
    // does not show them (a person would pan to them; nothing else ever takes
    // them away), and the player collects their pop-ups.
    engine::GameObject::Create("Autoplay")->AddComponent<island::Autoplay>();
    Invariants invariants;
    const int minutes = static_cast<int>(std::lround(o.hours * 60));
    const int baselineMinute = static_cast<int>(std::lround(o.baselineMinutes));
    std::size_t baselineListeners = 0, baselineObjects = 0;
    long baselinePeak = -1;
    int broken = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        driver.RunFor(60.0);
        std::vector<island::ResObj*> waiting;
        engine::Engine::Current().GetScene().FindObjectsOfType(waiting, false);
        for (island::ResObj* box : waiting)
            if (box->IsDiamondBox() && box->State == island::EnumResObjState::CanCollect)
                box->OnClick();
        for (const auto& what : invariants.Check(baselineListeners, baselineObjects)) {
            if (++broken <= 20)
                std::printf("minute %d: %s\n", minute, what.c_str());
        }
        if (minute == baselineMinute) {
            baselineListeners = Listeners();
            baselineObjects = engine::Engine::Current().GetScene().ObjectCount();
            baselinePeak = PeakKb();
        }
        if (std::getenv("ISLAND_SOAK_CENSUS") && minute % 60 == 0) {
            std::map<std::string, int> names;
            for (engine::Transform* r : engine::Engine::Current().GetScene().Roots()) {
                std::vector<engine::Transform*> stack{r};
                while (!stack.empty()) {
                    engine::Transform* t = stack.back();
                    stack.pop_back();
                    ++names[t->gameObject().Name()];
                    for (engine::Transform* c : t->Children())
                        stack.push_back(c);
                }
            }
            for (const auto& [n, c] : names)
                if (c > 20)
                    std::printf("  %s x%d\n", n.c_str(), c);
        }
        if (minute % 60 == 0 || minute == minutes)
            std::printf("hour %.2f: %zu objects, %zu listeners, peak %ld kB\n", minute / 60.0,
                        engine::Engine::Current().GetScene().ObjectCount(), Listeners(), PeakKb());
        std::fflush(stdout);
    }
    const long endPeak = PeakKb();
    driver.Quit();
    bool memoryOk = true;
#if defined(__SANITIZE_ADDRESS__)
    std::printf(
        "peak memory: %ld kB after %d minutes, %ld kB at the end; not compared under the "
        "address sanitizer (its quarantine grows)\n",
        baselinePeak, baselineMinute, endPeak);
#else
    memoryOk = baselinePeak > 0 && endPeak <= baselinePeak + baselinePeak / 100;
    std::printf("peak memory: %ld kB after %d minutes, %ld kB at the end (%+.2f%%)\n", baselinePeak,
                baselineMinute, endPeak,
                baselinePeak > 0 ? 100.0 * (endPeak - baselinePeak) / baselinePeak : 0.0);
#endif
    std::printf("soak: %d simulated minutes, %d broken invariants; floats %s, workers %s\n",
                minutes, broken, invariants.hasFloats ? "checked" : "not in this build yet",
                invariants.hasWorkers ? "checked" : "not in this build yet");
    game.reset();
    island::StaticState::ResetAll();
    return broken == 0 && memoryOk ? 0 : 1;
}
