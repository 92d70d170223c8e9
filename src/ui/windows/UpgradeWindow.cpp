/*
 * Fills the upgrade pop-up from the children of its "box/Items" container, then passes opening and
 * closing on to each item found. InitCtrl has to run before OnOpen or OnClose can reach an item,
 * since it is what fills itemList.
 */
#include "ui/windows/UpgradeWindow.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "services/AdManager.h"
#include "ui/util/Util.h"
#include "ui/windows/UpgradeItem.h"

namespace island {

// Only the base is copied. btnClose stays null and itemList empty until InitCtrl runs on the copy,
// so it does not hold the source's controls.
UpgradeWindow::UpgradeWindow(const UpgradeWindow& other)
    : BaseWindowWrapper<UpgradeWindow>(other) {}

void UpgradeWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "box/btnClose");
    if (btnClose)
        btnClose->onClick().AddListener(
            engine::UiEvent<>::Listener::Bind<&UpgradeWindow::OnBtnClose>(this));
    auto* items = Util::GetChildControl<engine::Transform>(this, "box/Items");
    if (!items)
        return;
    for (std::size_t i = 0; i < items->ChildCount(); ++i) {
        UpgradeItem* item =
            Util::AddMissingComponent<UpgradeItem>(&items->GetChild(i)->gameObject());
        // The sibling index is the upgrade id, so reordering the children changes what each one
        // sells.
        item->Init(static_cast<int>(i));
        itemList.push_back(item);
    }
}

void UpgradeWindow::OnOpen() {
    BaseWindowWrapper<UpgradeWindow>::OnOpen();
    for (UpgradeItem* item : itemList)
        item->OnOpen();
}

void UpgradeWindow::OnClose() {
    BaseWindowWrapper<UpgradeWindow>::OnClose();
    for (UpgradeItem* item : itemList)
        item->OnClose();
}

void UpgradeWindow::OnBtnClose() {
    WindowMgr::Instance().CloseWindow<UpgradeWindow>();
    AdManager::Instance().ShowInterAD();
}

}  // namespace island
