#pragma once

#include "GameBootFixture.h"
#include "game/WaveMgr.h"
#include "game/Worker.h"
#include "game/WorkerMgr.h"

namespace island {

// The booted island with handles on its sea and its survivors.
class SeaTest : public GameBootTest {
  protected:
    static WaveMgr& Waves() { return *WaveMgr::Instance(); }
    static Worker& FirstWorker() { return *WorkerMgr::Instance()->workerList.at(0); }
    // No more timed floats or boxes: the test puts the floats out itself.
    static void StopWaves() {
        Waves().timer = -1.0e9f;
        Waves().diamondTimer = -1.0e9f;
    }
    // Steps until `done` holds; false after `maxSeconds`.
    template <class F>
    bool StepUntil(F done, float maxSeconds = 60.f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * Fps); ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }
};

}  // namespace island
