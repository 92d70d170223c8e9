/*
 * Opens and closes windows by name and keeps the stack that decides which one is shown. GetWindow
 * creates a window on first request and caches it in allList; openList holds the names and
 * OpenWindowList the references of the open ones, and the two have to change together. Opening
 * covers the previous top and closing recovers the one left on top, main windows excepted.
 */
#include "ui/WindowMgr.h"

#include <algorithm>

#include "assets/LocalAssetMgr.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "ui/BaseWindow.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"

namespace island {

namespace {

template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end())
        list.erase(it);
}

}  // namespace

BaseWindow* WindowMgr::Top() const {
    return OpenWindowList.empty() ? nullptr : OpenWindowList.back().Get();
}

void WindowMgr::OpenWindow(std::string_view winName) {
    const std::string name(winName);
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (window->hasOpen)
        return;
    // Runs before the new window joins the stack, so Top() is still the one beneath.
    if (BaseWindow* top = Top(); top && !top->windowInfo().IsMainWindow && top->hasOpen)
        top->OnCover();
    openList.push_back(name);
    window->transform().SetAsLastSibling();
    window->DoOpen();
    OpenWindowList.emplace_back(window);
}

void WindowMgr::CloseWindow(std::string_view winName) {
    const std::string name(winName);
    BaseWindow* window = GetWindow(name);
    if (!window) {
        engine::Log::Error("open window fail window is null " + name);
        return;
    }
    if (!window->hasOpen)
        return;
    EraseFirst(openList, name);
    // Must come before Top(): with A, B, C open, closing C has to find B.
    EraseFirst(OpenWindowList, engine::Ref<BaseWindow>(window));
    if (BaseWindow* top = Top(); top && !top->windowInfo().IsMainWindow && top->hasOpen)
        top->OnRecover();
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // A copy, because CloseWindow erases from openList during the loop.
    const std::vector<std::string> names = openList;
    for (const std::string& name : names) {
        auto it = allList.find(name);
        BaseWindow* window = it == allList.end() ? nullptr : it->second.Get();
        if (!window || window->windowInfo().group != group)
            continue;
        window->CloseWindow();
        // Finds nothing after an ordinary close; it matters when an override of CloseWindow does
        // not go through the manager.
        EraseFirst(OpenWindowList, engine::Ref<BaseWindow>(window));
    }
}

BaseWindow* WindowMgr::GetWindow(std::string_view name) {
    const std::string key(name);
    if (auto it = allList.find(key); it != allList.end())
        return it->second.Get();
    BaseWindow* window = InstantiateWin(key);
    // A failed creation is stored as null too, so later requests return null without loading
    // again.
    allList.emplace(key, window);
    return window;
}

BaseWindow* WindowMgr::InstantiateWin(std::string_view winName) {
    engine::GameObject* prefab = LocalAssetMgr::Instance().Load_UI(winName);
    if (!prefab) {
        engine::Log::Error(Utility::Text::Format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(*prefab);
    go->SetName("Win_" + std::string(winName));
    go->SetActive(false);
    auto* window = go->GetComponent<BaseWindow>();
    if (!window) {
        engine::Log::Error("预制上没有挂对应的脚本:" + std::string(winName));
        return nullptr;
    }
    WinSetParent(*window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow& window) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root) {
        engine::Log::Error("no UI root in the scene: " + window.gameObject().Name() +
                           " has no canvas to go on");
        return;
    }
    root->SortWindow(window.transform(), window.windowInfo().windowType);
    // Needs the parent that SortWindow has just set, since the mask is made under it.
    window.MakeMask();
}

bool WindowMgr::IsOnMainWindow() const {
    for (const auto& ref : OpenWindowList) {
        // Group 0 is the default and counts as a pop-up: open groups -1 and -1 give true, -1 and 0
        // give false, and an empty stack gives true.
        if (BaseWindow* w = ref.Get(); w && w->windowInfo().group >= 0)
            return false;
    }
    return true;
}

}  // namespace island
