#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiComponents.h"

namespace engine {
namespace {

// {"type": "AudioSource", "clip": "Sound/Wave", "loop": true, "mute": false,
//  "volume": 0.8, "playOnAwake": false}
void LoadAudioSource(AudioSource& s, const nlohmann::json& j, LoadContext& ctx) {
    if (auto path = json::ReadString(j, "clip", "", &ctx); !path.empty()) {
        AudioClipPtr clip = Engine::Current().GetResources().LoadAudioClip(path);
        if (!clip)
            ctx.Warn(fmt::format("audio clip \"{}\" not found", path));
        s.SetClip(std::move(clip));
    }
    s.SetLoop(json::ReadBool(j, "loop", false, &ctx));
    s.SetMute(json::ReadBool(j, "mute", false, &ctx));
    s.SetVolume(json::ReadFloat(j, "volume", 1.f, &ctx));
    s.SetPlayOnAwake(json::ReadBool(j, "playOnAwake", true, &ctx));
}

}  // namespace

// The engine's own component types, by the names the JSON files use.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", LoadAudioSource);
    RegisterRenderComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace engine
