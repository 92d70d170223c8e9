/*
 * Creates game objects, works out whether they are active and attaches their transform and
 * components. Activity is not stored but found by walking up the parents, and the scene is
 * refreshed when a switch alters the result. Replacing a transform keeps the object's place in the
 * hierarchy.
 */
#include "engine/object/GameObject.h"

#include <algorithm>

#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, bool asset)
    : scene(&scene), name(std::move(name)), asset(asset) {}

GameObject::~GameObject() {
    // Components go in reverse order of addition, then the transform.
    while (!components.empty())
        components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().GetScene().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    return Engine::Current().GetScene().Find(nameOrPath);
}

// One inactive, suspended or asset object on the way up is enough for false.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this;;) {
        if (!o->activeSelf || o->suspended || o->asset)
            return false;
        const Transform* p = o->transformPtr->Parent();
        if (!p)
            return true;
        o = &p->gameObject();
    }
}

void GameObject::SetLayer(int value) {
    if (value == layer)
        return;
    const int old = layer;
    layer = value;
    // Colliders on it now count for the new layer's queries.
    if (transformPtr)
        transformPtr->NoteLayerChange(old, value);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    // Compared before and after: under an inactive parent both are false, so only the flag
    // changes.
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    if (!asset && was != ActiveInHierarchy())
        scene->Refresh(*this);
}

void GameObject::AttachTransform(std::unique_ptr<Transform> t) {
    t->owner = this;
    if (Transform* old = transformPtr.get()) {
        t->localPosition = old->localPosition;
        t->localRotation = old->LocalRot();
        t->localScale = old->localScale;
        t->parent = old->parent;
        t->watchedLayers = old->watchedLayers;
        ++Transform::hierarchyStamp;
        t->children = std::move(old->children);
        // The children still point to the old transform, which is freed below, so they are
        // redirected first.
        for (Transform* c : t->children)
            c->parent = t.get();
        auto& siblings = old->SiblingList();
        // Takes over the old entry in place, which keeps the sibling order.
        std::replace(siblings.begin(), siblings.end(), old, t.get());
    }
    transformPtr = std::move(t);
    // Every component reaches its transform without a detour through here.
    transformPtr->ownTransform = transformPtr.get();
    for (const auto& c : components)
        c->ownTransform = transformPtr.get();
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* raw = t.get();
    AttachTransform(std::move(t));
    return raw;
}

Component* GameObject::AdoptComponent(std::unique_ptr<Component> component, bool ticks) {
    Component* c = component.get();
    // Set before the scene is told, since Awake may already use the object and its transform.
    // Components of an asset are not registered.
    c->owner = this;
    c->ownTransform = transformPtr.get();
    c->ticks = ticks;
    components.push_back(std::move(component));
    if (!asset) {
        scene->Register(c, ticks);
        if (ActiveInHierarchy())
            scene->Refresh(*this);
    }
    return c;
}

}  // namespace engine
