#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

Engine::Engine(EngineConfig config)
    : random(config.seed),
      dataFolder(std::move(config.dataFolder)),
      prefs(std::move(config.prefs)),
      clock(std::move(config.clock)),
      registry(std::make_unique<ComponentRegistry>()),
      scene(std::make_unique<Scene>()) {
    // A place for every kind of system looked up so far in the program, so
    // that a later engine (a test's, a benchmark's) finds room for them all.
    systemCache.resize(systemSlots);
    previous = current;
    current = this;
    Time::current = &time;
    if (!prefs)
        prefs = std::make_unique<MemoryPrefsStore>();
    if (!clock)
        clock = std::make_unique<SystemClock>();
    resources = std::make_unique<Resources>(config.resourceRoot, *registry, *scene);
    RegisterEngineComponents(*registry);
    InstallDefaultSystems(*this);
}

Engine::~Engine() {
    // Objects go first (their OnDestroy may still write preferences), then the
    // last writes are committed.
    scene.reset();
    CommitPrefs();
    current = previous;
    Time::current = previous ? &previous->time : nullptr;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    phases[static_cast<std::size_t>(system->GetPhase())].push_back(system.get());
    systems.push_back(std::move(system));
    systemCache.clear();  // a new system may be the first of its type
}

void Engine::KeepSystem(std::size_t slot, void* system) const {
    if (slot >= systemCache.size())
        systemCache.resize(std::max(slot + 1, systemSlots));
    systemCache[slot] = {system, true};
}

void Engine::AdvanceSystems(EngineSystem::Phase phase) {
    for (EngineSystem* s : phases[static_cast<std::size_t>(phase)])
        s->Advance(time);
}

void Engine::CommitPrefs() {
    if (prefs && prefs->IsDirty())
        prefs->Commit();
}

void Engine::Frame(float realDeltaSeconds) {
    // Input and pointer events see the clock of the previous frame.
    AdvanceSystems(EngineSystem::Phase::FrameStart);
    const float real = std::max(0.f, realDeltaSeconds);
    time.realtimeSinceStartup += real;
    time.unscaledDeltaTime = std::min(real, time.maximumDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * time.timeScale;
    time.unscaledTime += time.unscaledDeltaTime;
    time.time += time.deltaTime;
    ++time.frameCount;

    scene->RunPendingStarts();
    scene->RunUpdates();
    AdvanceSystems(EngineSystem::Phase::AfterUpdate);
    routines.ResumeAll();
    AdvanceSystems(EngineSystem::Phase::AfterRoutines);
    scene->RunDestroys();
    AdvanceSceneLoad();
    AdvanceSystems(EngineSystem::Phase::EndOfFrame);
    CommitPrefs();
}

std::shared_ptr<SceneLoad> Engine::LoadScene(std::string name) {
    sceneLoad = std::make_shared<SceneLoad>();
    sceneLoad->name = std::move(name);
    return sceneLoad;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(std::string name) {
    auto load = LoadScene(std::move(name));
    load->async = true;
    return load;
}

bool Engine::LoadSceneNow(const std::string& name) {
    scene->ClearNonPersistent();
    return resources->LoadSceneObjects("scenes/" + name);
}

void Engine::AdvanceSceneLoad() {
    if (!sceneLoad)
        return;
    auto load = sceneLoad;
    if (load->async && load->stage == 0) {
        // First frame: the file is found and read; the swap comes next frame.
        load->stage = 1;
        load->progress = resources->Exists("scenes/" + load->name, ".json") ? 0.9f : 0.f;
        if (load->progress > 0.f)
            return;
    }
    sceneLoad.reset();
    if (!LoadSceneNow(load->name))
        Log::ErrorF("scene \"{}\" could not be loaded", load->name);
    load->progress = 1.f;
    load->isDone = true;
}

void Engine::NotifyFocus(bool hasFocus) {
    focused = hasFocus;
    scene->BroadcastFocus(hasFocus);
    if (!hasFocus)
        CommitPrefs();
}

void Engine::NotifyPause(bool paused) {
    scene->BroadcastPause(paused);
    if (paused)
        CommitPrefs();
}

void Engine::NotifyQuit() {
    scene->BroadcastQuit();
    CommitPrefs();
}

}  // namespace engine
