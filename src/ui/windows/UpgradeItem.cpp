/*
 * Runs one row of the upgrade screen: its cost, level, purchase button and tutorial hint. Init
 * ties the row to an upgrade and listens to the diamond balance and the upgrade's level, whose
 * changes lead to RefreshBtn. OnOpen and OnClose add and remove the guide message for the one row
 * the tutorial uses, and OnDestroy releases everything still registered.
 */
#include "ui/windows/UpgradeItem.h"

#include <any>

#include "core/Send.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameMgr.h"
#include "game/GuideMgr.h"
#include "game/UpgradeData.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"

namespace island {

namespace {

engine::GameObject* ObjectAt(const engine::Component* root, std::string_view path) {
    auto* t = Util::GetChildControl<engine::Transform>(root, path);
    return t ? &t->gameObject() : nullptr;
}

}  // namespace

// Only the Component base is copied. The row's own fields start from their defaults, so a clone
// does not point at the original's nodes or upgrade and needs its own Init.
UpgradeItem::UpgradeItem(const UpgradeItem& other) : engine::Component(other) {}

// Needs GameMgr and its Diamond value to exist already. Call it once per row, since each call adds
// the listeners again.
void UpgradeItem::Init(int id) {
    upgradeId = id;
    // 1.
    upgradeData = GameMgr::Instance()->GetUpgradeData(id);
    // 2.
    btnUpgrade = Util::GetChildControl<engine::Button>(this, "BtnUpgrade");
    txtCount = Util::GetChildControl<engine::Text>(this, "BtnUpgrade/txtCount");
    txtLevel = Util::GetChildControl<engine::Text>(this, "txtLevel");
    goNone = ObjectAt(this, "BtnUpgrade/None");
    goGuide = ObjectAt(this, "BtnUpgrade/Guide");
    if (btnUpgrade)
        btnUpgrade->onClick().AddListener(
            engine::UiEvent<>::Listener::Bind<&UpgradeItem::OnBtnUpgrade>(this));
    if (!upgradeData) {
        engine::Log::Error(Utility::Text::Format(
            "UpgradeWindow: the item {0} ({1}) has no upgrade to offer", id, gameObject().Name()));
    } else {
        // 3. and 4.
        GameMgr::Instance()->Diamond->AddListener(
            LocalBindIntValue::Handler::Bind<&UpgradeItem::OnDiamondChange>(this), true);
        // OnLevelChange uses upgradeData without a check, so it is registered only in this branch,
        // where the upgrade is known to exist.
        upgradeData->Level.AddListener(
            LocalBindIntValue::Handler::Bind<&UpgradeItem::OnLevelChange>(this), true);
        // Tells OnDestroy that there are listeners to take off.
        listening = true;
    }
    // 5.
    if (goGuide)
        goGuide->SetActive(false);
}

void UpgradeItem::OnDestroy() {
    // At shutdown the manager may already be gone, and its values with it.
    if (!listening || !GameMgr::HasInstance())
        return;
    if (LocalBindIntValue* diamond = GameMgr::Instance()->Diamond.get())
        diamond->RemoveListener(
            LocalBindIntValue::Handler::Bind<&UpgradeItem::OnDiamondChange>(this));
    if (upgradeData)
        upgradeData->Level.RemoveListener(
            LocalBindIntValue::Handler::Bind<&UpgradeItem::OnLevelChange>(this));
    // The row can be destroyed while its window is still open; the guide message would otherwise
    // keep a callback into a dead object.
    OnClose();
}

void UpgradeItem::OnDiamondChange(int) {
    RefreshBtn();
}

void UpgradeItem::OnLevelChange(int level) {
    if (txtCount)
        txtCount->SetText(ToolMgr::GetCoinString(upgradeData->GetCost()));
    // Levels count from 0 internally and from 1 on screen: level 0 reads "Lv.1".
    if (txtLevel)
        txtLevel->SetText(Utility::Text::Format("Lv.{0}", level + 1));
    // A new level can bring a new cost, so affordability is checked again even though the balance
    // may not have moved.
    RefreshBtn();
}

void UpgradeItem::RefreshBtn() {
    // The cover also stays on when the row has no upgrade.
    if (goNone)
        goNone->SetActive(!upgradeData || !upgradeData->CanLevelUp());
}

void UpgradeItem::OnBtnUpgrade() {
    // 1.
    if (upgradeData)
        upgradeData->TryLevelUp();
    // 2. Whether or not it was bought.
    if (upgradeId == GuideUpgradeId) {
        if (GuideData* guide = GuideMgr::Instance().GetGuideData(GuideId::ClickUpgradeSpeed))
            guide->TryCompleteGuide();
    }
}

void UpgradeItem::OnOpen() {
    if (upgradeId == GuideUpgradeId)
        Send::RegisterMsg(SendType::GuideStateChange,
                          BroadcastCallBack::Bind<&UpgradeItem::OnGuideStateChange>(this));
}

void UpgradeItem::OnClose() {
    if (upgradeId == GuideUpgradeId)
        Send::UnregisterMsg(SendType::GuideStateChange,
                            BroadcastCallBack::Bind<&UpgradeItem::OnGuideStateChange>(this));
}

void UpgradeItem::OnGuideStateChange(Payload objs) {
    if (objs.empty())
        return;
    // The pointer form of any_cast returns null on a type mismatch instead of throwing. Its result
    // points at the stored GuideData pointer, which can itself be null, hence the two checks
    // below.
    const auto* guide = std::any_cast<GuideData*>(&objs[0]);
    if (!guide || !*guide || (*guide)->Id != GuideId::ClickUpgradeSpeed)
        return;
    // Starting shows the hint and Completed hides it; any other state leaves it as it is.
    if ((*guide)->GuideState() == GuideData::State::Starting && goGuide)
        goGuide->SetActive(true);
    else if ((*guide)->GuideState() == GuideData::State::Completed && goGuide)
        goGuide->SetActive(false);
}

}  // namespace island
