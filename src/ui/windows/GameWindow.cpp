/*
 * Keeps the main screen in step with the economy and turns its buttons into actions. InitCtrl
 * finds the controls and binds them to GameMgr's values, whose handlers redraw the texts, the bar
 * and the hints; OnDestroy unbinds them. OnPreOpen gives the three cards their offers, and OnOpen
 * prepares the diamond flight. Update runs two clocks that put up the speed offer and the flying
 * bonus when a rewarded ad is ready. Diamonds given through GiveDiamond reach the balance later,
 * through a timer that calls Pay, with or without a window to show them.
 */
#include "ui/windows/GameWindow.h"

#include <algorithm>
#include <any>
#include <string>

#include "assets/ObjectPool.h"
#include "core/EnumHelper.h"
#include "core/Send.h"
#include "core/TimerUpdate.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/GuideMgr.h"
#include "game/IntMath.h"
#include "game/RewardMgr.h"
#include "game/SceneMgr.h"
#include "game/World.h"
#include "services/AdManager.h"
#include "tables/RefBuild.h"
#include "ui/WindowMgr.h"
#include "ui/util/BezierUiFlyProxy.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"
#include "ui/windows/BuildItem.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/UpgradeWindow.h"
#include "view/CameraMgr.h"

namespace island {

namespace {

constexpr engine::Color kShort{1.f, 0.f, 0.f, 1.f};
constexpr engine::Color kCovered{0.f, 1.f, 0.f, 1.f};

// Null when the path is not found, which Show accepts.
engine::GameObject* ObjectAt(const engine::Component* root, std::string_view path) {
    auto* t = Util::GetChildControl<engine::Transform>(root, path);
    return t ? &t->gameObject() : nullptr;
}

void Show(engine::GameObject* go, bool visible) {
    if (go)
        go->SetActive(visible);
}

// Switches the component's whole object, children included, not the component alone.
void Show(engine::Component* c, bool visible) {
    if (c)
        c->gameObject().SetActive(visible);
}

void SetText(engine::Text* text, std::string value) {
    if (text)
        text->SetText(std::move(value));
}

void Wire(engine::Button* button, engine::UiEvent<>::Listener listener) {
    if (button)
        button->onClick().AddListener(listener);
}

// The method is a template argument because Bind needs it at compile time.
template <auto Method>
engine::UiEvent<>::Listener Click(GameWindow* w) {
    return engine::UiEvent<>::Listener::Bind<Method>(w);
}

World* CurWorld() {
    return SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
}

GuideData* Guide(GuideId id) {
    return GuideMgr::Instance().GetGuideData(id);
}

void OpenLevelupPopup() {
    WindowMgr::Instance().OpenWindow<LevelupWindow>();
}

void OpenCashPopup() {
    WindowMgr::Instance().OpenWindow<CashWindow>();
}

}  // namespace

GameWindow::GameWindow() = default;

// Copies the base alone: controls, timers and the flight start from their defaults, and the copy
// has to find its own in InitCtrl.
GameWindow::GameWindow(const GameWindow& other) : BaseWindowWrapper<GameWindow>(other) {}

// Defined here, where BezierUiFlyProxy is a complete type, as destroying diamondProxy requires.
GameWindow::~GameWindow() = default;

// ---- hooks ----

void GameWindow::InitCtrl() {
    // 1.
    btnBuild = Util::GetChildControl<engine::Button>(this, "building/building/button");
    btnClose = Util::GetChildControl<engine::Button>(this, "building/close");
    btnUpgrade = Util::GetChildControl<engine::Button>(this, "Upgrade");
    btnFish = Util::GetChildControl<engine::Button>(this, "fishing");
    btnSpeed = Util::GetChildControl<engine::Button>(this, "BtnSpeed");
    btnFly = Util::GetChildControl<engine::Button>(this, "BtnFly");
    btnLevelUp = Util::GetChildControl<engine::Button>(this, "Level/UPGRADE");
    txtWood = Util::GetChildControl<engine::Text>(this, "Res/txtWood");
    txtSand = Util::GetChildControl<engine::Text>(this, "Res/txtSand");
    txtStone = Util::GetChildControl<engine::Text>(this, "Res/txtStone");
    txtDiamond = Util::GetChildControl<engine::Text>(this, "Res/txtDiamond");
    txtTittle = Util::GetChildControl<engine::Text>(this, "building/building/TxtTittle");
    txtContent = Util::GetChildControl<engine::Text>(this, "building/building/txtContent");
    txtWoodNeed = Util::GetChildControl<engine::Text>(this, "building/building/Res/Wood/count");
    txtSandNeed = Util::GetChildControl<engine::Text>(this, "building/building/Res/Sand/count");
    txtStoneNeed = Util::GetChildControl<engine::Text>(this, "building/building/Res/Stone/count");
    txtLevel = Util::GetChildControl<engine::Text>(this, "Level/txtLevel");
    // A path that is not found leaves null here as well; the helpers above and the checks at each
    // use skip such a control.
    goBuild = ObjectAt(this, "building");
    goSand = ObjectAt(this, "building/building/Res/Sand");
    goWood = ObjectAt(this, "building/building/Res/Wood");
    goStone = ObjectAt(this, "building/building/Res/Stone");
    goUpgradeTip = ObjectAt(this, "Upgrade/Image (3)");
    goNotBuild = ObjectAt(this, "building/building/button/button (1)");
    goBtnBuildGuide = ObjectAt(this, "land/Guide");
    goBtnUpgradeGuide = ObjectAt(this, "Upgrade/Guide");
    goFishMode = ObjectAt(this, "fishing/open");
    imgIcon = Util::GetChildControl<engine::Image>(this, "building/building");
    rectFlyPos = Util::GetChildControl<engine::RectTransform>(this, "FlyPos");
    land = Util::GetChildControl<BuildItem>(this, "land");
    build = Util::GetChildControl<BuildItem>(this, "build");
    survivors = Util::GetChildControl<BuildItem>(this, "survivors");
    imgFill = Util::GetChildControl<engine::Image>(this, "Level/progressbar/fill");
    txtExp = Util::GetChildControl<engine::Text>(this, "Level/progressbar/txtExp");
    // 2.
    Show(btnLevelUp, false);
    // Both hints stay down until OnGuideStateChange sees their guide starting.
    Show(goBtnBuildGuide, false);
    Show(goBtnUpgradeGuide, false);
    // 3.
    Wire(btnBuild, Click<&GameWindow::OnBtnBuild>(this));
    Wire(btnClose, Click<&GameWindow::OnBtnClose>(this));
    Wire(btnUpgrade, Click<&GameWindow::OnBtnUpgrade>(this));
    Wire(btnFish, Click<&GameWindow::OnBtnFish>(this));
    Wire(btnSpeed, Click<&GameWindow::OnBtnSpeed>(this));
    Wire(btnFly, Click<&GameWindow::OnBtnFly>(this));
    Wire(btnLevelUp, Click<&GameWindow::OnBtnLevelUp>(this));
    // 4.
    Show(rectFlyPos, false);
    // The panel waits for OpenBuildUi, and the two offers wait for the clocks in Update.
    Show(goBuild, false);
    Show(btnSpeed, false);
    Show(btnFly, false);

    // Bind uses the manager's values unchecked. Returning here leaves bound false, so OnDestroy
    // will not try to unbind either.
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->IsInit()) {
        // The HUD shows the economy; without one there is nothing to bind.
        engine::Log::Error("GameWindow: created before the economy was set up");
        return;
    }
    // 5. to 7.
    Bind(true);
}

// Adds or removes the whole set of listeners. Both directions build their handlers from the same
// lines, so a value added to the table is also removed.
void GameWindow::Bind(bool listen) {
    GameMgr* game = GameMgr::Instance();
    using IntHandler = LocalBindIntValue::Handler;
    const struct {
        LocalBindIntValue* value;
        IntHandler handler;
    } ints[] = {
        {game->Wood.get(), IntHandler::Bind<&GameWindow::OnWoodChange>(this)},
        {game->Stone.get(), IntHandler::Bind<&GameWindow::OnStoneChange>(this)},
        {game->Sand.get(), IntHandler::Bind<&GameWindow::OnSandChange>(this)},
        {game->Diamond.get(), IntHandler::Bind<&GameWindow::OnDiamondChange>(this)},
        {game->Level.get(), IntHandler::Bind<&GameWindow::OnLevelChange>(this)},
    };
    const auto fish = LocalBindBoolValue::Handler::Bind<&GameWindow::OnFishModeChange>(this);
    const auto exp = IntHandler::Bind<&GameWindow::OnExpChange>(this);
    if (!listen) {
        for (const auto& [value, handler] : ints)
            value->RemoveListener(handler);
        game->IsFishMode->RemoveListener(fish);
        game->Exp->RemoveListener(exp);
        bound = false;
        return;
    }
    for (const auto& [value, handler] : ints)
        value->AddListener(handler, true);
    game->IsFishMode->AddListener(fish, true);
    // The cards need the economy too, so they are initialised here, behind the check in InitCtrl.
    // The branch above has nothing for them, because each card removes its own listeners in
    // OnDestroy.
    for (BuildItem* card : {land, build, survivors}) {
        if (card)
            card->Init();
    }
    game->Exp->AddListener(exp, true);
    bound = true;
}

void GameWindow::OnDestroy() {
    // The manager may be gone before the window, and its values with it.
    if (bound && GameMgr::HasInstance())
        Bind(false);
    // The flight moves btnFly's transform and must not outlive it.
    tweenerFly.Kill();
}

// Land and build cards get an object and no upgrade, the survivor card the reverse. The search
// starts at index 1 at every opening; an object that is already bought is replaced inside SetData.
void GameWindow::OnPreOpen() {
    World* world = CurWorld();
    if (land)
        land->SetData(world ? world->GetNextBuildObj(1, true) : nullptr, nullptr);
    if (build)
        build->SetData(world ? world->GetNextBuildObj(1, false) : nullptr, nullptr);
    if (survivors)
        survivors->SetData(nullptr,
                           GameMgr::Instance()->GetUpgradeData(GameMgr::WorkerCountUpgradeId));
}

void GameWindow::OnOpen() {
    // Built at the first opening and kept for later ones.
    if (!diamondProxy) {
        engine::Transform* parent = transform().Parent();
        // The parent's rectangle is the space in which GetDiamond places a world position; if it
        // is null, the flight starts from the window instead.
        rectCanvas = parent ? dynamic_cast<engine::RectTransform*>(parent) : nullptr;
        diamondProxy = std::make_unique<BezierUiFlyProxy>(
            "UI", "FlyDiamond", Util::GetChildControl<engine::Transform>(this, "Res/fish"));
    }
    ReadPaths();
}

// Takes the world positions of the children of "Pos" in child order, which is the order of the
// flight. Clearing first lets it be called again; without "Pos" the list stays empty and ShowFly
// gives up.
void GameWindow::ReadPaths() {
    paths.clear();
    if (auto* pos = Util::GetChildControl<engine::Transform>(this, "Pos")) {
        for (std::size_t i = 0; i < pos->ChildCount(); ++i)
            paths.push_back(pos->GetChild(i)->Position());
    }
}

void GameWindow::InitMsg() {
    Send::RegisterMsg(SendType::GuideStateChange,
                      BroadcastCallBack::Bind<&GameWindow::OnGuideStateChange>(this));
    Send::RegisterMsg(SendType::Upgrade, BroadcastCallBack::Bind<&GameWindow::OnUpgrade>(this));
    Send::RegisterMsg(SendType::BuildUnlock,
                      BroadcastCallBack::Bind<&GameWindow::OnBuildUnlock>(this));
}

// Has to name the same three pairs as InitMsg; a message added there needs its line here.
void GameWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::GuideStateChange,
                        BroadcastCallBack::Bind<&GameWindow::OnGuideStateChange>(this));
    Send::UnregisterMsg(SendType::Upgrade, BroadcastCallBack::Bind<&GameWindow::OnUpgrade>(this));
    Send::UnregisterMsg(SendType::BuildUnlock,
                        BroadcastCallBack::Bind<&GameWindow::OnBuildUnlock>(this));
}

// Each clock restarts from zero even if its offer could not be shown, so an ad that is not ready
// at that moment delays the next try by a full interval.
void GameWindow::Update() {
    const float dt = engine::Time::DeltaTime();
    btnTimer += dt;
    flyTimer += dt;
    if (btnTimer > SpeedOfferInterval) {
        btnTimer = 0.f;
        ShowBtn();
    }
    if (flyTimer > FlyInterval) {
        flyTimer = 0.f;
        ShowFly();
    }
}

// ---- bound values ----

void GameWindow::OnWoodChange(int value) {
    // Wood, stone and sand are what the build panel charges, so these three handlers redraw it;
    // the diamond handler does not.
    RefreshNeed();
    SetText(txtWood, ToolMgr::GetCoinString(value));
}

void GameWindow::OnStoneChange(int value) {
    RefreshNeed();
    SetText(txtStone, ToolMgr::GetCoinString(value));
}

void GameWindow::OnSandChange(int value) {
    RefreshNeed();
    SetText(txtSand, ToolMgr::GetCoinString(value));
}

void GameWindow::OnDiamondChange(int value) {
    SetText(txtDiamond, ToolMgr::GetCoinString(value));
    const bool affordable = GameMgr::Instance()->HasUpgradeItem();
    Show(goUpgradeTip, affordable);
    // Tried at every diamond change while something is affordable, until the guide is complete, so
    // TryStartGuide may be called many times for one guide.
    if (GuideData* guide = Guide(GuideId::ClickUpgradeBtn);
        affordable && guide && !guide->IsComplete())
        guide->TryStartGuide();
}

void GameWindow::OnLevelChange(int value) {
    SetText(txtLevel, std::to_string(value));
    // A level-up empties the experience before it raises the level: the
    // text of what the new level needs follows here.
    ShowExpText();
}

void GameWindow::ShowExpText() {
    const GameMgr* game = GameMgr::Instance();
    if (game->Exp)
        SetText(txtExp, ToolMgr::GetCoinString(game->Exp->Value()) + "/" +
                            ToolMgr::GetCoinString(game->ExpNeed()));
}

void GameWindow::OnFishModeChange(bool value) {
    Show(goFishMode, value);
}

void GameWindow::OnExpChange(int value) {
    const GameMgr* game = GameMgr::Instance();
    Show(btnLevelUp, game->CanLevelUp());
    if (imgFill) {
        const int need = game->ExpNeed();
        // 30 of 120 fills a quarter; 150 of 120 gives 1.25 and is cut to 1 below. A need of zero
        // shows a full bar instead of dividing by it.
        const float fill = need > 0 ? static_cast<float>(value) / static_cast<float>(need) : 1.f;
        imgFill->SetFillAmount(std::clamp(fill, 0.f, 1.f));
    }
    ShowExpText();
}

// ---- messages ----

void GameWindow::OnUpgrade(Payload) {
    // A purchase can leave nothing affordable, so the tip may go down here. Unlike a diamond
    // change, this starts no guide.
    Show(goUpgradeTip, GameMgr::Instance()->HasUpgradeItem());
}

// Whatever unlocked it, the cards move on from an object that is bought.
void GameWindow::OnBuildUnlock(Payload) {
    // The survivor card holds no object that could be unlocked, so it is left out. This can run in
    // the middle of BuildItem::OnBtnBuild, which is why that method keeps its own pointer to the
    // object.
    for (BuildItem* card : {land, build}) {
        if (card)
            card->RefreshNeed();
    }
}

void GameWindow::OnGuideStateChange(Payload objs) {
    if (objs.empty())
        return;
    // The pointer form of any_cast gives null for another type instead of throwing. The check
    // below covers that and a null guide inside the payload.
    const auto* guide = std::any_cast<GuideData*>(&objs[0]);
    if (!guide || !*guide)
        return;
    engine::GameObject* hint = nullptr;
    switch ((*guide)->Id) {
        case GuideId::ClickBuildBtn:
            hint = goBtnBuildGuide;
            break;
        case GuideId::ClickUpgradeBtn:
            hint = goBtnUpgradeGuide;
            break;
        default:
            // Other guides have no hint on this screen.
            return;
    }
    // States other than these two leave the hint as it is.
    if ((*guide)->GuideState() == GuideData::State::Starting)
        Show(hint, true);
    else if ((*guide)->GuideState() == GuideData::State::Completed)
        Show(hint, false);
}

// ---- the speed-boost offer ----

void GameWindow::ShowBtn() {
    const RewardData* boost = RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed);
    // No offer without an ad to pay for it, nor while the boost is already running. A missing
    // reward entry does not block the offer, but SuccessAd then adds nothing.
    if (!AdManager::Instance().IsRewardADReady() || (boost && boost->IsReward()))
        return;
    Show(btnSpeed, true);
    // One timer for every offer: the window lives for the whole game.
    if (!speedOfferTimer)
        speedOfferTimer =
            Timer::Make(SpeedOfferShown, Timer::Handler::Bind<&GameWindow::HideSpeedOffer>(this));
    TimerUpdate::Instance()->RemoveTimer(speedOfferTimer.get());  // an offer still up starts again
    TimerUpdate::Instance()->AddTimer(speedOfferTimer);
}

// Pressing the button does not stop the timer, so this may also run when the offer is already
// hidden.
void GameWindow::HideSpeedOffer() {
    Show(btnSpeed, false);
}

void GameWindow::OnBtnSpeed() {
    // Hidden before the ad is asked for, so one offer takes one press.
    Show(btnSpeed, false);
    AdManager::Instance().ShowRewardAD(ADType::DoubleSpeed,
                                       AdManager::Handler::Bind<&GameWindow::SuccessAd>(this));
}

void GameWindow::SuccessAd() {
    if (RewardData* boost = RewardMgr::Instance().GetRewardData(RewardType::DoubleSpeed))
        boost->AddReward(SpeedBoostSeconds);
}

// ---- the flying bonus ----

void GameWindow::ShowFly() {
    // The bonus leads to CashWindow, which pays only through a rewarded ad, so it does not fly
    // without one.
    if (!AdManager::Instance().IsRewardADReady() || !btnFly)
        return;
    // Read again: the screen may have changed size since the HUD opened.
    ReadPaths();
    if (paths.empty()) {
        engine::Log::Error("GameWindow: \"Pos\" has no way points for the flying bonus");
        return;
    }
    Show(btnFly, true);
    // The previous flight may still be running and would go on moving the button against the new
    // one.
    if (tweenerFly.IsActive())
        tweenerFly.Kill();
    engine::Transform& fly = btnFly->transform();
    // Puts the button at the first way point, so that the path does not begin with a move from
    // where the last flight ended.
    fly.SetPosition(paths.front());
    tweenerFly =
        engine::tween::Path(fly, paths, FlySeconds, engine::PathType::CatmullRom, FlySubdivisions);
}

void GameWindow::OnBtnFly() {
    // Stopped before hiding, otherwise the path would go on moving a hidden button.
    if (tweenerFly.IsActive())
        tweenerFly.Kill();
    Show(btnFly, false);
    OpenCashPopup();
}

// ---- other buttons ----

void GameWindow::OnBtnLevelUp() {
    OpenLevelupPopup();
}

void GameWindow::OnBtnFish() {
    LocalBindBoolValue& mode = *GameMgr::Instance()->IsFishMode;
    // Only the value changes here; the marker on the button follows through OnFishModeChange.
    mode.SetValue(!mode.Value());
}

void GameWindow::OnBtnUpgrade() {
    WindowMgr::Instance().OpenWindow<UpgradeWindow>();
    GuideData* upgradeBtn = Guide(GuideId::ClickUpgradeBtn);
    // The next guide starts only when this press really completed the first one, so later presses
    // do not start it again.
    if (upgradeBtn && upgradeBtn->TryCompleteGuide()) {
        if (GuideData* speed = Guide(GuideId::ClickUpgradeSpeed))
            speed->TryStartGuide();
    }
}

void GameWindow::OnBtnClose() {
    // The target stays set, so RefreshNeed keeps updating the hidden panel; it never shows the
    // panel by itself.
    Show(goBuild, false);
}

// ---- diamonds ----

void GameWindow::GetDiamond(int count) {
    // Without a place in the world, the icons start from the window's own position.
    Award(transform().Position(), count);
}

void GameWindow::GetDiamond(const glm::vec3& worldPos, int count) {
    const CameraMgr* cameras = CameraMgr::HasInstance() ? CameraMgr::Instance() : nullptr;
    if (rectFlyPos && rectCanvas && cameras && cameras->MainCamera) {
        // rectFlyPos serves as a converter: it is placed in canvas coordinates, and its world
        // position is then read back as the start of the flight. It stays hidden throughout.
        rectFlyPos->SetAnchoredPosition(
            ToolMgr::WorldPositionToUiPosition(*rectCanvas, *cameras->MainCamera, worldPos));
        Award(rectFlyPos->Position(), count);
    } else {
        Award(transform().Position(), count);
    }
}

void GameWindow::Award(const glm::vec3& from, int count) {
    // Half as many icons as diamonds, rounded down: 5 diamonds fly as 2 icons and 1 as none. The
    // payment is still the full count.
    if (diamondProxy)
        diamondProxy->ShowFly(from, count / 2);
    else
        engine::Log::Warning("GameWindow: diamonds awarded before the HUD opened fly nowhere");
    // The balance rises during the flight, whatever the number of icons;
    // every award has a timer of its own.
    TimerUpdate::Instance()->AddTimer(
        Timer::Make(DiamondArrival, Timer::Handler([count] { Pay(count); })));
}

// The timers capture only the count, not the window, so a payment still arrives if the window is
// gone by then.
void GameWindow::Pay(int count) {
    // Checked when the timer fires, as the economy may have changed since the award.
    if (!GameMgr::HasInstance() || !GameMgr::Instance()->IsInit()) {
        engine::Log::ErrorF("{} diamonds arrived before the economy was set up", count);
        return;
    }
    LocalBindIntValue& diamond = *GameMgr::Instance()->Diamond;
    // The balance is read now, not at the time of the award, so overlapping awards add up: 100
    // with 10 and 20 under way ends at 130. Setting it calls OnDiamondChange, which redraws the
    // text.
    diamond.SetValue(AddClamped(diamond.Value(), count));
}

void GameWindow::GiveDiamond(int count) {
    // Callers need not know whether the window exists; without one the diamonds are still paid.
    if (GameWindow* hud = Instance()) {
        hud->GetDiamond(count);
        return;
    }
    PayWithoutHud(count);
}

void GameWindow::GiveDiamond(const glm::vec3& worldPos, int count) {
    if (GameWindow* hud = Instance()) {
        hud->GetDiamond(worldPos, count);
        return;
    }
    PayWithoutHud(count);
}

void GameWindow::PayWithoutHud(int count) {
    engine::Log::ErrorF("no HUD to show {} diamonds: they arrive without their flight", count);
    // Uses the same delay as Award, so the balance rises at the same time either way.
    TimerUpdate::Instance()->AddTimer(
        Timer::Make(DiamondArrival, Timer::Handler([count] { Pay(count); })));
}

// ---- the build panel ----

void GameWindow::OpenBuildUi(BuildObj* buildObj) {
    // Stored first, because RefreshNeed reads it. A null object also stops later balance changes
    // from touching the panel.
    targetBuildObj = buildObj;
    RefreshNeed();
    if (!buildObj) {
        Show(goBuild, false);
        return;
    }
    Show(goBuild, true);
    if (const RefBuild* ref = RefBuild::GetRef(buildObj->BuildType)) {
        SetText(txtTittle, std::string(EnumHelper<EnumBuildType>::ToString(ref->BuildType)));
        SetText(txtContent, ref->Content);
        if (imgIcon)
            imgIcon->SetSprite(ObjectPool::GetSprite("UI", ref->Icon));
    }
}

void GameWindow::RefreshNeed() {
    // Balance changes call this even if the panel was never opened.
    if (!targetBuildObj)
        return;
    const BuildObj& b = *targetBuildObj;
    // A bought object closes the panel, while a card moves on to the next one.
    if (b.Unlocked()) {
        Show(goBuild, false);
        return;
    }
    Show(goWood, b.NeedWood());
    Show(goSand, b.NeedSand());
    Show(goStone, b.NeedStone());
    const GameMgr* game = GameMgr::Instance();
    const struct {
        engine::Text* text;
        // A reference, so the table reads the manager's own value and makes no copy of it.
        const LocalBindIntValue& owned;
        int cost;
    } lines[] = {{txtWoodNeed, *game->Wood, b.WoodNeed},
                 {txtSandNeed, *game->Sand, b.SandNeed},
                 {txtStoneNeed, *game->Stone, b.StoneNeed}};
    for (const auto& line : lines) {
        if (!line.text)
            continue;
        line.text->SetText(Util::ToShortNum(line.owned) + "/" + ToolMgr::GetCoinString(line.cost));
        // The same rule as on the cards: owning exactly the cost is green.
        line.text->SetColor(line.owned.Value() < line.cost ? kShort : kCovered);
    }
    // Asked of the object as a whole, not worked out from the three lines above.
    Show(goNotBuild, !b.CanUnlock());
}

}  // namespace island
