/*
 * Drives the game from scene start to its per-frame ticks. Awake prepares the boot object and the
 * service managers, and Start shows the loading window and hands InitClient to CoDelegator.
 * InitClient loads the tables and, on a later frame, calls InitLogic, which sets isInit. Until
 * that flag is set Update does nothing, while focus and quit messages go out regardless of it.
 */
#include "boot/Launch.h"

#include "assets/ObjectPool.h"
#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "game/FishMgr.h"
#include "game/GameMgr.h"
#include "game/GroundMgr.h"
#include "game/GuideMgr.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/TimeMgr.h"
#include "game/WaveMgr.h"
#include "game/WorkerMgr.h"
#include "services/AdManager.h"
#include "services/AdjustMgr.h"
#include "services/FBMgr.h"
#include "sound/SoundMgr.h"
#include "tables/RefDataMgr.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "ui/windows/LoadingWindow.h"
#include "view/CameraMgr.h"

namespace island {

void Launch::Awake() {
    SingletonMonoBehavior::Awake();
    // A duplicate leaves before it adds components, marks itself persistent or initialises the
    // service managers a second time.
    if (IsDuplicate())
        return;
    engine::Log::Info("Launch: boot starts");
    engine::GameObject& self = gameObject();
    // Added only when missing, so the scene's object may already carry them. Start and InitLogic
    // rely on both.
    if (!self.GetComponent<CoDelegator>())
        self.AddComponent<CoDelegator>();
    if (!self.GetComponent<SoundMgr>())
        self.AddComponent<SoundMgr>();
    self.GetScene().DontDestroyOnLoad(&self);
    // The screen never dims while the game runs.
    engine::Engine::Current().SetSleepTimeout(-1);
    FBMgr::Instance().Init();
    AdjustMgr::Instance().Init();
    AdManager::Instance().Init();
}

void Launch::Start() {
    UIRootTwoD::EnsureInScene();
    WindowMgr::Instance().OpenWindow<LoadingWindow>();
    // The routine's first step runs inside this call, so InitBasic has finished when Start
    // returns.
    CoDelegator::StartRoutine(InitClient(), "InitClient");
}

engine::Routine Launch::InitClient() {
    // Step 1, within the start call: the basic tables, then the table routine.
    RefDataMgr& tables = RefDataMgr::Instance();
    tables.InitBasic();
    const engine::RoutineHandle more = CoDelegator::StartRoutine(tables.Init(), "RefDataMgr.Init");
    // Step 2 on a later frame, also when the table routine ended at once.
    if (more.Done())
        co_await engine::NextFrame();
    else
        co_await more;
    InitLogic();
}

void Launch::InitLogic() {
    // Binding order: later managers read what earlier ones set up.
    SoundMgr::Instance()->Init();
    TimeMgr::Instance()->Init();
    ObjectPool::Instance().Init();
    RewardMgr::Instance().Init();
    GuideMgr::Instance().Init();
    SceneMgr::Instance()->Init();
    GameMgr::Instance()->Init();
    GroundMgr::Instance()->Init();
    CameraMgr::Instance()->Init();
    WaveMgr::Instance()->Init();
    WorkerMgr::Instance()->Init();
    FishMgr::Instance()->Init();
    GameStateMgr::Instance().SwitchState(GameState::Main);
    Send::SendMsg(SendType::OpenGame);
    // Set only after every Init, the state switch and OpenGame. If one of those calls throws, the
    // flag stays false and Update keeps returning early.
    isInit = true;
    engine::Log::Info("init over");
    WindowMgr::Instance().CloseWindow<LoadingWindow>();
}

// Only some of the initialised managers tick here. AdManager and RewardMgr come last, although
// both are initialised before SceneMgr.
void Launch::Update() {
    if (!isInit)
        return;
    // Managers tick here, in their binding order.
    TimeMgr::Instance()->Tick();
    SceneMgr::Instance()->Tick();
    CameraMgr::Instance()->Tick();
    WaveMgr::Instance()->Tick();
    WorkerMgr::Instance()->Tick();
    FishMgr::Instance()->Tick();
    AdManager::Instance().Update();
    RewardMgr::Instance().Tick();
}

// OpenGame goes out on each focus gain as well as at the end of InitLogic, and ShutDown on each
// focus loss, so neither marks a single start or end of the process. Losing focus and then
// quitting sends LeaveGame and ShutDown twice, and listeners have to accept repeats.
void Launch::OnApplicationFocus(bool focused) {
    if (focused) {
        Send::SendMsg(SendType::OpenGame);
    } else {
        Send::SendMsg(SendType::LeaveGame);
        Send::SendMsg(SendType::ShutDown);
    }
}

void Launch::OnApplicationQuit() {
    Send::SendMsg(SendType::LeaveGame);
    Send::SendMsg(SendType::ShutDown);
}

}  // namespace island
