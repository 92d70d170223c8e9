#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Singleton.h"
#include "core/TypeName.h"
#include "engine/object/Ref.h"

namespace island {

class BaseWindow;

// Opens and closes the game's windows by class name and keeps the open ones
// in a stack.
//
// - A window is loaded from "ui/Win_" + its name on first request and kept
//   for the run; a name whose template is missing (or carries no window) is
//   remembered as missing and not retried.
// - Opening a window above a pop-up hides that pop-up (and its mask);
//   closing the top one shows the one beneath again. Main windows are never
//   hidden or re-shown by this rule. Opening an open window does nothing.
// - The last opened window is drawn above its siblings on its layer.
class WindowMgr : public Singleton<WindowMgr> {
  public:
    // Window name -> window (null: its loading failed). Never shrinks.
    std::unordered_map<std::string, engine::Ref<BaseWindow>> allList;
    // Names of the open windows, in opening order.
    std::vector<std::string> openList;
    // The open windows, in opening order; the last one is the top.
    std::vector<engine::Ref<BaseWindow>> OpenWindowList;

    void Init() {}
    void Clear() {}

    template <class T>
    void OpenWindow() {
        OpenWindow(TypeNameOf<T>());
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(TypeNameOf<T>());
    }
    void OpenWindow(std::string_view winName);
    void CloseWindow(std::string_view winName);
    // Closes every open window whose group is `group`.
    void CloseGroupWindow(int group);

    // The window of that name, loaded and created (closed) on first request.
    BaseWindow* GetWindow(std::string_view name);
    // Loads, creates and places a window; null (logged) when it cannot.
    BaseWindow* InstantiateWin(std::string_view winName);
    // Puts the window on the canvas of its layer.
    void WinSetParent(BaseWindow& window);

    // True when no open window is a pop-up: every open window has a negative
    // group (also when none is open).
    bool IsOnMainWindow() const;

    // Names of the open windows, bottom first.
    const std::vector<std::string>& OpenNames() const { return openList; }

  private:
    friend class Singleton<WindowMgr>;
    WindowMgr() = default;

    BaseWindow* Top() const;
};

}  // namespace island
