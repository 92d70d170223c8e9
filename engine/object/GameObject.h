#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"

namespace engine {

class Scene;

// A named node of the scene: one Transform and an ordered list of components
// it owns. The Scene owns every GameObject; nothing but the end-of-frame
// destroy pass frees one.
class GameObject final : public Object {
  public:
    // Creates an object in the current engine's scene, under `parent` (a root
    // when null). It is active, and its components wake as they are added.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with that name, or with that slash path from a root.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    // Copies into the name's own storage: renaming to a name no longer than
    // the last one (a pooled object taken again) never touches the heap.
    void SetName(std::string_view value) { name.assign(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    Transform& transform() const { return *transformPtr; }
    Scene& GetScene() const { return *scene; }
    // Templates are kept out of the scene's lifecycle: never awake, never found.
    bool IsAsset() const { return asset; }
    bool IsBeingDestroyed() const { return destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    // Replaces the transform by a subclass (a UI rect, say) keeping pose and links.
    template <class T>
    T* ReplaceTransform();
    Transform* ReplaceTransform(std::unique_ptr<Transform> t);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    std::size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(std::size_t i) const { return components[i].get(); }

    // Takes ownership of a component made elsewhere (template loading, cloning).
    Component* AdoptComponent(std::unique_ptr<Component> component, bool ticks);

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name, bool asset);
    void AttachTransform(std::unique_ptr<Transform> t);

    Scene* scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool asset = false;
    bool suspended = false;  // a tree being built: lifecycle waits until it is complete
    bool persistent = false;
    bool destroying = false;
    bool freeing = false;  // in the batch the scene is freeing right now
    std::unique_ptr<Transform> transformPtr;
    std::vector<std::unique_ptr<Component>> components;
};

namespace detail {
template <class T>
constexpr bool OverridesUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static_assert(!std::is_base_of_v<Transform, T>, "use ReplaceTransform");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AdoptComponent(std::move(c), detail::OverridesUpdate<T>()));
}

template <class T>
T* GameObject::ReplaceTransform() {
    if (auto* existing = dynamic_cast<T*>(transformPtr.get()))
        return existing;
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    if constexpr (std::is_base_of_v<Transform, T>) {
        return dynamic_cast<T*>(transformPtr.get());
    } else {
        for (const auto& c : components) {
            if (c->IsBeingDestroyed())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components) {
        if (c->IsBeingDestroyed())
            continue;
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (std::size_t i = 0; i < transformPtr->ChildCount(); ++i) {
        if (auto* t =
                transformPtr->GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy())
        return;
    GetComponents<T>(out);
    for (std::size_t i = 0; i < transformPtr->ChildCount(); ++i) {
        transformPtr->GetChild(i)->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transformPtr.get(); t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
