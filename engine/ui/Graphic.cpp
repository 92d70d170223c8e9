/*
 * Builds and caches the mesh of a drawn UI element and decides whether a pointer hit on it counts.
 * Setters only mark state and raise a version number; the mesh is rebuilt when Mesh() is next
 * called, first populated and then passed through the object's mesh effects. Raycast climbs from
 * the object towards the root, asks the groups and filters of each object on the way, and ends at
 * the first refusal.
 */
#include "engine/ui/Graphic.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The mesh, its rectangle and the version keep their defaults, so a copy starts dirty and builds
// its own mesh on first use.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), tint(other.tint), raycastTarget(other.raycastTarget) {}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return *object.ReplaceTransform<RectTransform>();
}

void Graphic::Awake() {
    EnsureRectTransform(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

// A disabled canvas does not end the search; the walk goes on to the next one above it.
Canvas* Graphic::canvas() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->Enabled())
            return c;
    }
    return nullptr;
}

void Graphic::SetColor(Color value) {
    if (value == color)
        return;
    color = value;
    SetVerticesDirty();
}

// The tint is not written into the default quad's vertices, so the mesh stays valid and only the
// version tells renderers to refresh.
void Graphic::SetTint(Color value) {
    if (value == tint)
        return;
    tint = value;
    ++version;
}

void Graphic::SetVerticesDirty() {
    meshDirty = true;
    ++version;
}

void Graphic::SetLayoutDirty() {
    ++version;
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
}

const UiMesh& Graphic::Mesh() {
    const RectTransform* rt = rectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect{};
    // Comparing the rectangle on each call catches a resize that nobody reported through
    // SetVerticesDirty.
    if (meshDirty || rect != meshRect) {
        mesh.Clear();
        OnPopulateMesh(mesh, rect);
        ApplyMeshEffects(mesh);
        // SetVerticesDirty has already raised the version for a dirty mesh, so only a changed
        // rectangle still needs it. The version can therefore rise inside this call: read before
        // Mesh(), it may be out of date afterwards.
        if (rect != meshRect)
            ++version;
        meshRect = rect;
        meshDirty = false;
    }
    return mesh;
}

void Graphic::OnPopulateMesh(UiMesh& out, const Rect& r) {
    out.AddQuad({{{r.x, r.y}, {0.f, 0.f}, color},
                 {{r.x, r.YMax()}, {0.f, 1.f}, color},
                 {{r.XMax(), r.YMax()}, {1.f, 1.f}, color},
                 {{r.XMax(), r.y}, {1.f, 0.f}, color}});
}

// Effects run in component order, each on the result of those before it, so reordering components
// can change the look.
void Graphic::ApplyMeshEffects(UiMesh& out) const {
    const GameObject& o = gameObject();
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        const auto* effect = dynamic_cast<const BaseMeshEffect*>(o.ComponentAt(i));
        if (effect && effect->Enabled() && !effect->IsBeingDestroyed())
            effect->ModifyMesh(out);
    }
}

namespace {

bool Live(const Component& c) {
    return c.Enabled() && !c.IsBeingDestroyed();
}

// One object's say in a hit test: false when it rejects the point. Sets
// `stop` above a canvas that sorts on its own and `ignoreGroupsAbove` when a
// group here ignores its parents.
bool ObjectAllows(const GameObject& o, glm::vec2 sp, const ICanvasCamera* cam, bool ignoreGroups,
                  bool& stop, bool& ignoreGroupsAbove) {
    // A RectTransform already holds its canvas, groups and filters sorted by kind, which spares
    // the casts over all components. The loop further down applies the same checks to plain
    // transforms, so a new rule must go into both.
    if (const auto* rt = dynamic_cast<const RectTransform*>(&o.transform())) {
        const UiParts& parts = rt->Parts();
        // Setting `stop` does not cut this object short: its own groups and filters are still
        // asked, and the caller leaves the climb afterwards.
        if (parts.canvas && Live(*parts.canvas) && parts.canvas->OverrideSorting())
            stop = true;
        for (const CanvasGroup* g : parts.groups) {
            if (!Live(*g) || ignoreGroups)
                continue;
            if (!g->BlocksRaycasts())
                return false;
            // Affects only the objects above. Other groups on this same object are still asked,
            // because `ignoreGroups` itself is not changed here.
            ignoreGroupsAbove = ignoreGroupsAbove || g->IgnoreParentGroups();
        }
        for (const auto& [component, filter] : parts.filters) {
            if (Live(*component) && !filter->IsRaycastLocationValid(sp, cam))
                return false;
        }
        return true;
    }
    for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (!Live(*c))
            continue;
        if (const auto* canvas = dynamic_cast<const Canvas*>(c)) {
            stop = stop || canvas->OverrideSorting();
        } else if (const auto* g = dynamic_cast<const CanvasGroup*>(c)) {
            if (ignoreGroups)
                continue;
            if (!g->BlocksRaycasts())
                return false;
            ignoreGroupsAbove = ignoreGroupsAbove || g->IgnoreParentGroups();
        } else if (auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c)) {
            if (!filter->IsRaycastLocationValid(sp, cam))
                return false;
        }
    }
    return true;
}

}  // namespace

bool Graphic::Raycast(glm::vec2 screenPoint, const ICanvasCamera* eventCamera) const {
    bool ignoreGroups = false;
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        bool stop = false;
        bool ignoreAbove = false;
        if (!ObjectAllows(t->gameObject(), screenPoint, eventCamera, ignoreGroups, stop,
                          ignoreAbove))
            return false;
        // Once set, this holds for the rest of the climb. If a group on the parent ignores its
        // parents, a non-blocking group on the grandparent no longer rejects the hit, but a
        // raycast filter there still can.
        ignoreGroups = ignoreGroups || ignoreAbove;
        if (stop)
            break;
    }
    return true;
}

// Runs when an effect is switched on or off, so the next Mesh() call rebuilds with or without it.
// An object with no graphic is left alone.
void BaseMeshEffect::MarkGraphicDirty() const {
    if (auto* g = gameObject().GetComponent<Graphic>())
        g->SetVerticesDirty();
}

}  // namespace engine
