/*
 * Fills a pooled pop-up with an icon and an amount, then lets a tween lift it and hand it back to
 * the pool. Init must come before Show: Show skips a child that was not found, and the pop-up
 * would rise without it.
 */
#include "game/ResAddEffect.h"

#include "assets/ObjectPool.h"
#include "core/UtilityText.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "view/CameraMgr.h"

namespace island {

void ResAddEffect::Init() {
    if (hasInit)
        return;
    hasInit = true;
    engine::Transform* icon = transform().Find("Canvas/bg/Icon");
    engine::Transform* text = transform().Find("Canvas/bg/Text");
    imgIcon = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
    txtAdd = text ? text->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!imgIcon || !txtAdd)
        engine::Log::ErrorF("ResAddEffect: \"{}\" lacks Canvas/bg/Icon or Canvas/bg/Text",
                            gameObject().Name());
}

void ResAddEffect::Show(EnumResType type, int count, const glm::vec3& pos) {
    // 1. Facing the viewer.
    if (CameraMgr::HasInstance())
        transform().SetEulerAngles(CameraMgr::Instance()->transform().EulerAngles());
    // 2.
    if (engine::Image* icon = imgIcon.Get())
        icon->SetSprite(ObjectPool::GetSprite("UI", EnumHelper<EnumResType>::Name(type)));
    // 3.
    if (engine::Text* text = txtAdd.Get())
        text->SetText(Utility::Text::Format("+{0}", count));
    // 4.
    transform().SetPosition(pos);
    // The callback runs RiseSeconds later, so it holds a Ref to the object and not a bare pointer.
    // A pop-up shown at height 3 ends at 5 and is then recycled.
    const engine::Ref<engine::GameObject> self(&gameObject());
    engine::tween::MoveY(transform(), pos.y + RiseHeight, RiseSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self] { ObjectPool::Instance().Recycle(self.Get(), true); });
}

}  // namespace island
