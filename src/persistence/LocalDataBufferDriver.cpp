/*
 * Decides when the buffered values are written out: on a timer, and at the moments when the
 * application may be about to stop. The first use of LocalDataBuffer fetches the one driver and
 * calls Init, which subscribes it to the shutdown message; OnDestroy undoes that and saves a last
 * time.
 */
#include "persistence/LocalDataBufferDriver.h"

#include "core/Send.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "persistence/LocalDataBuffer.h"

namespace island {
namespace {
engine::Ref<LocalDataBufferDriver> instance;
}

LocalDataBufferDriver* LocalDataBufferDriver::Instance() {
    if (instance)
        return instance.Get();
    engine::Scene& scene = engine::Engine::Current().GetScene();
    // A driver already in the scene is adopted before a new one is made, so that two do not save
    // side by side.
    LocalDataBufferDriver* found = scene.FindObjectOfType<LocalDataBufferDriver>();
    if (!found) {
        auto* go = engine::GameObject::Create("LocalDataBufferDriver");
        // Autosave must outlive a scene change.
        scene.DontDestroyOnLoad(go);
        found = go->AddComponent<LocalDataBufferDriver>();
    }
    instance = found;
    return found;
}

void LocalDataBufferDriver::Init() {
    // Without this guard a second Init would register OnQuit twice.
    if (initialised)
        return;
    initialised = true;
    Send::RegisterMsg(SendType::ShutDown,
                      BroadcastCallBack::Bind<&LocalDataBufferDriver::OnQuit>(this));
}

void LocalDataBufferDriver::OnQuit(Payload) {
    LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::Update() {
    timer += engine::Time::DeltaTime();
    if (timer > autoSaveTime) {
        // Restarts from zero and drops the overshoot: with a limit of 30, a timer at 30.02 goes
        // back to 0, not 0.02.
        timer = 0.f;
        LocalDataBuffer::SaveAll();
    }
}

void LocalDataBufferDriver::OnApplicationPause(bool paused) {
    if (paused)
        LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationFocus(bool focused) {
    if (!focused)
        LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationQuit() {
    LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnDestroy() {
    // The registered callback is bound to this object, so it has to go before the object does.
    if (initialised) {
        Send::UnregisterMsg(SendType::ShutDown,
                            BroadcastCallBack::Bind<&LocalDataBufferDriver::OnQuit>(this));
    }
    LocalDataBuffer::SaveAll();
}

}  // namespace island
