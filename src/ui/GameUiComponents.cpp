#include "ui/GameUiComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/ui/Canvas.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/util/IpadFit.h"
#include "ui/util/UiFields.h"
#include "ui/windows/LoadingWindow.h"

namespace island {

namespace {

using Json = nlohmann::json;
using engine::LoadContext;
namespace fields = ui_fields;
namespace json = engine::json;

// {"type": "WindowInfo", "windowType": "Modal", "animType": "Scale",
//  "closeAnimType": "Alpha", "animTime": 0.3, "closeOnEmpty": true, "mask": true,
//  "defaultPos": [0, -1400, 0], "openPos": [0, 0, 0], "group": 0, "IsMainWindow": false}
void LoadWindowInfo(WindowInfo& w, const Json& j, LoadContext& ctx) {
    w.windowType = fields::ReadEnum(j, "windowType", w.windowType, ctx);
    w.animType = fields::ReadEnum(j, "animType", w.animType, ctx);
    w.closeAnimType = fields::ReadEnum(j, "closeAnimType", w.closeAnimType, ctx);
    w.animTime = fields::ReadSeconds(j, "animTime", w.animTime, ctx);
    w.closeOnEmpty = json::ReadBool(j, "closeOnEmpty", w.closeOnEmpty, &ctx);
    w.mask = json::ReadBool(j, "mask", w.mask, &ctx);
    w.defaultPos = json::ReadVec3(j, "defaultPos", w.defaultPos, &ctx);
    w.openPos = json::ReadVec3(j, "openPos", w.openPos, &ctx);
    w.group = json::ReadInt(j, "group", w.group, &ctx);
    w.IsMainWindow = json::ReadBool(j, "IsMainWindow", w.IsMainWindow, &ctx);
}

// {"type": "UIRootTwoD", "normalCanvas": "Normal", "modalCanvas": "Modal",
//  "tipCanvas": "Tips", "systemCanvas": "System"}
void LoadUIRootTwoD(UIRootTwoD& r, const Json& j, LoadContext& ctx) {
    r.normalCanvas = fields::ReadComponent<engine::Canvas>(j, "normalCanvas", ctx, "canvas");
    r.modalCanvas = fields::ReadComponent<engine::Canvas>(j, "modalCanvas", ctx, "canvas");
    r.tipCanvas = fields::ReadComponent<engine::Canvas>(j, "tipCanvas", ctx, "canvas");
    r.systemCanvas = fields::ReadComponent<engine::Canvas>(j, "systemCanvas", ctx, "canvas");
}

}  // namespace

void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    // The window framework.
    registry.Register<WindowInfo>("WindowInfo", LoadWindowInfo);
    registry.Register<UIRootTwoD>("UIRootTwoD", LoadUIRootTwoD);

    // Screen fitting.
    registry.Register<IpadFit>("IpadFit");

    // The game's windows, by class name.
    registry.Register<LoadingWindow>("LoadingWindow");
}

}  // namespace island
