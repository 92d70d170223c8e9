#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Scene.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Screen.h"
#include "engine/runtime/DateTime.h"
#include "engine/runtime/EngineSystem.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/RoutineRunner.h"
#include "engine/runtime/Time.h"

namespace engine {

class Resources;

// A scene load in progress: progress runs from 0 to 1, done at 1.
struct SceneLoad {
    std::string name;
    bool async = false;
    float progress = 0.f;
    bool isDone = false;
    int stage = 0;
};
class ComponentRegistry;

struct EngineConfig {
    std::filesystem::path resourceRoot;  // the packaged resources folder
    std::filesystem::path dataFolder;    // the player's data (store, log, analytics)
    std::unique_ptr<PrefsStore> prefs;   // a memory store when none is given
    std::unique_ptr<Clock> clock;        // the system clock when none is given
    std::uint64_t seed = 1;
};

// One running game: scene, clock, routines, systems, preferences, resources.
// Constructing it makes it current; the backends drive it frame by frame.
//
// A frame, in order:
//   1. backend events (the backend calls NotifyFocus/Pause/Quit first), then
//      the FrameStart systems: input state, UI layout, pointer events;
//   2. clock: deltaTime = min(real, maximumDeltaTime) x timeScale;
//   3. pending Starts, then every Update;
//   4. routines resume;
//   5. tweens advance;
//   6. deferred destroys, then the preferences store commits if dirty;
//   7. render (window backend only, after Frame returns).
class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent() { return current; }

    void Frame(float realDeltaSeconds);

    // Application notifications; a focus loss, a pause and a quit commit the
    // preferences at once after the game has handled them.
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    bool HasFocus() const { return focused; }

    Scene& GetScene() { return *scene; }
    TimeState& GetTime() { return time; }
    RoutineRunner& Routines() { return routines; }
    PrefsStore& Prefs() { return *prefs; }
    Resources& GetResources() { return *resources; }
    ComponentRegistry& Registry() { return *registry; }
    Clock& GetClock() { return *clock; }
    void SetClock(std::unique_ptr<Clock> c) { clock = std::move(c); }
    Random& GetRandom() { return random; }
    const std::filesystem::path& DataFolder() const { return dataFolder; }

    void AddSystem(std::unique_ptr<EngineSystem> system);
    // The first system that is a T, or null. The answer is kept per type
    // until the next AddSystem, so the lookups of every frame cost an index.
    template <class T>
    T* GetSystem() const {
        const std::size_t slot = SystemSlot<T>();
        if (slot < systemCache.size() && systemCache[slot].known)
            return static_cast<T*>(systemCache[slot].system);
        T* found = nullptr;
        for (const auto& s : systems) {
            if ((found = dynamic_cast<T*>(s.get())))
                break;
        }
        KeepSystem(slot, found);
        return found;
    }

    // Replaces the scene's non-persistent objects by those of
    // resources/scenes/<name>.json. Loads happen at the end of a frame, never
    // in the middle of an update pass; an asynchronous one takes two frames.
    std::shared_ptr<SceneLoad> LoadScene(std::string name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(std::string name);
    // Loads a scene at once; only for the boot, outside any frame.
    bool LoadSceneNow(const std::string& name);

    // The display this engine shows on (engine::Screen is the facade).
    ScreenState& GetScreen() { return screen; }
    const ScreenState& GetScreen() const { return screen; }
    // Screen sleep timeout in seconds; -1 keeps the screen awake.
    int SleepTimeout() const { return screen.sleepTimeout; }
    void SetSleepTimeout(int seconds) { screen.sleepTimeout = seconds; }

  private:
    struct KeptSystem {
        void* system = nullptr;  // the T* found, null when there is none
        bool known = false;
    };
    static std::size_t NextSystemSlot() { return systemSlots++; }
    template <class T>
    static std::size_t SystemSlot() {
        static const std::size_t slot = NextSystemSlot();
        return slot;
    }
    void KeepSystem(std::size_t slot, void* system) const;

    static inline std::size_t systemSlots = 0;
    mutable std::vector<KeptSystem> systemCache;  // by SystemSlot<T>()

    void AdvanceSystems(EngineSystem::Phase phase);
    void CommitPrefs();
    void AdvanceSceneLoad();

    static inline Engine* current = nullptr;
    Engine* previous = nullptr;

    TimeState time;
    RoutineRunner routines;
    Random random;
    std::filesystem::path dataFolder;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<Resources> resources;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    // The systems of each phase, in the order they were installed.
    std::array<std::vector<EngineSystem*>, EngineSystem::kPhaseCount> phases;
    std::shared_ptr<SceneLoad> sceneLoad;
    std::unique_ptr<Scene> scene;  // last: objects go before the services they use
    bool quitRequested = false;
    bool focused = true;
    ScreenState screen;
};

// Installs the engine's standard systems (tweens, audio...) on a new engine.
void InstallDefaultSystems(Engine& engine);

}  // namespace engine
