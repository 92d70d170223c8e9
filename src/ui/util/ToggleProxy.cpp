/*
 * Mirrors a toggle's value in the position of its knob and the colour of its background. Awake
 * finds the parts, subscribes to the value event and sets the present state without animation;
 * each later change replaces the two running tweens with new ones.
 */
#include "ui/util/ToggleProxy.h"

#include "engine/log/Log.h"
#include "engine/ui/UiTweens.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/Util.h"

namespace island {

namespace {

using Listener = engine::UiEvent<bool>::Listener;

}  // namespace

void ToggleProxy::Awake() {
    rtFinger = Util::GetChildControl<engine::RectTransform>(this, "Finger");
    imgBg = GetComponent<engine::Image>();
    toggle = GetComponent<engine::Toggle>();
    // These assignments replace whatever the position and colour fields held before Awake.
    leftPos = {-20.f, 0.f};
    rightPos = {20.f, 0.f};
    onColor = engine::Color(0.f, 1.f, 0.f, 1.f);
    offColor = ToolMgr::HexToColor("AB9FB7FF");
    if (!toggle) {
        engine::Log::Warning("ToggleProxy on \"" + gameObject().Name() + "\" has no Toggle");
        return;
    }
    toggle->onValueChanged().AddListener(Listener::Bind<&ToggleProxy::OnToggleValueChange>(this));
    const bool on = toggle->IsOn();
    if (engine::RectTransform* finger = rtFinger.Get())
        finger->SetAnchoredPosition(on ? rightPos : leftPos);
    if (engine::Image* bg = imgBg.Get())
        bg->SetColor(on ? onColor : offColor);
}

void ToggleProxy::OnToggleValueChange(bool isOn) {
    // A new change takes over from one still under way.
    slide.Kill();
    fade.Kill();
    if (engine::RectTransform* finger = rtFinger.Get())
        slide = engine::tween::AnchorMove(*finger, isOn ? rightPos : leftPos, duration);
    if (engine::Image* bg = imgBg.Get())
        fade = engine::tween::ColorTo(*bg, isOn ? onColor : offColor, duration);
}

void ToggleProxy::OnDestroy() {
    // The toggle may be gone by now or may not have been found in Awake; then there is nothing to
    // unhook.
    if (engine::Toggle* t = toggle.Get())
        t->onValueChanged().RemoveListener(Listener::Bind<&ToggleProxy::OnToggleValueChange>(this));
}

}  // namespace island
