#pragma once

#include "core/SingletonMonoBehavior.h"
#include "engine/runtime/Routine.h"

namespace island {

// The boot component the scene starts with: it sets up the boot object,
// shows the loading window, loads the basic tables, initialises every
// manager once in a fixed order (then closes the loading window), then ticks
// the managers every frame in theirs. Focus and quit become the
// bus's OpenGame, LeaveGame and ShutDown.
class Launch : public SingletonMonoBehavior<Launch> {
  public:
    bool isInit = false;  // set at the end of InitLogic; no manager ticks before

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // The two-step boot: tables first, then the managers on a later frame.
    engine::Routine InitClient();
    void InitLogic();
};

}  // namespace island
