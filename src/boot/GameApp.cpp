/*
 * Builds a ready engine from a GameConfig. Boot fills an EngineConfig, constructs the engine from
 * it, registers component types and models, and only then loads the scene. Both failure paths log
 * an error and return null, which also destroys the half-started engine.
 */
#include "boot/GameApp.h"

#include "boot/Launch.h"
#include "core/CoDelegator.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "game/WorldComponents.h"
#include "persistence/LocalDataBufferDriver.h"
#include "sound/SoundMgr.h"
#include "ui/GameUiComponents.h"
#include "view/ViewComponents.h"
#include "view/art/ArtLibrary.h"

namespace island {

void GameApp::RegisterComponents(engine::ComponentRegistry& registry) {
    registry.Register<Launch>("Launch");
    registry.Register<CoDelegator>("CoDelegator");
    registry.Register<SoundMgr>("SoundMgr");
    registry.Register<TimerUpdate>("TimerUpdate");
    registry.Register<LocalDataBufferDriver>("LocalDataBufferDriver");
    RegisterWorldComponents(registry);
    RegisterViewComponents(registry);
    RegisterGameUiComponents(registry);
}

void GameApp::RegisterArt(engine::Engine& engine) {
    if (auto* world = engine.GetSystem<engine::RenderWorld>())
        art::ArtLibrary::Shared().RegisterInto(*world);
}

std::unique_ptr<engine::Engine> GameApp::Boot(GameConfig config) {
    engine::EngineConfig ec;
    ec.resourceRoot = config.resourceRoot;
    ec.seed = config.seed;
    if (config.startTime)
        ec.clock = std::make_unique<engine::SimulatedClock>(*config.startTime);
    // With an empty path, or when Ensure fails, the whole block is skipped: no log file is
    // attached, and ec.prefs and ec.dataFolder keep their defaults. The boot goes on either way.
    if (!config.dataFolder.empty() && engine::DataFolder::Ensure(config.dataFolder)) {
        engine::Log::AttachFile(config.dataFolder / "island.log");
        ec.prefs = engine::SqlitePrefsStore::OpenOrMemory(
            engine::DataFolder::PrefsFile(config.dataFolder));
        ec.dataFolder = config.dataFolder;
    }
    // The config is moved from here, so every setting has to be in ec before this line.
    auto engine = std::make_unique<engine::Engine>(std::move(ec));
    RegisterComponents(engine->Registry());
    RegisterArt(*engine);
    // Worked out before loading because both error messages below name it; the scene "Main" asks
    // PathOf for "scenes/Main" with ".json".
    const std::string sceneFile =
        engine->GetResources().PathOf("scenes/" + config.scene, ".json").string();
    if (!engine->LoadSceneNow(config.scene)) {
        engine::Log::ErrorF("the scene {} could not be loaded; the game cannot start", sceneFile);
        return nullptr;
    }
    // A scene can load and still hold no Launch. Nothing would then initialise or tick the
    // managers, so this counts as a failed boot too.
    if (!engine->GetScene().FindObjectOfType<Launch>(true)) {
        engine::Log::ErrorF(
            "the scene {} has no object with the Launch component, so the game cannot start; the "
            "resources folder is incomplete or damaged (reinstall, or check ISLAND_RESOURCE_DIR)",
            sceneFile);
        return nullptr;
    }
    return engine;
}

}  // namespace island
