/*
 * Writes game progress as CSV rows while stepping a headless driver. RunUntil advances the frames
 * and calls WriteRow at each row mark; WriteHeader is separate and has to be called first by the
 * user of the class.
 */
#include "boot/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/runtime/Engine.h"
#include "game/GameMgr.h"
#include "game/SceneMgr.h"
#include "game/WorkerMgr.h"
#include "game/World.h"

namespace island {

void Timeline::WriteHeader() {
    out << "time,wood,stone,sand,diamond,level,landUnlocked,buildUnlocked,workers,"
           "waveLevel,workerSpeedLevel,survivorsLevel\n";
}

// Each row has the header's 12 columns, hence 11 commas. A part that is not ready writes just its
// commas (5, 2, 1 and 3 of them), so later values stay in their columns.
void Timeline::WriteRow(double seconds) {
    out << std::llround(seconds);
    const GameMgr* game = GameMgr::HasInstance() ? GameMgr::Instance() : nullptr;
    if (game && game->IsInit()) {
        out << ',' << game->Wood->Value() << ',' << game->Stone->Value() << ','
            << game->Sand->Value() << ',' << game->Diamond->Value() << ',' << game->Level->Value();
    } else {
        out << ",,,,,";
    }
    const World* world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
    if (world)
        out << ',' << world->GetUnlockCount(true) << ',' << world->GetUnlockCount(false);
    else
        out << ",,";
    if (game && game->IsInit()) {
        if (WorkerMgr::HasInstance() && WorkerMgr::Instance()->IsInit())
            out << ',' << WorkerMgr::Instance()->workerList.size();
        else
            out << ',';
        // This order has to match the last three header columns.
        for (int id :
             {GameMgr::WaveUpgradeId, GameMgr::WorkerSpeedUpgradeId, GameMgr::WorkerCountUpgradeId})
            out << ',' << game->GetUpgradeData(id)->Level.Value();
    } else {
        out << ",,,,";
    }
    out << '\n';
}

void Timeline::RunUntil(engine::HeadlessDriver& driver, double seconds) {
    const double step = driver.StepSeconds();
    const long long total = std::llround(seconds / step);
    for (long long row = 1;; ++row) {
        // Computed from the row number each time, so rounding does not add up: with a step of 0.7
        // s, rows 1 and 2 fall on frames 86 and 171, not 172.
        const long long rowFrame = std::llround(row * RowSeconds / step);
        const long long target = std::min(rowFrame, total);
        while (static_cast<long long>(driver.Frames()) < target) {
            if (engine::Engine::Current().QuitRequested())
                return;
            driver.Step(1);
        }
        // Ends the run after the leftover frames, without a row. For 150 s at 60 frames a second,
        // total is 9000: rows come at frames 3600 and 7200, and the third pass stops at 9000.
        if (rowFrame > total)
            return;
        WriteRow(static_cast<double>(driver.Frames()) * step);
    }
}

}  // namespace island
