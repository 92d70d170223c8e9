#pragma once

#include "core/BaseSend.h"
#include "engine/object/Component.h"

namespace island {

// Flushes the write-back buffer every `autoSaveTime` seconds of game time, and
// whenever the application is paused, loses focus, quits, receives
// ShutDown, or this object is destroyed.
class LocalDataBufferDriver : public engine::Component {
  public:
    float autoSaveTime = 30.f;
    float timer = 0.f;  // game time since the last autosave

    // The driver in the scene, or a new one on an object of its own.
    static LocalDataBufferDriver* Instance();
    void Init();
    void OnQuit(Payload payload);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    bool initialised = false;
};

}  // namespace island
