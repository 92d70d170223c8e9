#include "boot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "boot/Launch.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/SceneMgr.h"
#include "game/WaveMgr.h"
#include "game/World.h"
#include "ui/WindowMgr.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/LevelupWindow.h"

namespace island {

namespace {

Autoplay* current = nullptr;

double Now() {
    return engine::Engine::Current().GetTime().realtimeSinceStartup;
}

}  // namespace

const char* ToString(Autoplay::Kind kind) {
    switch (kind) {
        case Autoplay::Kind::Land:
            return "Land";
        case Autoplay::Kind::Build:
            return "Build";
        case Autoplay::Kind::Survivors:
            return "Survivors";
        case Autoplay::Kind::WorkerSpeed:
            return "WorkerSpeed";
        case Autoplay::Kind::WaveSpeed:
            return "WaveSpeed";
    }
    return "?";
}

Autoplay* Autoplay::Current() {
    return current;
}

void Autoplay::Awake() {
    current = this;
}

void Autoplay::OnDestroy() {
    if (current == this)
        current = nullptr;
}

void Autoplay::Update() {
    if (!Launch::HasInstance() || !Launch::Instance()->isInit)
        return;
    timer += engine::Time::UnscaledDeltaTime();
    if (timer < Interval)
        return;
    timer -= Interval;
    Act();
}

void Autoplay::Act() {
    if (!offersTaken) {
        // The cards' first offers, as the HUD fills them when it opens.
        world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
        if (!world || !GameMgr::Instance()->IsInit())
            return;
        landOffer = world->GetNextBuildObj(1, true);
        buildOffer = world->GetNextBuildObj(1, false);
        std::size_t most = world->BuildList().size();
        for (const auto& u : GameMgr::Instance()->Upgrades())
            most += static_cast<std::size_t>(std::max(0, u->MaxLevel));
        purchases.reserve(most);  // no allocation in the rounds that follow
        offersTaken = true;
    }
    TryUnlock(landOffer, true, Kind::Land);
    TryUnlock(buildOffer, false, Kind::Build);
    TryUpgrade(GameMgr::WorkerCountUpgradeId, Kind::Survivors);
    TryUpgrade(GameMgr::WorkerSpeedUpgradeId, Kind::WorkerSpeed);
    TryUpgrade(GameMgr::WaveUpgradeId, Kind::WaveSpeed);
    TryLevelUp();
    TapDiamondBoxes();
}

bool Autoplay::TryUnlock(BuildObj*& offer, bool isLand, Kind kind) {
    // An offer unlocked behind the card's back (a content review, another
    // player of the same save) moves on to the next one of its stage.
    if (offer && offer->Unlocked())
        offer = world->GetNextBuildObj(offer->UnlockIndex, isLand);
    if (!offer || !offer->TryUnlock())
        return false;
    BuildObj* bought = offer;
    purchases.push_back({Now(), kind, bought->Id, bought->UnlockIndex, bought->WoodNeed,
                         bought->StoneNeed, bought->SandNeed, 0});
    // As the card does after a press: the next offer of its kind, from the
    // bought object's stage on.
    offer = world->GetNextBuildObj(bought->UnlockIndex, isLand);
    return true;
}

void Autoplay::TryUpgrade(int upgradeId, Kind kind) {
    NormalUpgradeData* upgrade = GameMgr::Instance()->GetUpgradeData(upgradeId);
    if (!upgrade)
        return;
    const int cost = upgrade->GetCost();
    if (!upgrade->TryLevelUp())
        return;
    purchases.push_back({Now(), kind, upgrade->Level.Value(), 0, 0, 0, 0, cost});
}

void Autoplay::TryLevelUp() {
    GameMgr& game = *GameMgr::Instance();
    if (!game.CanLevelUp())
        return;
    // As the HUD's level-up button does: the level-up pop-up opens, and its
    // plain button pays the reward and raises the level.
    const int before = game.Level->Value();
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
    if (LevelupWindow* popup = LevelupWindow::Instance(); popup && popup->hasOpen)
        popup->OnBtnNo();
    if (game.Level->Value() > before)
        ++levelUps;
}

void Autoplay::TapDiamondBoxes() {
    if (!WaveMgr::HasInstance())
        return;
    // A tap takes the box off the wave's list: tap from a copy.
    const auto& boxes = WaveMgr::Instance()->Boxes();
    boxScratch.assign(boxes.begin(), boxes.end());
    for (ResObj* box : boxScratch) {
        if (box->State != EnumResObjState::CanCollect)
            continue;  // still drifting in
        box->OnClick();
        ++boxesTapped;
        // The tap opens the diamond-box pop-up; its plain button pays.
        if (DiamondBoxWindow* popup = DiamondBoxWindow::Instance(); popup && popup->hasOpen)
            popup->OnBtnClose();
    }
}

nlohmann::ordered_json Autoplay::Report() const {
    nlohmann::ordered_json j;
    j["levelUps"] = levelUps;
    j["boxesTapped"] = boxesTapped;

    long long spent[4] = {0, 0, 0, 0};
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Purchase& p : purchases) {
        spent[0] += p.wood;
        spent[1] += p.stone;
        spent[2] += p.sand;
        spent[3] += p.diamonds;
        list.push_back({{"time", std::round(p.time * 1000.0) / 1000.0},  // to the millisecond
                        {"kind", ToString(p.kind)},
                        {"id", p.id},
                        {"stage", p.stage},
                        {"wood", p.wood},
                        {"stone", p.stone},
                        {"sand", p.sand},
                        {"diamonds", p.diamonds}});
    }
    j["spent"] = {
        {"wood", spent[0]}, {"stone", spent[1]}, {"sand", spent[2]}, {"diamond", spent[3]}};

    if (world) {
        // Per stage: when its last object was bought (null while any is locked).
        std::map<int, double> lastBuy;
        double lastLand = -1;
        for (const Purchase& p : purchases) {
            if (p.kind != Kind::Land && p.kind != Kind::Build)
                continue;
            lastBuy[p.stage] = std::max(lastBuy[p.stage], p.time);
            if (p.kind == Kind::Land)
                lastLand = std::max(lastLand, p.time);
        }
        long long cost[3] = {0, 0, 0};
        nlohmann::ordered_json stages = nlohmann::ordered_json::array();
        bool allLand = true;
        for (const auto& [stage, objects] : world->BuildDic()) {
            int unlocked = 0;
            for (const BuildObj* o : objects) {
                unlocked += o->Unlocked() ? 1 : 0;
                allLand = allLand && (!o->IsLand() || o->Unlocked());
                if (!o->DefaultUnlock) {
                    cost[0] += o->WoodNeed;
                    cost[1] += o->StoneNeed;
                    cost[2] += o->SandNeed;
                }
            }
            if (stage < 1)
                continue;  // the start, never offered
            const bool done = unlocked == static_cast<int>(objects.size());
            const auto bought = lastBuy.find(stage);
            nlohmann::ordered_json doneAt = nullptr;
            if (done)
                doneAt = bought == lastBuy.end() ? 0.0 : bought->second;
            stages.push_back({{"stage", stage},
                              {"objects", objects.size()},
                              {"unlocked", unlocked},
                              {"doneAt", doneAt}});
        }
        j["stages"] = std::move(stages);
        j["landDoneAt"] = allLand ? nlohmann::ordered_json(std::max(0.0, lastLand)) : nullptr;
        j["islandCost"] = {{"wood", cost[0]}, {"stone", cost[1]}, {"sand", cost[2]}};
    }
    j["purchases"] = std::move(list);
    return j;
}

nlohmann::ordered_json AutoplayReport() {
    const Autoplay* a = Autoplay::Current();
    return a ? a->Report() : nullptr;
}

}  // namespace island
