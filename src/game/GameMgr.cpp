/*
 * Creates the counters and upgrades, repairs stored values that cannot occur in play, and changes
 * resources, experience and level. Init must come first, because the counters are null pointers
 * until then and the other methods read them unchecked. It sets isInit before opening the windows,
 * so that the economy is ready for them, and leaves a timer to start the first guide. Spending and
 * levelling write their values before sending their message, so a listener that reads the counters
 * finds the new figures.
 */
#include "game/GameMgr.h"

#include "core/Send.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "game/GuideMgr.h"
#include "game/IntMath.h"
#include "services/FBMgr.h"
#include "ui/WindowMgr.h"
#include "ui/windows/GameWindow.h"

namespace island {

namespace {
constexpr float FirstGuideDelay = 0.3f;  // seconds after Init until the build step starts
// The window with the touch surface (its class lives with the screens, above this layer).
constexpr const char* ControlWindowName = "ControlWindow";
}  // namespace

void GameMgr::Init() {
    Wood = std::make_unique<LocalBindIntValue>("Game_Wood", 10);
    Stone = std::make_unique<LocalBindIntValue>("Game_Stone", 10);
    Sand = std::make_unique<LocalBindIntValue>("Game_Sand", 5);
    Diamond = std::make_unique<LocalBindIntValue>("Game_Diamond", 0);
    Level = std::make_unique<LocalBindIntValue>("GameLevel", 0);
    Exp = std::make_unique<LocalBindIntValue>("GameExp", 0);
    IsFishMode = std::make_unique<LocalBindBoolValue>(true);
    // Stock and experience are never negative in play; a stored negative one
    // is damage, and the starting amount replaces it.
    for (auto [value, start] :
         {std::pair{Wood.get(), 10}, std::pair{Stone.get(), 10}, std::pair{Sand.get(), 5},
          std::pair{Diamond.get(), 0}, std::pair{Exp.get(), 0}}) {
        if (value->Value() < 0) {
            engine::Log::WarningF("the stored \"{}\" {} is negative; it starts again at {}",
                                  value->SaveKey(), value->Value(), start);
            value->SetValue(start);
        }
    }

    // 0 is the starting value given above; writing 1 keeps this branch from running again at the
    // next start.
    if (Level->Value() == 0) {
        // The first start: level 1 counts as a level completed.
        Level->SetValue(1);
        FBMgr::Instance().LevelComplete(1);
    } else if (Level->Value() < 0) {
        engine::Log::WarningF("the stored level {} is below 1; the game goes on at level 1",
                              Level->Value());
        Level->SetValue(1);
    }

    upgradeList.push_back(
        std::make_unique<NormalUpgradeData>(WaveUpgradeId, 40, 40, 50, 1.0f, 0.02f));
    upgradeList.push_back(
        std::make_unique<NormalUpgradeData>(WorkerSpeedUpgradeId, 25, 45, 50, 1.5f, 0.04f));
    upgradeList.push_back(
        std::make_unique<NormalUpgradeData>(WorkerCountUpgradeId, 300, 600, 10, 1.0f, 1.0f));

    // The map borrows these pointers from the unique_ptr members, so replacing a member later
    // would leave its entry dangling.
    res[EnumResType::Wood] = Wood.get();
    res[EnumResType::Stone] = Stone.get();
    res[EnumResType::Sand] = Sand.get();
    res[EnumResType::Diamond] = Diamond.get();
    isInit = true;

    // The touch surface first: the HUD opens above it.
    WindowMgr::Instance().OpenWindow(ControlWindowName);
    WindowMgr::Instance().OpenWindow<GameWindow>();
    TimerUpdate::Instance()->AddTimer(
        Timer::Make(FirstGuideDelay, Timer::Handler::Bind<&GameMgr::StartFirstGuide>(this)));
}

void GameMgr::StartFirstGuide() {
    if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::ClickBuildBtn))
        guide->TryStartGuide();
}

// Level 1 needs 160, level 2 needs 200 and level 5 needs 320.
int GameMgr::ExpNeed() const {
    return LinearClamped(120, 40, Level->Value());
}

void GameMgr::ConsumeResource(int wood, int stone, int sand) {
    for (auto [value, amount] : {std::pair{Wood.get(), wood}, std::pair{Stone.get(), stone},
                                 std::pair{Sand.get(), sand}}) {
        // Each resource is decided alone: with 10 wood, 10 stone and 5 sand, a call with 4, 12 and
        // 0 leaves 6, 10 and 5. A caller that wants all or nothing has to check the stock first.
        if (amount > 0 && value->Value() >= amount)
            value->SetValue(value->Value() - amount);
    }
    Send::SendMsg(SendType::ConsumeResource);
}

void GameMgr::TryLevelUp() {
    if (!CanLevelUp())
        return;
    // At level 1 with 175 experience the need is 160, so the 15 to spare are lost and level 2
    // starts from 0 with a need of 200. One call raises the level once at most.
    Exp->SetValue(0);
    Level->SetValue(AddClamped(Level->Value(), 1));
    Send::SendMsg(SendType::LevelUp);
    FBMgr::Instance().LevelComplete(Level->Value());
}

void GameMgr::AddExp(int count) {
    Exp->SetValue(AddClamped(Exp->Value(), count));
}

LocalBindIntValue* GameMgr::GetRes(EnumResType type) const {
    auto it = res.find(type);
    return it == res.end() ? nullptr : it->second;
}

bool GameMgr::HasUpgradeItem() const {
    for (int id : {WaveUpgradeId, WorkerSpeedUpgradeId}) {
        if (const NormalUpgradeData* u = GetUpgradeData(id); u && u->CanLevelUp())
            return true;
    }
    return false;
}

NormalUpgradeData* GameMgr::GetUpgradeData(int upgradeId) const {
    // Searches by id, so callers need not know the order of the list. The list keeps ownership of
    // the upgrade returned.
    for (const auto& u : upgradeList) {
        if (u->UpgradeId == upgradeId)
            return u.get();
    }
    return nullptr;
}

}  // namespace island
