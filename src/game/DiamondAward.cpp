#include "game/DiamondAward.h"

#include <array>
#include <memory>

#include "core/StaticState.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"

namespace island {

namespace {

// Per source, in the enumeration's order; dropped by the test harness
// between games.
std::array<long long, 3>* earned = nullptr;

std::array<long long, 3>& Counts() {
    if (!earned) {
        earned = new std::array<long long, 3>{};
        StaticState::Register([] {
            delete earned;
            earned = nullptr;
        });
    }
    return *earned;
}

}  // namespace

void DiamondAward::Give(DiamondSource source, int count) {
    if (count > 0)
        Counts()[static_cast<std::size_t>(source)] += count;
    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(
        PayDelay, Timer::Handler([count] {
            GameMgr* game = GameMgr::Instance();
            if (!game->IsInit()) {
                engine::Log::ErrorF("{} diamonds arrived before the economy was set up", count);
                return;
            }
            game->Diamond->SetValue(AddClamped(game->Diamond->Value(), count));
        })));
}

void DiamondAward::Give(DiamondSource source, const glm::vec3&, int count) {
    Give(source, count);
}

long long DiamondAward::Earned(DiamondSource source) {
    return earned ? (*earned)[static_cast<std::size_t>(source)] : 0;
}

}  // namespace island
