/*
 * Fills component fields from the JSON objects of templates and tells the engine's registry which
 * type name makes which component. A loader gets the component, its JSON object and the load
 * context that takes warnings. Plain values are read with the member's present value as the
 * fallback, so a key left out of the template keeps the default of the class. References to other
 * components go through ReadComponent instead, which is given no fallback.
 * RegisterGameUiComponents only binds names to loaders; the loaders run later, when a template is
 * read.
 */
#include "ui/GameUiComponents.h"

#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowInfo.h"
#include "ui/util/AnimText.h"
#include "ui/util/AnimatorPlayCall.h"
#include "ui/util/BezierObj.h"
#include "ui/util/CameraFit.h"
#include "ui/util/CoinAnimProxy.h"
#include "ui/util/EventPenetrateProxy.h"
#include "ui/util/IpadFit.h"
#include "ui/util/LangProxy.h"
#include "ui/util/NonRectangularButtonImage.h"
#include "ui/util/ScaleProxy.h"
#include "ui/util/ToggleProxy.h"
#include "ui/util/UiFields.h"
#include "ui/util/WidgetFields.h"
#include "ui/windows/BattleWindow.h"
#include "ui/windows/CashWindow.h"
#include "ui/windows/ControlWindow.h"
#include "ui/windows/DiamondBoxWindow.h"
#include "ui/windows/GuideWindow.h"
#include "ui/windows/LevelupWindow.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WelcomeBackWindow.h"

namespace island {

namespace {

using Json = nlohmann::json;
using engine::LoadContext;
namespace fields = ui_fields;
namespace json = engine::json;

// ---- the window framework ----

// {"type": "WindowInfo", "windowType": "Modal", "animType": "Scale",
//  "closeAnimType": "Alpha", "animTime": 0.3, "closeOnEmpty": true, "mask": true,
//  "defaultPos": [0, -1400, 0], "openPos": [0, 0, 0], "group": 0, "IsMainWindow": false}
void LoadWindowInfo(WindowInfo& w, const Json& j, LoadContext& ctx) {
    // The defaults in WindowInfo.h double as the fallbacks here, so changing one there changes the
    // windows whose templates leave that key out. A template with just "mask": true still gets an
    // animTime of 0.3 and no animation in either direction.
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
    // The result replaces the member even when nothing was found. A layer left without a canvas
    // shows up later, when SortWindow logs an error and leaves the window where it is.
    r.normalCanvas = fields::ReadComponent<engine::Canvas>(j, "normalCanvas", ctx, "canvas");
    r.modalCanvas = fields::ReadComponent<engine::Canvas>(j, "modalCanvas", ctx, "canvas");
    r.tipCanvas = fields::ReadComponent<engine::Canvas>(j, "tipCanvas", ctx, "canvas");
    r.systemCanvas = fields::ReadComponent<engine::Canvas>(j, "systemCanvas", ctx, "canvas");
}

// ---- widgets ----

void LoadToggleProxy(ToggleProxy& t, const Json& j, LoadContext& ctx) {
    t.duration = fields::ReadSeconds(j, "duration", t.duration, ctx);
}

void LoadEventPenetrateProxy(EventPenetrateProxy& p, const Json& j, LoadContext& ctx) {
    // The target is a reference to an Image component, not a value, so it is resolved through the
    // load context.
    p.target = fields::ReadComponent<engine::Image>(j, "target", ctx, "image");
}

void LoadLangProxy(LangProxy& p, const Json& j, LoadContext& ctx) {
    p.key = json::ReadString(j, "key", p.key, &ctx);
}

// ---- effects ----

void LoadBezierObj(BezierObj& b, const Json& j, LoadContext& ctx) {
    b.maxTime = fields::ReadSeconds(j, "maxTime", b.maxTime, ctx);
}

void LoadCoinAnimProxy(CoinAnimProxy& c, const Json& j, LoadContext& ctx) {
    // The two times go through ReadSeconds like the other durations here, while radius is a length
    // and uses the plain float reader.
    c.exploreTime = fields::ReadSeconds(j, "exploreTime", c.exploreTime, ctx);
    c.flyTime = fields::ReadSeconds(j, "flyTime", c.flyTime, ctx);
    c.radius = json::ReadFloat(j, "radius", c.radius, &ctx);
}

void LoadScaleProxy(ScaleProxy& s, const Json& j, LoadContext& ctx) {
    // The two limits are read independently and are not compared here, so the template has to keep
    // them in order.
    s.maxScale = json::ReadFloat(j, "maxScale", s.maxScale, &ctx);
    s.minScale = json::ReadFloat(j, "minScale", s.minScale, &ctx);
    s.speed = json::ReadFloat(j, "speed", s.speed, &ctx);
}

void LoadRotateSelfProxy(RotateSelfProxy& r, const Json& j, LoadContext& ctx) {
    // These keys start with capitals, unlike "speed" of ScaleProxy, and JSON keys are
    // case-sensitive.
    r.Speed = json::ReadInt(j, "Speed", r.Speed, &ctx);
    r.Direct = json::ReadVec3(j, "Direct", r.Direct, &ctx);
}

void LoadCamera3DScale(Camera3DScale& c, const Json& j, LoadContext& ctx) {
    c.isOrthographic = json::ReadBool(j, "isOrthographic", c.isOrthographic, &ctx);
    c.designWidth = json::ReadFloat(j, "designWidth", c.designWidth, &ctx);
    c.designHeight = json::ReadFloat(j, "designHeight", c.designHeight, &ctx);
    // Written as a negated "greater than" so that NaN is caught along with zero and negative
    // values. One bad side replaces both: 1080 x 0 becomes 750 x 1334, not 1080 x 1334, which
    // would mix two aspect ratios.
    if (!(c.designWidth > 0.f) || !(c.designHeight > 0.f)) {
        ctx.Warn("Camera3DScale: the design resolution must be positive; 750 x 1334 used");
        c.designWidth = 750.f;
        c.designHeight = 1334.f;
    }
    c.initFieldOfView = json::ReadFloat(j, "initFieldOfView", c.initFieldOfView, &ctx);
    c.initOrthographicSize =
        json::ReadFloat(j, "initOrthographicSize", c.initOrthographicSize, &ctx);
    c.heightFactor = json::ReadFloat(j, "heightFactor", c.heightFactor, &ctx);
    // ReadComponent has no fallback, so without this test a template that leaves the key out would
    // overwrite the camera the component already has.
    if (fields::Has(j, "myCamera"))
        c.myCamera = fields::ReadComponent<engine::Camera>(j, "myCamera", ctx, "camera");
}

}  // namespace

// Repeats each class name as a string; that string is what a template writes under "type", so
// renaming one breaks the templates that use it.
void RegisterGameUiComponents(engine::ComponentRegistry& registry) {
    // The window framework.
    registry.Register<WindowInfo>("WindowInfo", LoadWindowInfo);
    registry.Register<UIRootTwoD>("UIRootTwoD", LoadUIRootTwoD);

    // Widgets.
    const engine::ComponentRegistry* reg = &registry;
    // The loader keeps a pointer to the registry and uses it each time it runs, long after this
    // function has returned. The registry must therefore stay alive and at the same address as
    // long as its loaders are in use.
    registry.Register<AnimText>("AnimText", [reg](AnimText& t, const Json& j, LoadContext& ctx) {
        // The component is loaded as a "Text" first, and the animation fields and isCash are then
        // added to the same object.
        widget_fields::LoadAs(*reg, "Text", t, j, ctx);
        widget_fields::LoadTextAnimation(t, j, ctx);
        t.isCash = json::ReadBool(j, "isCash", t.isCash, &ctx);
    });
    RegisterAnimMeshText(registry);
    registry.Register<NonRectangularButtonImage>(
        "NonRectangularButtonImage",
        [reg](NonRectangularButtonImage& i, const Json& j, LoadContext& ctx) {
            // Reads the fields of an "Image" and adds none of its own, so an Image entry can
            // change its type without other edits.
            widget_fields::LoadAs(*reg, "Image", i, j, ctx);
        });
    registry.Register<ToggleProxy>("ToggleProxy", LoadToggleProxy);
    registry.Register<EventPenetrateProxy>("EventPenetrateProxy", LoadEventPenetrateProxy);
    registry.Register<LangProxy>("LangProxy", LoadLangProxy);

    // Effects and screen fitting.
    registry.Register<BezierObj>("BezierObj", LoadBezierObj);
    registry.Register<CoinAnimProxy>("CoinAnimProxy", LoadCoinAnimProxy);
    registry.Register<ScaleProxy>("ScaleProxy", LoadScaleProxy);
    registry.Register<RotateSelfProxy>("RotateSelfProxy", LoadRotateSelfProxy);
    // Registered without a loader: this function reads no fields for it, and its settings start as
    // the class defines them. A component that gains template fields needs a loader as the second
    // argument.
    registry.Register<PositionProxy>("PositionProxy");
    registry.Register<IpadFit>("IpadFit");
    registry.Register<Camera3DScale>("Camera3DScale", LoadCamera3DScale);
    registry.Register<CameraFitProxy>("CameraFitProxy");
    registry.Register<AnimatorPlayCall>("AnimatorPlayCall");

    // The game's windows, by class name.
    registry.Register<LoadingWindow>("LoadingWindow");
    // The windows take no loader either, because their settings live in the WindowInfo component
    // beside them.
    registry.Register<ControlWindow>("ControlWindow");
    registry.Register<GuideWindow>("GuideWindow");
    registry.Register<BattleWindow>("BattleWindow");
    registry.Register<LevelupWindow>("LevelupWindow");
    registry.Register<CashWindow>("CashWindow");
    registry.Register<DiamondBoxWindow>("DiamondBoxWindow");
    // The name has to match the class: BaseWindowWrapper asks the manager for TypeNameOf<T>(),
    // here "WelcomeBackWindow", and the object made from the template is then named
    // "Win_WelcomeBackWindow".
    registry.Register<WelcomeBackWindow>("WelcomeBackWindow");
}

}  // namespace island
