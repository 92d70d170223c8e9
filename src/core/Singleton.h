#pragma once

#include "core/StaticState.h"

namespace island {

// Empty base of every plain-object singleton.
class ISingleton {
  public:
    virtual ~ISingleton() = default;
};

// A plain object with one instance, made on first access with T's
// argument-free constructor and kept for the rest of the run.
template <class T>
class Singleton : public ISingleton {
  public:
    static T& Instance() {
        if (!_instance) {
            _instance = new T();
            StaticState::Register([] {
                delete _instance;
                _instance = nullptr;
            });
        }
        return *_instance;
    }
    static bool Exists() { return _instance != nullptr; }

  protected:
    Singleton() = default;

  private:
    static inline T* _instance = nullptr;
};

}  // namespace island
