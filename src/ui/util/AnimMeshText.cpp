/*
 * Drives a world label through the shared text animation: SetTarget and SetString start an effect,
 * Update advances it by the frame's time, and numbers come out through ShowNumber as money text.
 */
#include "ui/util/AnimMeshText.h"

#include "engine/runtime/Time.h"
#include "ui/util/ToolMgr.h"
#include "ui/util/WidgetFields.h"

namespace island {

void AnimMeshText::SetTarget(double _targetValue) {
    StartTarget(_targetValue);
}

void AnimMeshText::SetString(const std::string& content) {
    if (text == content)
        return;
    text = content;
    StartScale();
}

void AnimMeshText::Test() {
    text = "8888.8ad";
}

void AnimMeshText::ShowNumber(double value) {
    text = ToolMgr::GetCoinString(value);
}

void AnimMeshText::OnEnable() {
    engine::TextMesh::OnEnable();
    // Size 0 means the default size, so the resting size becomes kDefaultFontSize then; a plain 0
    // would leave the effect no real size to grow back to.
    fontSizeRes = static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize);
}

void AnimMeshText::OnDisable() {
    engine::TextMesh::OnDisable();
    skipAnim = true;
}

void AnimMeshText::Update() {
    StepAnimation(engine::Time::DeltaTime());
}

// ---- template fields ----

void RegisterAnimMeshText(engine::ComponentRegistry& registry) {
    // The loader keeps this pointer, so the registry must outlive every later template load.
    const engine::ComponentRegistry* reg = &registry;
    registry.Register<AnimMeshText>(
        "AnimMeshText", [reg](AnimMeshText& t, const nlohmann::json& j, engine::LoadContext& ctx) {
            widget_fields::LoadAs(*reg, "TextMesh", t, j, ctx);
            widget_fields::LoadTextAnimation(t, j, ctx);
        });
}

}  // namespace island
