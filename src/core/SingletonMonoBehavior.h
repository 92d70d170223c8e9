#pragma once

#include "core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace island {

// A scene component with one instance: the one the scene already holds, or,
// at first access, a new one on a new object named after the type. A second
// one destroys itself (and its object) when it wakes.
template <class T>
class SingletonMonoBehavior : public engine::Component {
  public:
    static T* Instance() {
        if (!_Instance || _Instance->IsBeingDestroyed()) {
            engine::Scene& scene = engine::Engine::Current().GetScene();
            T* found = scene.FindObjectOfType<T>();
            if (!found)
                found = engine::GameObject::Create(TypeNameOf<T>())->template AddComponent<T>();
            _Instance = found;
        }
        return _Instance.Get();
    }
    static bool HasInstance() { return _Instance && !_Instance->IsBeingDestroyed(); }

    // The creation hook: subclasses call it first, and stop when IsDuplicate().
    void Awake() override {
        if (Instance() != this) {
            duplicate = true;
            engine::Log::Warning("has instance destory " + TypeNameOf<T>());
            gameObject().GetScene().Destroy(&gameObject());
        }
    }

  protected:
    bool IsDuplicate() const { return duplicate; }

  private:
    static inline engine::Ref<T> _Instance;
    bool duplicate = false;
};

}  // namespace island
