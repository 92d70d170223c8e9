#include "view/ViewComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "view/CameraMgr.h"
#include "view/EventUtil.h"
#include "view/InputProxy.h"

namespace island {

namespace {

// {"type": "CameraMgr", "lowPos": [x, y, z], "lowRot": [pitch, yaw, roll],
//  "highPos": [...], "highRot": [...]}; a pose left out keeps its default.
void LoadCameraMgr(CameraMgr& c, const nlohmann::json& j, engine::LoadContext& ctx) {
    c.lowPos = engine::json::ReadVec3(j, "lowPos", c.lowPos, &ctx);
    c.lowRot = engine::json::ReadVec3(j, "lowRot", c.lowRot, &ctx);
    c.highPos = engine::json::ReadVec3(j, "highPos", c.highPos, &ctx);
    c.highRot = engine::json::ReadVec3(j, "highRot", c.highRot, &ctx);
}

}  // namespace

void RegisterViewComponents(engine::ComponentRegistry& registry) {
    registry.Register<CameraMgr>("CameraMgr", LoadCameraMgr);
    registry.Register<InputProxy>("InputProxy");
    registry.Register<EventUtil>("EventUtil");
}

}  // namespace island
