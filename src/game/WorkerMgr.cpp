#include "game/WorkerMgr.h"

#include <cmath>

#include "assets/ObjectPool.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/Worker.h"
#include "game/World.h"

namespace island {

void WorkerMgr::Init() {
    WorkerSpeed = GameMgr::Instance()->GetUpgradeData(GameMgr::WorkerSpeedUpgradeId);
    WorkerCount = GameMgr::Instance()->GetUpgradeData(GameMgr::WorkerCountUpgradeId);
    if (!WorkerSpeed || !WorkerCount) {
        engine::Log::Error("WorkerMgr: the worker upgrades do not exist; no worker is made");
        return;
    }
    // Room for every worker the upgrade can give, so no purchase moves the list.
    workerList.reserve(static_cast<std::size_t>(WorkerCount->MaxLevel) + 1);
    isInit = true;
    const int count = static_cast<int>(std::floor(WorkerCount->GetProperty()));
    for (int i = 0; i < count; ++i)
        AddWorker();
    WorkerCount->Level.AddListener(
        LocalBindIntValue::Handler::Bind<&WorkerMgr::OnWorkerCountChange>(this), false);
}

Worker* WorkerMgr::AddWorker() {
    World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    BuildObj* rest = world ? world->GetRestObj() : nullptr;
    if (!rest) {
        engine::Log::Error("WorkerMgr: no land tile to rest on; no worker is made");
        return nullptr;
    }
    // Worker0 and Worker1 in turn; the name fits the string's own buffer.
    char name[] = "Worker0";
    name[6] = static_cast<char>('0' + workerList.size() % ModelCount);
    engine::GameObject* o = ObjectPool::Instance().Get("Worker", name);
    if (!o) {
        engine::Log::ErrorF("WorkerMgr: the worker model Worker/{} could not be loaded", name);
        return nullptr;
    }
    auto* worker = o->GetComponent<Worker>();
    if (!worker)
        worker = o->AddComponent<Worker>();
    worker->Init(rest->transform().Position());
    workerList.push_back(worker);
    return worker;
}

void WorkerMgr::Tick() {
    // By index: a purchase made while the workers tick adds one safely.
    for (std::size_t i = 0; i < workerList.size(); ++i)
        workerList[i]->Tick();
}

void WorkerMgr::OnWorkerCountChange(int) {
    AddWorker();
}

}  // namespace island
