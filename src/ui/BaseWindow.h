#pragma once

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace island {

class WindowInfo;

// The base of every window: a screen-space UI object made from the template
// "ui/Win_" + its class name, opened and closed by WindowMgr. It runs a fixed
// order of hooks:
//
//   creation (once): the close area, InitCtrl, the group-alpha component;
//   opening:  OnPreOpen, InitMsg, shown, open animation, mask placed,
//             then InitBtn and OnOpen once the animation is over (without
//             one: OnOpen, then InitBtn, at once);
//   closing:  ClearMsg, OnPreClose, close animation, then OnClose, which
//             hides the mask and the window.
//
// Animations run on real time, so windows animate while the game is paused.
// Windows are never destroyed: a closed window keeps its state for the next
// opening.
class BaseWindow : public engine::Component {
  public:
    engine::Ref<engine::GameObject> emptyClose;  // the close area, made once by AddClose
    engine::Ref<engine::GameObject> mask;        // the dimming mask, made once by MakeMask
    bool hasOpen = false;   // set when opening starts, cleared when closing starts
    engine::Tween tweener;  // the latest open or close tween (ended ones stay, inactive)
    engine::CanvasGroup* canvasGroup = nullptr;  // the root's group alpha, set at creation

    BaseWindow() = default;
    BaseWindow(const BaseWindow& other);  // a copy has no close area, mask or tweens yet

    // The window's name: the simple name of its class ("LoadingWindow").
    virtual std::string WindowName() const;

    // The settings beside this component (added with the defaults when the
    // template has none).
    WindowInfo& windowInfo();

    // ---- hooks, in slot order; all do nothing here unless said ----
    virtual void InitCtrl() {}    // find and wire the child controls; once, at creation
    virtual void DestroyUI() {}   // teardown; nothing calls it
    virtual void OnPreOpen() {}   // start of every opening, before it is shown
    virtual void OnOpen() {}      // the opening is complete
    virtual void OnPreClose() {}  // start of every closing
    // The closing is complete: hides the mask and the window. Overrides call
    // it first.
    virtual void OnClose();
    virtual void InitMsg() {}   // register bus listeners; every opening
    virtual void ClearMsg() {}  // unregister them; every closing
    virtual void InitBtn() {}   // the opening animation is over
    // Asks WindowMgr to close this window.
    virtual void CloseWindow();
    // Another window opened above it: hides it and its mask.
    virtual void OnCover();
    // It is the top again: shows it and its mask.
    virtual void OnRecover();

    void DoOpen();
    void DoClose(bool needPlay);
    // Open pose: the open position, scale 1, alpha 1.
    void ResetWindow();
    void PlayOpenAnim();
    void PlayCloseAnim();
    void AddMask();
    void AddClose();
    // Makes the window's dimming mask (hidden) beside it under its canvas,
    // once; WindowMgr calls it when it places a new window, so the first
    // opening makes nothing.
    void MakeMask();

    // The creation step.
    void Awake() override;

  private:
    void KillTweens();
    void SetMaskActive(bool active);

    WindowInfo* m_windowInfo = nullptr;
    // The fade that runs beside the scale tween of ScaleAndAlpha; killed with it.
    engine::Tween fadeTweener;
};

}  // namespace island
