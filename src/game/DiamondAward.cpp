/*
 * Starts a separate timer for each award, so nothing is credited at the time of the call.
 */
#include "game/DiamondAward.h"

#include <memory>

#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "game/GameMgr.h"
#include "game/IntMath.h"

namespace island {

void DiamondAward::Give(int count) {
    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(
        PayDelay, Timer::Handler([count] {
            GameMgr* game = GameMgr::Instance();
            if (!game->IsInit()) {
                engine::Log::ErrorF("{} diamonds arrived before the economy was set up", count);
                return;
            }
            // Reads the balance when the timer fires; a value captured at the award would let
            // overlapping payments overwrite each other.
            game->Diamond->SetValue(AddClamped(game->Diamond->Value(), count));
        })));
}

void DiamondAward::Give(const glm::vec3&, int count) {
    Give(count);
}

}  // namespace island
