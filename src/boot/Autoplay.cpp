/*
 * Plays the game on its own by feeding touches to the input system, and logs the purchases it
 * sees. Update starts a round through Act once per interval; Run walks the round's steps, Begin
 * decides what one step should tap, and Settle reads the outcome when the tap has been through the
 * input system. Since that takes several frames, pending carries the object, level and cost from
 * before the press over to Settle. The game is queried directly but bought from only through its
 * buttons. Report turns the log and the world's state into JSON.
 */
#include "boot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "boot/Launch.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touch.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/ResObj.h"
#include "game/SceneMgr.h"
#include "game/UpgradeData.h"
#include "game/WaveMgr.h"
#include "game/World.h"
#include "services/AdManager.h"
#include "ui/WindowMgr.h"
#include "ui/windows/BuildItem.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/GameWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/UpgradeItem.h"
#include "ui/windows/UpgradeWindow.h"
#include "view/CameraMgr.h"
#include "view/InputProxy.h"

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
    boxScratch.reserve(64);  // more boxes than an idle late game leaves at sea
}

void Autoplay::OnDestroy() {
    if (current == this)
        current = nullptr;
}

bool Autoplay::Ready() {
    if (!Launch::HasInstance() || !Launch::Instance()->isInit)
        return false;
    if (!world) {
        world = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
        if (!world || !GameMgr::Instance()->IsInit()) {
            // Back to null, since a non-null world would skip the setup below on the next call.
            world = nullptr;
            return false;
        }
        // Upper bound of the log: an object is bought once, an upgrade once per level. With 40
        // objects and upgrades of 10 and 5 levels that is 55 entries. A negative MaxLevel counts
        // as 0, as the cast would turn it into a huge number.
        std::size_t most = world->BuildList().size();
        for (const auto& u : GameMgr::Instance()->Upgrades())
            most += static_cast<std::size_t>(std::max(0, u->MaxLevel));
        purchases.reserve(most);  // no allocation in the rounds that follow
        hits.reserve(32);
    }
    return GameWindow::Instance() != nullptr;
}

void Autoplay::Update() {
    if (!Ready())
        return;
    timer += engine::Time::UnscaledDeltaTime();
    if (!Busy() && timer >= Interval) {
        // Keeps the remainder, so rounds stay on the beat: with an Interval of 2 and a timer of
        // 5.5 it leaves 1.5. The timer also runs during a round, and intervals missed then bring
        // one round, not several.
        timer = std::fmod(timer, Interval);
        Act();
        return;
    }
    if (Busy())
        Run();
}

void Autoplay::Act() {
    if (Busy() || !Ready())
        return;
    // A pop-up left open covers the HUD: it is dealt with first.
    if (const auto* c = CashWindow::Instance(); c && c->hasOpen)
        step = Step::CollectCash;
    else if (const auto* w = UpgradeWindow::Instance(); w && w->hasOpen)
        step = Step::CloseUpgrades;
    else if (const auto* l = LevelupWindow::Instance(); l && l->hasOpen)
        step = Step::CollectLevelUp;
    else if (const auto* d = DiamondBoxWindow::Instance(); d && d->hasOpen)
        step = Step::CollectBox;
    else
        step = Step::Land;
    waited = 0.f;
    // An empty copy with nextBox at 0 is what tells TapNextBox to fetch the boxes anew.
    boxScratch.clear();
    nextBox = 0;
    Run();
}

// Resumable: a press or a wait ends the call with the step kept, and the next Update comes back to
// it. Steps that have nothing to do are passed within the same frame.
void Autoplay::Run() {
    if (tapping) {
        if (!TapLanded())
            return;
        tapping = false;
        Settle();
    }
    while (step != Step::Done) {
        const Outcome o = Begin(step);
        if (o == Outcome::Pressed) {
            tapping = true;
            waited = 0.f;
            return;
        }
        if (o == Outcome::Wait) {
            waited += engine::Time::UnscaledDeltaTime();
            return;
        }
        waited = 0.f;
        // Boxes and CollectBox form a loop that plain counting would not give. With two boxes the
        // order is Boxes, CollectBox, Boxes, CollectBox, Boxes, then Speed; Settle makes the jump
        // from Boxes to CollectBox when a tap has opened the window.
        step = step == Step::CollectBox ? Step::Boxes
               : step == Step::Boxes    ? Step::Speed
                                        : static_cast<Step>(static_cast<int>(step) + 1);
    }
}

// Gives Next when the step has nothing to do, Wait when it should be asked again next frame, and
// Pressed after a tap. pending is filled before the tap, because Settle compares with the state of
// that moment. hud needs no test: Run is called only after Ready has found the GameWindow.
Autoplay::Outcome Autoplay::Begin(Step s) {
    GameWindow* hud = GameWindow::Instance();
    GameMgr& game = *GameMgr::Instance();
    switch (s) {
        case Step::CollectCash: {
            CashWindow* w = CashWindow::Instance();
            const bool open = w && w->hasOpen;
            pending = {s};
            return Collect(w, open ? w->btnAd : nullptr, open ? w->btnNo : nullptr);
        }
        case Step::Land:
            return PressCard(hud->land, s);
        case Step::Build:
            return PressCard(hud->build, s);
        case Step::Survivors:
            return PressCard(hud->survivors, s);
        case Step::OpenUpgrades: {
            const NormalUpgradeData* speed = game.GetUpgradeData(GameMgr::WorkerSpeedUpgradeId);
            const NormalUpgradeData* wave = game.GetUpgradeData(GameMgr::WaveUpgradeId);
            // Without an upgrade to buy the window stays closed, and the WorkerSpeed and WaveSpeed
            // steps then pass because they need it open.
            if (!(speed && speed->CanLevelUp()) && !(wave && wave->CanLevelUp()))
                return Outcome::Next;
            pending = {s};
            return Press(hud->btnUpgrade);
        }
        case Step::WorkerSpeed:
            return PressUpgrade(GameMgr::WorkerSpeedUpgradeId, s);
        case Step::WaveSpeed:
            return PressUpgrade(GameMgr::WaveUpgradeId, s);
        case Step::CloseUpgrades: {
            UpgradeWindow* w = UpgradeWindow::Instance();
            // Settle leaves this step in place, so after a tap the close button is tried again
            // until the window reports itself closed or Press gives up.
            if (!w || !w->hasOpen)
                return Outcome::Next;
            if (Opening(w))
                return Outcome::Wait;
            pending = {s};
            return Press(w->btnClose);
        }
        case Step::LevelUp: {
            if (!game.CanLevelUp())
                return Outcome::Next;
            pending = {s};
            pending.level = game.Level->Value();
            return Press(hud->btnLevelUp);
        }
        case Step::CollectLevelUp: {
            LevelupWindow* w = LevelupWindow::Instance();
            const bool open = w && w->hasOpen;
            // Judged when the pop-up is found closed: from level 3 before the press to 4 now adds
            // one, still 3 adds none. The -1 marks the press as counted, so it is not counted
            // again in later rounds.
            if (!open && levelBefore >= 0) {
                levelUps += game.Level->Value() > levelBefore ? 1 : 0;
                levelBefore = -1;
            }
            pending = {s};
            return Collect(w, open ? w->btnAd : nullptr, open ? w->btnNo : nullptr);
        }
        case Step::Boxes:
            return TapNextBox();
        case Step::CollectBox: {
            DiamondBoxWindow* w = DiamondBoxWindow::Instance();
            const bool open = w && w->hasOpen;
            pending = {s};
            return Collect(w, open ? w->btnAd : nullptr, open ? w->btnClose : nullptr);
        }
        case Step::Speed:
            if (!AdManager::Instance().IsRewardADReady())
                return Outcome::Next;
            pending = {s};
            return Press(hud->btnSpeed);
        case Step::Fly:
            pending = {s};
            return Press(hud->btnFly);
        case Step::Done:
            break;
    }
    return Outcome::Next;
}

// What the tap that just landed did, and where the round goes on.
void Autoplay::Settle() {
    const Step s = pending.step;
    // A case that breaks goes on to the next step at the end; one that returns keeps the step, or
    // the one it set itself.
    switch (s) {
        case Step::Land:
        case Step::Build:
            if (BuildObj* bought = pending.offer; bought && bought->Unlocked())
                purchases.push_back({Now(), s == Step::Land ? Kind::Land : Kind::Build, bought->Id,
                                     bought->UnlockIndex, bought->WoodNeed, bought->StoneNeed,
                                     bought->SandNeed, 0});
            break;
        case Step::Survivors:
        case Step::WorkerSpeed:
        case Step::WaveSpeed:
            if (pending.upgrade && pending.upgrade->Level.Value() > pending.level) {
                const Kind kind = s == Step::Survivors     ? Kind::Survivors
                                  : s == Step::WorkerSpeed ? Kind::WorkerSpeed
                                                           : Kind::WaveSpeed;
                // For an upgrade the id is the level reached, and the only price is the diamond
                // cost read before the press; the stage and materials stay 0.
                purchases.push_back(
                    {Now(), kind, pending.upgrade->Level.Value(), 0, 0, 0, 0, pending.cost});
            }
            break;
        case Step::OpenUpgrades:
        case Step::Speed:
        case Step::Fly:
            break;
        case Step::LevelUp:
            levelBefore = pending.level;  // counted once the pop-up is collected
            break;
        case Step::Boxes:
            // Counts boxes whose tap opened the window, not taps sent at boxes.
            if (const auto* w = DiamondBoxWindow::Instance(); w && w->hasOpen) {
                ++boxesTapped;
                step = Step::CollectBox;
            }
            return;  // otherwise on to the next box
        default:
            return;  // a step that presses until its window is closed stays
    }
    step = static_cast<Step>(static_cast<int>(step) + 1);
}

Autoplay::Outcome Autoplay::PressCard(BuildItem* card, Step s) {
    if (!card)
        return Outcome::Next;
    // Starting from a fresh record drops the offer, upgrade, level and cost of the tap before, so
    // that Settle cannot log them again.
    pending = {s};
    if (card->targetBuildObj) {
        if (!card->targetBuildObj->CanUnlock())
            return Outcome::Next;
        pending.offer = card->targetBuildObj;
    } else if (NormalUpgradeData* upgrade = card->SurvivousUpgradeData) {
        if (!upgrade->CanLevelUp())
            return Outcome::Next;
        pending.upgrade = upgrade;
        pending.level = upgrade->Level.Value();
        pending.cost = upgrade->GetCost();
    } else {
        return Outcome::Next;  // nothing left to offer
    }
    return Press(card->btnBuild);
}

Autoplay::Outcome Autoplay::PressUpgrade(int upgradeId, Step s) {
    UpgradeWindow* w = UpgradeWindow::Instance();
    // The id doubles as the index into the window's list. One press per round is made here: Settle
    // moves on after it even if another level could be paid.
    if (!w || !w->hasOpen || upgradeId < 0 ||
        static_cast<std::size_t>(upgradeId) >= w->itemList.size())
        return Outcome::Next;
    if (Opening(w))
        return Outcome::Wait;
    UpgradeItem* item = w->itemList[static_cast<std::size_t>(upgradeId)];
    NormalUpgradeData* upgrade = item->upgradeData;
    if (!upgrade || !upgrade->CanLevelUp())
        return Outcome::Next;
    pending = {s};
    pending.upgrade = upgrade;
    pending.level = upgrade->Level.Value();
    pending.cost = upgrade->GetCost();
    return Press(item->btnUpgrade);
}

// A pop-up is collected with its ad button while an ad is ready, or else
// with its plain one; after an ad the pop-up closes itself when it pays.
Autoplay::Outcome Autoplay::Collect(const BaseWindow* popup, engine::Button* adButton,
                                    engine::Button* plainButton) {
    if (!popup || !popup->hasOpen) {
        adPressed = false;
        return Outcome::Next;
    }
    if (Opening(popup))
        return Outcome::Wait;
    // An ad press returns Pressed and keeps the step; the calls after it wait up to PopupWait for
    // the pop-up to close. An ad button that cannot be tapped gives Next and falls through to the
    // plain one.
    if (!adPressed && adButton && AdManager::Instance().IsRewardADReady()) {
        const Outcome o = Press(adButton);
        if (o == Outcome::Pressed) {
            adPressed = true;
            ++ads;
        }
        if (o != Outcome::Next)
            return o;
    }
    if (adPressed && waited < PopupWait)
        return Outcome::Wait;  // the ad plays
    adPressed = false;         // no reward came: the plain button takes the base amount
    return Press(plainButton);
}

Autoplay::Outcome Autoplay::TapNextBox() {
    if (!WaveMgr::HasInstance() || !CameraMgr::HasInstance() || !CameraMgr::Instance()->MainCamera)
        return Outcome::Next;
    if (nextBox == 0 && boxScratch.empty()) {
        // A tap takes the box off the wave's list: the round taps from a copy.
        const auto& boxes = WaveMgr::Instance()->Boxes();
        boxScratch.assign(boxes.begin(), boxes.end());
    }
    const engine::Camera& camera = *CameraMgr::Instance()->MainCamera;
    const InputProxy* surface = InputProxy::HasInstance() ? InputProxy::Instance() : nullptr;
    // Passes boxes until one can be tapped; nextBox moves with each, also for those skipped, which
    // wait for a later round.
    while (nextBox < boxScratch.size()) {
        ResObj* box = boxScratch[nextBox++];
        if (box->State != EnumResObjState::CanCollect)
            continue;  // still drifting in, or taken since
        const glm::vec3 p = camera.WorldToScreenPoint(box->transform().Position());
        const glm::vec2 point{p.x, p.y};
        // A point behind the camera can still project inside the pixel range, so depth is tested
        // as well.
        const bool onScreen = p.z > 0.f && point.x >= 0.f && point.y >= 0.f &&
                              point.x < static_cast<float>(engine::Screen::Width()) &&
                              point.y < static_cast<float>(engine::Screen::Height());
        // Only a box the touch surface would get the finger for can be tapped.
        if (!onScreen || !surface || !OnTop(point, surface->gameObject()))
            continue;
        pending = {Step::Boxes};
        Tap(point);
        return Outcome::Pressed;
    }
    return Outcome::Next;
}

// Gives up at once on a button that is missing, inactive or not interactable, so the round cannot
// hang on it; a covered one gets PressWait first.
Autoplay::Outcome Autoplay::Press(engine::Button* button) {
    if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable())
        return Outcome::Next;
    auto* rect = dynamic_cast<engine::RectTransform*>(&button->transform());
    if (!rect)
        return Outcome::Next;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);  // the UI's canvases are overlays: world points are pixels
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    const glm::vec2 point = glm::vec2(corners[0] + corners[2]) * 0.5f;
    if (!OnTop(point, button->gameObject()))
        return waited < PressWait ? Outcome::Wait : Outcome::Next;  // fading in, or covered
    Tap(point);
    return Outcome::Pressed;
}

// A window still growing or fading in has its buttons elsewhere than
// where they settle, and may not take presses yet: a person waits.
bool Autoplay::Opening(const BaseWindow* window) {
    return window->tweener.IsActive();
}

bool Autoplay::OnTop(glm::vec2 point, const engine::GameObject& target) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (!events)
        return false;
    events->RaycastAll(point, hits);
    if (hits.empty())
        return false;
    // The first hit is taken as the one a finger would reach. A hit on a child, such as a button's
    // label, counts as the button.
    const engine::GameObject* top = hits.front().gameObject.Get();
    return top && (top == &target || top->transform().IsChildOf(target.transform()));
}

void Autoplay::Tap(glm::vec2 point) {
    engine::InputSystem* input = engine::InputSystem::Current();
    // Without an input system no tap is counted, and TapLanded answers true, so the round moves on
    // instead of waiting forever.
    if (!input)
        return;
    input->FeedTouchDown(FingerId, point);
    input->FeedTouchUp(FingerId, point);
    ++taps;
}

// Down and up are seen in two frames; the press has done its work once
// both have been.
bool Autoplay::TapLanded() const {
    const engine::InputSystem* input = engine::InputSystem::Current();
    if (!input)
        return true;
    if (input->HasPendingReports())
        return false;
    // The queue being empty is not enough: the finger may still be down. A finger that is no
    // longer listed counts as lifted.
    for (const engine::Touch& t : input->Touches()) {
        if (t.fingerId == FingerId && t.phase != engine::TouchPhase::Ended &&
            t.phase != engine::TouchPhase::Canceled)
            return false;
    }
    return true;
}

nlohmann::ordered_json Autoplay::Report() const {
    nlohmann::ordered_json j;
    j["levelUps"] = levelUps;
    j["boxesTapped"] = boxesTapped;
    j["taps"] = taps;
    j["adsWatched"] = ads;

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

    // Without a world the stages, landDoneAt and islandCost keys are left out.
    if (world) {
        // Per stage: when its last object was bought (null while any is locked).
        std::map<int, double> lastBuy;
        // Below any real time, so it means that no land was bought; landDoneAt then shows 0 if all
        // land is unlocked.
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
        // Land and cost are added up over all stages, the ones below 1 included; only the stage
        // list leaves those out.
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
            // A stage complete without a logged purchase shows 0; one with an object still locked
            // shows null, even if others in it were bought.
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
    // ordered_json keeps insertion order, so the long list ends up after the totals.
    j["purchases"] = std::move(list);
    return j;
}

// Gives a JSON null when no Autoplay is registered.
nlohmann::ordered_json AutoplayReport() {
    const Autoplay* a = Autoplay::Current();
    return a ? a->Report() : nullptr;
}

}  // namespace island
