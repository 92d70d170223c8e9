#pragma once

#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "game/UpgradeData.h"

namespace island {

class Worker;

// The island's survivors: as many as the survivors upgrade gives at start,
// one more for every survivors level bought, each ticked once a frame.
// Workers are never removed.
class WorkerMgr : public SingletonMonoBehavior<WorkerMgr> {
  public:
    static constexpr int ModelCount = 2;  // Worker0, Worker1, in turn

    std::vector<Worker*> workerList;           // creation order
    NormalUpgradeData* WorkerCount = nullptr;  // upgrade 2: how many
    NormalUpgradeData* WorkerSpeed = nullptr;  // upgrade 1: how fast

    void Init();
    bool IsInit() const { return isInit; }
    // One more worker on a rest tile; null (logged) without a tile or model.
    Worker* AddWorker();
    void Tick();

    // Every write of the survivors level is one purchase: one worker more.
    void OnWorkerCountChange(int level);

  private:
    bool isInit = false;
};

}  // namespace island
