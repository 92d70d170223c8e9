/*
 * Runs one card that offers either a BuildObj paid in wood, sand and stone or a NormalUpgradeData
 * paid in diamonds. Init comes before SetData: it looks up the controls and listens to the four
 * balances, and SetData then stores the offer and draws it. A new offer, a balance change and a
 * purchase all end in RefreshNeed, which first replaces an object that is already bought and then
 * redraws the whole card. OnDestroy takes the listeners off again.
 */
#include "ui/windows/BuildItem.h"

#include <string>

#include "assets/ObjectPool.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/BuildObj.h"
#include "game/GameMgr.h"
#include "game/GuideMgr.h"
#include "game/SceneMgr.h"
#include "game/UpgradeData.h"
#include "game/World.h"
#include "services/FBMgr.h"
#include "tables/RefBuild.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"

namespace island {

namespace {

constexpr engine::Color kShort{1.f, 0.f, 0.f, 1.f};    // the player has less than the cost
constexpr engine::Color kCovered{0.f, 1.f, 0.f, 1.f};  // the player has enough
constexpr float kLineStep = 44.f;  // canvas units between two cost lines, top down

// "owned/cost", red when short of it, green when covered.
void ShowCost(engine::Text* text, const LocalBindIntValue& owned, int cost) {
    if (!text)
        return;
    text->SetText(Util::ToShortNum(owned) + "/" + ToolMgr::GetCoinString(cost));
    // Owning exactly the cost counts as covered: 30 of 30 is green, 29 of 30 is red.
    text->SetColor(owned.Value() < cost ? kShort : kCovered);
}

void Show(engine::GameObject* go, bool visible) {
    if (go)
        go->SetActive(visible);
}

// The icon of a kind of object; nothing when the build table has no row for
// it (a missing table is reported where it is loaded).
engine::SpritePtr IconOf(EnumBuildType type) {
    for (const auto& [key, ref] : RefBuild::cacheMap) {
        if (ref.BuildType == type)
            return ObjectPool::GetSprite("UI", ref.Icon);
    }
    return nullptr;
}

// Null without a scene manager; the callers then treat the card as having no next object.
World* CurWorld() {
    return SceneMgr::HasInstance() ? SceneMgr::Instance()->CurWorld() : nullptr;
}

}  // namespace

void BuildItem::Init() {
    txtDiamondNeed = Util::GetChildControl<engine::Text>(this, "Gold/count");
    txtWoodNeed = Util::GetChildControl<engine::Text>(this, "Wood/count");
    txtSandNeed = Util::GetChildControl<engine::Text>(this, "Sand/count");
    txtStoneNeed = Util::GetChildControl<engine::Text>(this, "Stone/count");
    // A path that is not found leaves its pointer null, and Show and PlaceCostLines skip that
    // line.
    for (auto [go, path] : {std::pair{&goSand, "Sand"}, std::pair{&goWood, "Wood"},
                            std::pair{&goStone, "Stone"}, std::pair{&goDiamond, "Gold"}}) {
        auto* t = Util::GetChildControl<engine::Transform>(this, path);
        *go = t ? &t->gameObject() : nullptr;
    }
    imgBtn = Util::GetChildControl<engine::Image>(this, "ImgBtn");
    imgIcon = Util::GetChildControl<engine::Image>(this, "Icon");
    if (auto* done = Util::GetChildControl<engine::Transform>(this, "Done"))
        goDone = &done->gameObject();
    btnBuild = gameObject().GetComponent<engine::Button>();
    if (btnBuild)
        btnBuild->onClick().AddListener(
            engine::UiEvent<>::Listener::Bind<&BuildItem::OnBtnBuild>(this));
    else
        engine::Log::Error("BuildItem: the card " + gameObject().Name() + " has no button");

    // The manager and its four values are used unchecked from here on, so Init may run only once
    // the economy is set up; GameWindow::InitCtrl tests that before it calls Bind.
    GameMgr* game = GameMgr::Instance();
    const auto listener = LocalBindIntValue::Handler::Bind<&BuildItem::OnResChange>(this);
    for (LocalBindIntValue* v :
         {game->Wood.get(), game->Stone.get(), game->Sand.get(), game->Diamond.get()})
        v->AddListener(listener, false);
    // Tells OnDestroy that there are listeners to remove; a card whose Init never ran leaves the
    // manager alone.
    listening = true;
}

void BuildItem::OnDestroy() {
    if (!listening || !GameMgr::HasInstance())
        return;
    GameMgr* game = GameMgr::Instance();
    // Built from the same method and object as in Init, so that it names the listener added there.
    const auto listener = LocalBindIntValue::Handler::Bind<&BuildItem::OnResChange>(this);
    for (LocalBindIntValue* v :
         {game->Wood.get(), game->Stone.get(), game->Sand.get(), game->Diamond.get()}) {
        if (v)
            v->RemoveListener(listener);
    }
}

// The new value is ignored: RefreshNeed reads all the balances itself, whichever of them changed.
void BuildItem::OnResChange(int) {
    RefreshNeed();
}

// The caller passes null for the kind of offer the card does not make; null for both shows the
// card as done.
void BuildItem::SetData(BuildObj* build, NormalUpgradeData* data) {
    targetBuildObj = build;
    SurvivousUpgradeData = data;
    RefreshNeed();
}

void BuildItem::RefreshNeed() {
    const GameMgr* game = GameMgr::Instance();
    // An offer unlocked some other way (a tool, another card) gives way to
    // the next one of its kind: a card never offers what is already bought.
    if (targetBuildObj && targetBuildObj->Unlocked()) {
        World* world = CurWorld();
        // The search goes on from the bought object's index within its own kind: a land tile with
        // index 3 asks for land from 3. Without a world the offer becomes null.
        targetBuildObj =
            world ? world->GetNextBuildObj(targetBuildObj->UnlockIndex, targetBuildObj->IsLand())
                  : nullptr;
    }
    // Comes after the replacement above, since that may just have used up the last offer.
    Show(goDone, !targetBuildObj && !SurvivousUpgradeData);
    // 1. and 2.
    if (targetBuildObj) {
        const BuildObj& b = *targetBuildObj;
        SetBackground(b.CanUnlock());
        Show(goWood, b.NeedWood());
        Show(goSand, b.NeedSand());
        Show(goStone, b.NeedStone());
        ShowCost(txtWoodNeed, *game->Wood, b.WoodNeed);
        ShowCost(txtSandNeed, *game->Sand, b.SandNeed);
        ShowCost(txtStoneNeed, *game->Stone, b.StoneNeed);
        // This runs on every balance change, so the sprite is looked up only when the kind differs
        // from the one shown. An empty iconType differs from every kind, which covers the first
        // call.
        if (imgIcon && iconType != b.BuildType) {
            if (engine::SpritePtr icon = IconOf(b.BuildType)) {
                imgIcon->SetSprite(std::move(icon));
                // Noted only once a sprite was found; a failed lookup is tried again at the next
                // refresh.
                iconType = b.BuildType;
            }
        }
    } else {
        Show(goWood, false);
        Show(goSand, false);
        Show(goStone, false);
        // Holds for a card that is done; for a survivor card the diamond part below sets the
        // background again.
        SetBackground(false);
    }
    // 3.
    Show(goDiamond, SurvivousUpgradeData != nullptr);
    if (SurvivousUpgradeData) {
        const int cost = SurvivousUpgradeData->GetCost();
        SetBackground(SurvivousUpgradeData->CanLevelUp());
        if (txtDiamondNeed) {
            // ShowCost is not used because the cost is written out as a plain number here.
            txtDiamondNeed->SetText(
                Utility::Text::Format("{0}/{1}", Util::ToShortNum(*game->Diamond), cost));
            txtDiamondNeed->SetColor(game->Diamond->Value() < cost ? kShort : kCovered);
        }
    }
    // Last, because the layout depends on which lines were just switched on or off.
    PlaceCostLines();
}

// The shown cost lines stack from the top of their column without gaps.
void BuildItem::PlaceCostLines() {
    int slot = 0;
    float top = 0.f;
    bool first = true;
    // This order is the order on screen from top to bottom.
    for (engine::GameObject* go : {goWood, goStone, goSand, goDiamond}) {
        auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt)
            continue;
        if (first) {
            // The first line's place in the template is the top of the column.
            if (!hasLineTop) {
                // Read only once: later passes write these positions, so the template's value
                // could no longer be trusted to be there.
                lineTop = rt->AnchoredPosition().y;
                hasLineTop = true;
            }
            top = lineTop;
            first = false;
        }
        // A hidden line keeps its old place and uses up no slot.
        if (!go->ActiveSelf())
            continue;
        glm::vec2 p = rt->AnchoredPosition();
        // With a top of -20 the shown lines land at -20, -64 and -108; if wood is hidden, stone
        // takes -20.
        p.y = top - static_cast<float>(slot) * kLineStep;
        rt->SetAnchoredPosition(p);
        ++slot;
    }
}

void BuildItem::SetBackground(bool usable) {
    if (imgBtn)
        imgBtn->SetSprite(ObjectPool::GetSprite("UI", usable ? "Btn_bg@2x" : "button00"));
}

void BuildItem::OnBtnBuild() {
    // 1.
    // Taken first: the unlock's announcement already moves the card on.
    BuildObj* unlocked = targetBuildObj;
    if (unlocked && unlocked->TryUnlock()) {
        const bool isLand = unlocked->IsLand();
        World* world = CurWorld();
        FBMgr::Instance().UpgradePurchase(isLand ? "Land" : "Building",
                                          world ? world->GetUnlockCount(isLand) : 0,
                                          unlocked->SandNeed);
        // The first object of either kind completes the build hint.
        if (unlocked->UnlockIndex == 1) {
            if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::ClickBuildBtn))
                guide->TryCompleteGuide();
        }
        // Goes by the object just bought, as targetBuildObj may have moved on during the unlock,
        // or be null after the last one.
        targetBuildObj = world ? world->GetNextBuildObj(unlocked->UnlockIndex, isLand) : nullptr;
        // Also makes the second step below do nothing, so one press never buys twice.
        SurvivousUpgradeData = nullptr;
        RefreshNeed();
    }
    // 2.
    if (SurvivousUpgradeData) {
        // Read before the purchase, because the report below needs the price paid and the level
        // has changed by then.
        const int cost = SurvivousUpgradeData->GetCost();
        if (SurvivousUpgradeData->TryLevelUp()) {
            RefreshNeed();
            FBMgr::Instance().UpgradePurchase("Survivors", SurvivousUpgradeData->Level.Value(),
                                              cost);
        }
    }
}

}  // namespace island
