#pragma once

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "ui/util/TextAnimation.h"
#include "ui/util/UiFields.h"

namespace island {

// Registers the text-mesh number label (kept apart: the UI's and the text
// mesh's headers cannot share a source file).
void RegisterAnimMeshText(engine::ComponentRegistry& registry);

namespace widget_fields {

// A widget that is also an engine component of another type reads that
// type's fields first (a number label is a text label).
inline void LoadAs(const engine::ComponentRegistry& registry, const char* baseType,
                   engine::Component& c, const nlohmann::json& j, engine::LoadContext& ctx) {
    const auto* base = registry.Find(baseType);
    if (base && base->load)
        base->load(c, j, ctx);
}

template <class SizeT>
void LoadTextAnimation(TextAnimationState<SizeT>& t, const nlohmann::json& j,
                       engine::LoadContext& ctx) {
    t.animTime = ui_fields::ReadSeconds(j, "animTime", t.animTime, ctx);
    t.skipNumLimit = engine::json::ReadInt(j, "skipNumLimit", t.skipNumLimit, &ctx);
    t.head = engine::json::ReadString(j, "head", t.head, &ctx);
    t.tail = engine::json::ReadString(j, "tail", t.tail, &ctx);
}

}  // namespace widget_fields
}  // namespace island
