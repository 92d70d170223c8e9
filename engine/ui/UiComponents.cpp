/*
 * Fills UI components from JSON templates and registers a loader for each kind under its template
 * name. A loader gets a component that already exists and usually passes its current value as the
 * default, so an absent field leaves that setting alone. A value that cannot be used is reported
 * through the LoadContext and loading goes on with a fallback. Kinds that share fields share a
 * loader: images and text go through LoadGraphic, buttons and toggles through LoadSelectable. The
 * order of reads matters where one field limits or overwrites another, as with rectangles, image
 * fills and polygon paths.
 */
#include "engine/ui/UiComponents.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/PolygonCollider2D.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using nlohmann::json;

// A table of template names and their enum values, written in place at each ReadEnum call. An
// initializer_list does not own its entries, so the table must not be kept after the call.
template <class E>
using Names = std::initializer_list<std::pair<std::string_view, E>>;

// An explicit null counts as absent. The tests run in this order because at() throws when the key
// is missing.
bool Has(const json& j, std::string_view key) {
    return j.is_object() && j.contains(key) && !j.at(std::string(key)).is_null();
}

// Matches the field's text against the table exactly, case included: with FontStyle, "Bold" is
// found but "bold" is reported and gives the default. The table is searched from the front, so the
// first of two equal names would win.
template <class E>
E ReadEnum(const json& j, std::string_view key, E def, Names<E> names, const LoadContext& ctx) {
    if (!Has(j, key))
        return def;
    const std::string value = engine::json::ReadString(j, key, "", &ctx);
    for (const auto& [name, e] : names) {
        if (name == value)
            return e;
    }
    // An empty string gives the default with no warning from here. It is also the fallback handed
    // to ReadString above, so an empty result does not prove that the template held an empty
    // string.
    if (!value.empty())
        ctx.Warn(fmt::format("field \"{}\": unknown value \"{}\"; using the default", key, value));
    return def;
}

// A colour as [r, g, b, a] (0..1) or as "#RRGGBB" / "#RRGGBBAA".
Color ReadColor(const json& j, std::string_view key, Color def, const LoadContext& ctx) {
    if (!Has(j, key))
        return def;
    const json& f = j.at(std::string(key));
    if (f.is_string()) {
        const std::string s = f.get<std::string>();
        // Alpha starts at 255, so the six-digit form, which never writes it, comes out opaque.
        unsigned r = 0, g = 0, b = 0, a = 255;
        int used = 0;
        // %n stores how many characters were consumed and is not counted in sscanf's result, hence
        // 3 or 4 conversions. Comparing it with the length rejects a bad last digit: in "#12345G"
        // the third %2x reads only "5", so used is 6, not 7.
        const bool ok =
            !s.empty() && s[0] == '#' &&
            (((s.size() == 7) && std::sscanf(s.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 &&
              used == 7) ||
             ((s.size() == 9) &&
              std::sscanf(s.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9));
        // Bytes become 0..1: "#FF8000" reads as 255, 128, 0 with alpha 255 and returns about (1,
        // 0.502, 0, 1).
        if (ok)
            return Color(r, g, b, a) / 255.f;
        ctx.Warn(fmt::format("field \"{}\" should be \"#RRGGBB[AA]\"; using the default", key));
        return def;
    }
    // Any value that is not a string is left to ReadVec4, which expects the four-number form.
    return engine::json::ReadVec4(j, key, def, &ctx);
}

// An absent or null field gives null without a lookup. A field that is present goes to FindObject,
// even when its text is empty.
GameObject* ReadObject(const json& j, std::string_view key, const LoadContext& ctx) {
    const std::string path = engine::json::ReadString(j, key, "", &ctx);
    return path.empty() && !Has(j, key) ? nullptr : ctx.FindObject(path);
}

// Gives null both when the field names no object and when the object has no such component; only
// the second is reported here. Callers test Has first, so an absent field keeps the reference
// already set, while a present one that fails to resolve replaces it with null.
template <class T>
T* ReadComponent(const json& j, std::string_view key, const LoadContext& ctx,
                 std::string_view what) {
    GameObject* o = ReadObject(j, key, ctx);
    if (!o)
        return nullptr;
    T* c = o->GetComponent<T>();
    if (!c)
        ctx.Warn(fmt::format("field \"{}\": \"{}\" has no {}", key, o->Name(), what));
    return c;
}

// A sprite by resource path ("UI/button00"); a missing one is reported and
// leaves the image empty.
SpritePtr ReadSprite(const json& j, std::string_view key, const LoadContext& ctx) {
    // An absent field and an empty path both give null silently; only a path that the resources
    // fail to load is reported.
    const std::string path = engine::json::ReadString(j, key, "", &ctx);
    if (path.empty())
        return nullptr;
    SpritePtr s = Engine::Current().GetResources().LoadSprite(path);
    if (!s)
        ctx.Warn(fmt::format("sprite \"{}\" not found; the image stays empty", path));
    return s;
}

// The steps run from general to specific: anchors, pivot and size first, then the position, then
// the two offsets. Each later step is applied to the rectangle the earlier ones produced, so
// reordering them changes the result for templates that set several of these fields.
void LoadRectTransform(RectTransform& rt, const json& j, LoadContext& ctx) {
    // "position" (read with every transform) is the pivot's local position
    // unless "anchoredPosition" places it relative to the anchors.
    const glm::vec3 local = rt.LocalPosition();
    // The local position was copied above, before these setters run, so that the branch without
    // "anchoredPosition" can put it back whatever they do to it. Each anchor is read with its own
    // current value as default, so a template may give just one.
    rt.SetAnchors(engine::json::ReadVec2(j, "anchorMin", rt.AnchorMin(), &ctx),
                  engine::json::ReadVec2(j, "anchorMax", rt.AnchorMax(), &ctx));
    rt.SetPivot(engine::json::ReadVec2(j, "pivot", rt.Pivot(), &ctx));
    rt.SetSizeDelta(engine::json::ReadVec2(j, "sizeDelta", rt.SizeDelta(), &ctx));
    if (Has(j, "anchoredPosition")) {
        rt.SetAnchoredPosition(engine::json::ReadVec2(j, "anchoredPosition", {0.f, 0.f}, &ctx));
    } else {
        // Writes the saved position back, then Sync runs on the restored value; swapping the two
        // would sync against whatever the setters left behind.
        rt.SetLocalPosition(local);
        rt.Sync();
    }
    // Offsets come last and so have the final say over an edge that "sizeDelta" and the position
    // have already placed. Has guards them because calling the setter with no field present would
    // be a needless second placement.
    if (Has(j, "offsetMin"))
        rt.SetOffsetMin(engine::json::ReadVec2(j, "offsetMin", rt.OffsetMin(), &ctx));
    if (Has(j, "offsetMax"))
        rt.SetOffsetMax(engine::json::ReadVec2(j, "offsetMax", rt.OffsetMax(), &ctx));
}

// Reads the fields shared by Image, RawImage and Text; each of their loaders calls this before
// reading its own.
void LoadGraphic(Graphic& g, const json& j, LoadContext& ctx) {
    g.SetColor(ReadColor(j, "color", g.GetColor(), ctx));
    g.SetRaycastTarget(engine::json::ReadBool(j, "raycastTarget", g.RaycastTarget(), &ctx));
}

void LoadCanvas(Canvas& c, const json& j, LoadContext& ctx) {
    using M = Canvas::RenderMode;
    c.SetRenderMode(ReadEnum<M>(j, "renderMode", c.GetRenderMode(),
                                {{"ScreenSpaceOverlay", M::ScreenSpaceOverlay},
                                 {"ScreenSpaceCamera", M::ScreenSpaceCamera},
                                 {"WorldSpace", M::WorldSpace}},
                                ctx));
    c.SetSortingOrder(engine::json::ReadInt(j, "sortingOrder", c.SortingOrder(), &ctx));
    c.SetOverrideSorting(engine::json::ReadBool(j, "overrideSorting", c.OverrideSorting(), &ctx));
    c.SetPlaneDistance(engine::json::ReadFloat(j, "planeDistance", c.PlaneDistance(), &ctx));
    c.SetReferencePixelsPerUnit(
        engine::json::ReadFloat(j, "referencePixelsPerUnit", c.ReferencePixelsPerUnit(), &ctx));
    // When the field is absent or no object is found, the canvas keeps the camera it had. The
    // field names an object, not a component, so the object's components are searched for one that
    // can act as a camera.
    if (GameObject* o = ReadObject(j, "worldCamera", ctx)) {
        Component* camera = nullptr;
        // The dynamic_cast asks for the ICanvasCamera interface, so any component type that
        // implements it will do. The loop ends at the first match, so with two cameras on the
        // object the one at the lower index is used.
        for (std::size_t i = 0; i < o->ComponentCount() && !camera; ++i) {
            if (dynamic_cast<ICanvasCamera*>(o->ComponentAt(i)))
                camera = o->ComponentAt(i);
        }
        if (camera)
            c.SetWorldCamera(camera);
        else
            ctx.Warn(fmt::format("field \"worldCamera\": \"{}\" has no camera", o->Name()));
    }
}

// Both modes and all their settings are read whatever "uiScaleMode" says, so a template may hold
// values for the mode that is not in use, ready for a later switch.
void LoadCanvasScaler(CanvasScaler& s, const json& j, LoadContext& ctx) {
    using S = CanvasScaler::ScaleMode;
    using M = CanvasScaler::ScreenMatchMode;
    s.SetUiScaleMode(ReadEnum<S>(j, "uiScaleMode", s.UiScaleMode(),
                                 {{"ConstantPixelSize", S::ConstantPixelSize},
                                  {"ScaleWithScreenSize", S::ScaleWithScreenSize}},
                                 ctx));
    s.SetReferenceResolution(
        engine::json::ReadVec2(j, "referenceResolution", s.ReferenceResolution(), &ctx));
    s.SetScreenMatchMode(ReadEnum<M>(j, "screenMatchMode", s.GetScreenMatchMode(),
                                     {{"MatchWidthOrHeight", M::MatchWidthOrHeight},
                                      {"Expand", M::Expand},
                                      {"Shrink", M::Shrink}},
                                     ctx));
    s.SetMatchWidthOrHeight(
        engine::json::ReadFloat(j, "matchWidthOrHeight", s.MatchWidthOrHeight(), &ctx));
    s.SetScaleFactor(engine::json::ReadFloat(j, "scaleFactor", s.ScaleFactor(), &ctx));
}

void LoadCanvasGroup(CanvasGroup& g, const json& j, LoadContext& ctx) {
    g.SetAlpha(engine::json::ReadFloat(j, "alpha", g.Alpha(), &ctx));
    g.SetInteractable(engine::json::ReadBool(j, "interactable", g.Interactable(), &ctx));
    g.SetBlocksRaycasts(engine::json::ReadBool(j, "blocksRaycasts", g.BlocksRaycasts(), &ctx));
    g.SetIgnoreParentGroups(
        engine::json::ReadBool(j, "ignoreParentGroups", g.IgnoreParentGroups(), &ctx));
}

void LoadImage(Image& img, const json& j, LoadContext& ctx) {
    using T = Image::Type;
    using F = Image::FillMethod;
    LoadGraphic(img, j, ctx);
    // Guarded by Has because ReadSprite returns null for an absent field, which would wipe a
    // sprite the image already has. A field that is present but empty does clear it.
    if (Has(j, "sprite"))
        img.SetSprite(ReadSprite(j, "sprite", ctx));
    // "type" names the component, so the image's own kind is "imageType".
    img.SetType(ReadEnum<T>(j, "imageType", img.GetType(),
                            {{"Simple", T::Simple}, {"Filled", T::Filled}, {"Sliced", T::Sliced}},
                            ctx));
    img.SetPreserveAspect(engine::json::ReadBool(j, "preserveAspect", img.PreserveAspect(), &ctx));
    img.SetFillMethod(ReadEnum<F>(j, "fillMethod", img.GetFillMethod(),
                                  {{"Horizontal", F::Horizontal},
                                   {"Vertical", F::Vertical},
                                   {"Radial90", F::Radial90},
                                   {"Radial180", F::Radial180},
                                   {"Radial360", F::Radial360}},
                                  ctx));
    // Must follow SetFillMethod, since the method decides how many origins exist: 2 for the
    // straight fills, 4 for the radial ones. The range test also covers an origin the image
    // already had. With 3 set and a template that switches to "Vertical" without giving
    // "fillOrigin", 3 >= 2 is reported and becomes 0; under "Radial360" the same 3 stays.
    int origin = engine::json::ReadInt(j, "fillOrigin", img.FillOrigin(), &ctx);
    const int origins =
        img.GetFillMethod() == F::Horizontal || img.GetFillMethod() == F::Vertical ? 2 : 4;
    if (origin < 0 || origin >= origins) {
        ctx.Warn(fmt::format("field \"fillOrigin\": {} is out of range; using 0", origin));
        origin = 0;
    }
    img.SetFillOrigin(origin);
    img.SetFillAmount(engine::json::ReadFloat(j, "fillAmount", img.FillAmount(), &ctx));
    img.SetFillClockwise(engine::json::ReadBool(j, "fillClockwise", img.FillClockwise(), &ctx));
    img.SetFillCenter(engine::json::ReadBool(j, "fillCenter", img.FillCenter(), &ctx));
}

void LoadRawImage(RawImage& img, const json& j, LoadContext& ctx) {
    LoadGraphic(img, j, ctx);
    // The texture is found by the same path lookup as an image's sprite, and an absent field
    // likewise keeps the current one.
    if (Has(j, "texture"))
        img.SetTexture(ReadSprite(j, "texture", ctx));
    // The rectangle travels as a four-number vector in the order x, y, width, height, so [0, 0,
    // 0.5, 1] covers the left half at full height. The last two numbers are sizes, not a far
    // corner.
    const Rect uv = img.UvRect();
    const glm::vec4 r =
        engine::json::ReadVec4(j, "uvRect", {uv.x, uv.y, uv.width, uv.height}, &ctx);
    img.SetUvRect({r.x, r.y, r.z, r.w});
}

// An unknown name in one of the enum fields falls back to that field's current value alone; the
// other fields are still read.
void LoadText(Text& t, const json& j, LoadContext& ctx) {
    using A = TextAnchor;
    LoadGraphic(t, j, ctx);
    t.SetText(engine::json::ReadString(j, "text", t.GetText(), &ctx));
    t.SetFontSize(engine::json::ReadInt(j, "fontSize", t.FontSize(), &ctx));
    t.SetFont(engine::json::ReadString(j, "font", t.Font(), &ctx));
    t.SetFontStyle(ReadEnum<FontStyle>(j, "fontStyle", t.GetFontStyle(),
                                       {{"Normal", FontStyle::Normal},
                                        {"Bold", FontStyle::Bold},
                                        {"Italic", FontStyle::Italic},
                                        {"BoldAndItalic", FontStyle::BoldAndItalic}},
                                       ctx));
    t.SetAlignment(ReadEnum<A>(j, "alignment", t.Alignment(),
                               {{"UpperLeft", A::UpperLeft},
                                {"UpperCenter", A::UpperCenter},
                                {"UpperRight", A::UpperRight},
                                {"MiddleLeft", A::MiddleLeft},
                                {"MiddleCenter", A::MiddleCenter},
                                {"MiddleRight", A::MiddleRight},
                                {"LowerLeft", A::LowerLeft},
                                {"LowerCenter", A::LowerCenter},
                                {"LowerRight", A::LowerRight}},
                               ctx));
    t.SetHorizontalOverflow(ReadEnum<HorizontalWrapMode>(
        j, "horizontalOverflow", t.HorizontalOverflow(),
        {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}}, ctx));
    t.SetVerticalOverflow(ReadEnum<VerticalWrapMode>(
        j, "verticalOverflow", t.VerticalOverflow(),
        {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}}, ctx));
    t.SetLineSpacing(engine::json::ReadFloat(j, "lineSpacing", t.LineSpacing(), &ctx));
    t.SetRichText(engine::json::ReadBool(j, "richText", t.RichText(), &ctx));
}

// Reads what Button and Toggle have in common. "targetGraphic" names an object that must carry a
// graphic; if it has none, a warning is given and the target becomes null.
void LoadSelectable(Selectable& s, const json& j, LoadContext& ctx) {
    using T = Selectable::Transition;
    s.SetInteractable(engine::json::ReadBool(j, "interactable", s.Interactable(), &ctx));
    if (Has(j, "targetGraphic"))
        s.SetTargetGraphic(ReadComponent<Graphic>(j, "targetGraphic", ctx, "graphic"));
    s.SetTransition(ReadEnum<T>(j, "transition", s.GetTransition(),
                                {{"None", T::None}, {"ColorTint", T::ColorTint}}, ctx));
    if (Has(j, "colors")) {
        const json& c = j.at("colors");
        // Works on a copy of the current block and sets it back whole, so a template may give
        // "pressedColor" alone and the other states keep their colours. The keys are looked up
        // inside the nested "colors" object, not in the component's own fields.
        ColorBlock block = s.Colors();
        block.normalColor = ReadColor(c, "normalColor", block.normalColor, ctx);
        block.highlightedColor = ReadColor(c, "highlightedColor", block.highlightedColor, ctx);
        block.pressedColor = ReadColor(c, "pressedColor", block.pressedColor, ctx);
        block.disabledColor = ReadColor(c, "disabledColor", block.disabledColor, ctx);
        block.colorMultiplier =
            engine::json::ReadFloat(c, "colorMultiplier", block.colorMultiplier, &ctx);
        s.SetColors(block);
    }
}

void LoadButton(Button& b, const json& j, LoadContext& ctx) {
    LoadSelectable(b, j, ctx);
}

void LoadToggle(Toggle& t, const json& j, LoadContext& ctx) {
    LoadSelectable(t, j, ctx);
    // The setter that does not notify is used because loading a template is setup, not a change
    // made by the user.
    t.SetIsOnWithoutNotify(engine::json::ReadBool(j, "isOn", t.IsOn(), &ctx));
    // This is the check mark's graphic, separate from the "targetGraphic" that LoadSelectable has
    // already read.
    if (Has(j, "graphic"))
        t.SetCheckGraphic(ReadComponent<Graphic>(j, "graphic", ctx, "graphic"));
}

void LoadScrollRect(ScrollRect& s, const json& j, LoadContext& ctx) {
    using M = ScrollRect::MovementType;
    // Content and viewport are given as object names and resolved to those objects' rect
    // transforms. Each is guarded, so an absent field keeps the present reference.
    if (Has(j, "content"))
        s.SetContent(ReadComponent<RectTransform>(j, "content", ctx, "rect transform"));
    if (Has(j, "viewport"))
        s.SetViewport(ReadComponent<RectTransform>(j, "viewport", ctx, "rect transform"));
    s.SetHorizontal(engine::json::ReadBool(j, "horizontal", s.Horizontal(), &ctx));
    s.SetVertical(engine::json::ReadBool(j, "vertical", s.Vertical(), &ctx));
    s.SetMovementType(ReadEnum<M>(
        j, "movementType", s.GetMovementType(),
        {{"Unrestricted", M::Unrestricted}, {"Elastic", M::Elastic}, {"Clamped", M::Clamped}},
        ctx));
    s.SetElasticity(engine::json::ReadFloat(j, "elasticity", s.Elasticity(), &ctx));
    s.SetInertia(engine::json::ReadBool(j, "inertia", s.Inertia(), &ctx));
    s.SetDecelerationRate(
        engine::json::ReadFloat(j, "decelerationRate", s.DecelerationRate(), &ctx));
    s.SetScrollSensitivity(
        engine::json::ReadFloat(j, "scrollSensitivity", s.ScrollSensitivity(), &ctx));
}

// Adds one entry for each event type named in the list, after any entries the trigger already has.
// Loading twice therefore adds them twice, and so does a name that is repeated. The entries carry
// only the event type; a template has no field here for listeners.
void LoadEventTrigger(EventTrigger& t, const json& j, LoadContext& ctx) {
    if (!Has(j, "triggers"))
        return;
    const json& list = j.at("triggers");
    if (!list.is_array()) {
        ctx.Warn("field \"triggers\" should be a list of event type names");
        return;
    }
    for (const json& e : list) {
        EventTriggerType type;
        // The string test comes first because get<std::string> throws on other JSON types. The
        // type variable has no value until parsing succeeds, so it is used only inside this
        // branch.
        if (e.is_string() && ParseEventTriggerType(e.get<std::string>(), type)) {
            EventTrigger::Entry entry;
            entry.eventID = type;
            t.Triggers().push_back(std::move(entry));
        } else {
            // An element that is not a string is shown as its JSON text, so a stray 5 is reported
            // as "5". The remaining elements are still read.
            const std::string name = e.is_string() ? e.get<std::string>() : e.dump();
            ctx.Warn(fmt::format("field \"triggers\": \"{}\" is not an event type; skipped", name));
        }
    }
}

void LoadOutline(Outline& o, const json& j, LoadContext& ctx) {
    o.SetEffectColor(ReadColor(j, "effectColor", o.EffectColor(), ctx));
    o.SetEffectDistance(engine::json::ReadVec2(j, "effectDistance", o.EffectDistance(), &ctx));
    o.SetUseGraphicAlpha(engine::json::ReadBool(j, "useGraphicAlpha", o.UseGraphicAlpha(), &ctx));
}

// Reads a list of [x, y] pairs into the caller's buffer. Use the buffer only when this returns
// true: a bad third point leaves the first two in it, and a value that is not a list leaves the
// previous contents. An empty list succeeds with no points.
bool ReadPath(const json& list, std::vector<glm::vec2>& out) {
    if (!list.is_array())
        return false;
    out.clear();
    for (const json& p : list) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return false;
        out.emplace_back(p[0].get<float>(), p[1].get<float>());
    }
    return true;
}

void LoadPolygonCollider2D(PolygonCollider2D& c, const json& j, LoadContext& ctx) {
    c.SetOffset(engine::json::ReadVec2(j, "offset", c.Offset(), &ctx));
    // One buffer serves "points" and every entry of "paths"; ReadPath clears it before filling it,
    // so points do not carry over from one path to the next.
    std::vector<glm::vec2> path;
    if (Has(j, "points")) {
        if (ReadPath(j.at("points"), path))
            c.SetPoints(path);
        else
            ctx.Warn("field \"points\" should be a list of [x, y]; the polygon stays empty");
    }
    // Applied after "points", so when a template gives both, the path count and the paths set here
    // come last.
    if (Has(j, "paths")) {
        const json& paths = j.at("paths");
        if (!paths.is_array()) {
            ctx.Warn("field \"paths\" should be a list of point lists");
            return;
        }
        // The count is set before any path, so that each index below exists. A bad path is
        // reported but keeps its index: if the second of three is malformed, paths 0 and 2 are set
        // and path 1 stays as SetPathCount left it.
        c.SetPathCount(paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (ReadPath(paths[i], path))
                c.SetPath(i, path);
            else
                ctx.Warn(fmt::format("field \"paths\": path {} is not a list of [x, y]", i));
        }
    }
}

}  // namespace

// The strings are the names templates use for these components, so changing one breaks the
// templates that mention it. A new kind needs a loader above and a line here.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform", LoadRectTransform);
    registry.Register<Canvas>("Canvas", LoadCanvas);
    registry.Register<CanvasScaler>("CanvasScaler", LoadCanvasScaler);
    registry.Register<CanvasGroup>("CanvasGroup", LoadCanvasGroup);
    registry.Register<Image>("Image", LoadImage);
    registry.Register<RawImage>("RawImage", LoadRawImage);
    registry.Register<Text>("Text", LoadText);
    registry.Register<Button>("Button", LoadButton);
    registry.Register<Toggle>("Toggle", LoadToggle);
    registry.Register<ScrollRect>("ScrollRect", LoadScrollRect);
    registry.Register<EventTrigger>("EventTrigger", LoadEventTrigger);
    registry.Register<Outline>("Outline", LoadOutline);
    // Registered without a loader, since no template fields are read for it.
    registry.Register<RectMask2D>("RectMask2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D", LoadPolygonCollider2D);
}

}  // namespace engine
