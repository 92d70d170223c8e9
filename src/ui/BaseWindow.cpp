/*
 * Takes a window through creation, opening and closing, and puts its mask and close area in place.
 * DoOpen and DoClose flip hasOpen first, call the early hooks and then start an animation; the
 * last hooks come from the tween's completion callback, or at once when no tween was made. Both
 * directions share tweener and fadeTweener, so KillTweens runs before new motion starts. The alpha
 * animations dereference canvasGroup, which Awake or ResetWindow must have set by then.
 */
#include "ui/BaseWindow.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "assets/LocalAssetMgr.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "ui/WindowInfo.h"
#include "ui/WindowMgr.h"
#include "ui/util/ToolMgr.h"

namespace island {

namespace {

// A copy of a UI piece of the game ("WindowMask", "WindowClose") under
// `parent`, named and on the window's layer; null when the piece is missing
// (the loader has said so).
engine::GameObject* MakePiece(std::string_view pieceName, std::string name,
                              engine::Transform* parent, int layer) {
    engine::GameObject* piece = LocalAssetMgr::Instance().Load_UIPrefab(pieceName);
    if (!piece)
        return nullptr;
    engine::GameObject* go = engine::Instantiate(*piece, parent);
    go->SetName(std::move(name));
    ToolMgr::ChangeLayer(go, layer);
    return go;
}

}  // namespace

// Hands just the Component part on; the members of this class start from their header defaults. A
// clone therefore looks up its own WindowInfo and CanvasGroup instead of pointing at those of the
// template.
BaseWindow::BaseWindow(const BaseWindow& other) : engine::Component(other) {}

std::string BaseWindow::WindowName() const {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    // A failed demangling leaves d null and the raw type name is used. The buffer comes from
    // malloc, so free releases it, and free accepts null.
    std::string full = status == 0 && d ? d : typeid(*this).name();
    std::free(d);
    // The search for "::" ends at the first '<', so scopes inside template arguments are ignored:
    // "island::LoadingWindow" gives "LoadingWindow", and "a::B<c::D>" gives "B<c::D>". Without a
    // '<', find returns npos and rfind looks through the whole name.
    const auto colon = full.rfind("::", full.find('<'));
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

WindowInfo& BaseWindow::windowInfo() {
    if (!m_windowInfo) {
        m_windowInfo = GetComponent<WindowInfo>();
        if (!m_windowInfo)
            m_windowInfo = gameObject().AddComponent<WindowInfo>();
    }
    return *m_windowInfo;
}

void BaseWindow::Awake() {
    // Comes before InitCtrl so that an override already finds the close area among the children.
    AddClose();
    InitCtrl();
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
}

// ---- opening ---------------------------------------------------------------

void BaseWindow::DoOpen() {
    if (hasOpen)
        return;
    // Set before the hooks run, so a DoOpen called from one of them stops at the test above.
    hasOpen = true;
    // Undoes the pose the last closing left behind. A window that closed with Alpha ends at alpha
    // 0 and, opened with None, would otherwise stay invisible.
    ResetWindow();
    OnPreOpen();
    InitMsg();
    gameObject().SetActive(true);
    PlayOpenAnim();
    AddMask();
}

void BaseWindow::ResetWindow() {
    // A template saved inactive is created at its first opening, after this
    // step: the group is then found (or added) here already.
    if (!canvasGroup) {
        canvasGroup = GetComponent<engine::CanvasGroup>();
        if (!canvasGroup)
            canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    }
    transform().SetLocalPosition(windowInfo().openPos);
    transform().SetLocalScale(glm::vec3(1.f));
    canvasGroup->SetAlpha(1.f);
}

void BaseWindow::KillTweens() {
    // Both handles are killed, since a fade left over from ScaleAndAlpha would keep writing the
    // alpha that the next animation sets.
    tweener.Kill();
    fadeTweener.Kill();
}

void BaseWindow::PlayOpenAnim() {
    KillTweens();
    const WindowInfo& info = windowInfo();
    const float time = info.animTime;
    engine::Transform& t = transform();
    bool made = true;
    switch (info.animType) {
        case OpenAnimType::Position:
            // ResetWindow has already put the window at openPos, so it first jumps to defaultPos
            // and travels back, for example from (0, -1400, 0) to (0, 0, 0).
            t.SetLocalPosition(info.defaultPos);
            tweener = engine::tween::LocalMove(t, info.openPos, time);
            break;
        case OpenAnimType::Scale:
            t.SetLocalScale(glm::vec3(0.f));
            tweener = engine::tween::Scale(t, 1.f, time);
            break;
        case OpenAnimType::Alpha:
            canvasGroup->SetAlpha(0.f);
            tweener = engine::tween::Fade(*canvasGroup, 1.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            canvasGroup->SetAlpha(0.f);
            t.SetLocalScale(glm::vec3(0.f));
            tweener = engine::tween::Scale(t, 1.f, time);
            // The fade keeps the default ease; only the scale is linear.
            fadeTweener = engine::tween::Fade(*canvasGroup, 1.f, time).SetUnscaled();
            break;
        case OpenAnimType::Custom:
            OnOpen();
            engine::Log::Error("未实现");
            made = false;
            break;
        case OpenAnimType::None:
        default:
            OnOpen();
            made = false;
            break;
    }
    // Without a tween there is no completion callback, so InitBtn has to be called here.
    if (!made) {
        InitBtn();
        return;
    }
    const engine::Ref<BaseWindow> self(this);
    // The callback hangs on tweener alone. In ScaleAndAlpha the fade lasts just as long, so the
    // hooks run once and not once per tween. The captured Ref is tested when the tween ends, not
    // when it starts.
    tweener.SetEase(engine::Ease::Linear).SetUnscaled().OnComplete([self] {
        if (BaseWindow* w = self.Get()) {
            w->InitBtn();
            w->OnOpen();
        }
    });
}

void BaseWindow::MakeMask() {
    if (!windowInfo().mask || mask)
        return;
    // The mask becomes a sibling of the window, not a child, so the window's scale and alpha
    // animations leave it alone. The window must already be under its canvas, because its present
    // parent is used.
    mask = MakePiece("WindowMask", "Mask", transform().Parent(), gameObject().Layer());
    if (engine::GameObject* m = mask.Get())
        m->SetActive(false);
}

void BaseWindow::AddMask() {
    if (!windowInfo().mask)
        return;
    MakeMask();
    if (!mask)
        return;
    // The mask lies directly beneath the window.
    engine::Transform& m = mask->transform();
    // Taking the window's index can shift the window, so the window is then placed from the index
    // the mask really got. With the window at 4 and the mask at 7, the mask moves to 4 and the
    // window to 5.
    m.SetSiblingIndex(transform().GetSiblingIndex());
    transform().SetSiblingIndex(m.GetSiblingIndex() + 1);
    mask->SetActive(true);
}

void BaseWindow::AddClose() {
    if (!windowInfo().closeOnEmpty || emptyClose)
        return;
    emptyClose = MakePiece("WindowClose", "EmptyClose", &transform(), gameObject().Layer());
    if (!emptyClose)
        return;
    emptyClose->transform().SetAsFirstSibling();  // behind the window's content
    auto* button = emptyClose->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("WindowClose has no button on its root: " + WindowName() +
                           " cannot be closed by a tap outside its content");
        return;
    }
    // Leaves CloseWindow as the sole listener, so one tap asks for one close.
    button->onClick().RemoveAllListeners();
    // Through the virtual hook, so a window's own CloseWindow is used.
    button->onClick().AddListener(engine::Delegate<void()>::Bind<&BaseWindow::CloseWindow>(this));
}

// ---- closing ---------------------------------------------------------------

void BaseWindow::DoClose(bool needPlay) {
    if (!hasOpen)
        return;
    // Cleared before the animation, so a second DoClose during it returns at once, while DoOpen is
    // already accepted again.
    hasOpen = false;
    ClearMsg();
    OnPreClose();
    if (!needPlay) {
        OnClose();
        return;
    }
    PlayCloseAnim();
}

void BaseWindow::PlayCloseAnim() {
    KillTweens();
    const WindowInfo& info = windowInfo();
    const float time = info.animTime;
    engine::Transform& t = transform();
    bool made = true;
    switch (info.closeAnimType) {
        case OpenAnimType::Position:
            t.SetLocalPosition(info.openPos);
            tweener = engine::tween::LocalMove(t, info.defaultPos, time);
            break;
        case OpenAnimType::Scale:
            // Scale and alpha start from their present values: an opening interrupted at scale 0.4
            // shrinks from 0.4 to 0 without a jump.
            tweener = engine::tween::Scale(t, 0.f, time);
            break;
        case OpenAnimType::Alpha:
            tweener = engine::tween::Fade(*canvasGroup, 0.f, time);
            break;
        case OpenAnimType::ScaleAndAlpha:
            tweener = engine::tween::Scale(t, 0.f, time);
            fadeTweener = engine::tween::Fade(*canvasGroup, 0.f, time).SetUnscaled();
            break;
        case OpenAnimType::Custom:
            OnClose();
            engine::Log::Error("未实现");
            made = false;
            break;
        case OpenAnimType::None:
        default:
            OnClose();
            made = false;
            break;
    }
    if (!made)
        return;
    // Close tweens keep the default ease. The window stays visible while it
    // animates out and OnClose hides it at the end.
    const engine::Ref<BaseWindow> self(this);
    tweener.SetUnscaled().OnComplete([self] {
        if (BaseWindow* w = self.Get())
            w->OnClose();
    });
}

void BaseWindow::OnClose() {
    // The mask lies beside the window, so hiding the window does not hide it too.
    SetMaskActive(false);
    gameObject().SetActive(false);
}

void BaseWindow::CloseWindow() {
    // The manager finds the window by this name, so WindowName has to return the name the window
    // was opened under.
    WindowMgr::Instance().CloseWindow(WindowName());
}

void BaseWindow::OnCover() {
    // hasOpen stays true: a covered window still counts as open, which is what lets the manager
    // call OnRecover on it later.
    gameObject().SetActive(false);
    SetMaskActive(false);
}

void BaseWindow::OnRecover() {
    gameObject().SetActive(true);
    SetMaskActive(true);
}

void BaseWindow::SetMaskActive(bool active) {
    if (engine::GameObject* m = mask.Get())
        m->SetActive(active);
}

}  // namespace island
