#pragma once

#include <string>

#include "core/TypeName.h"
#include "engine/object/Ref.h"
#include "ui/BaseWindow.h"
#include "ui/WindowMgr.h"

namespace island {

// The base of every concrete window X (class X : public BaseWindowWrapper<X>):
// a typed accessor to its one instance and its name.
template <class T>
class BaseWindowWrapper : public BaseWindow {
  public:
    // The window, loaded and created (closed) on first use; never opened here.
    // Null when its template is missing or carries another window class.
    static T* Instance() {
        if (!instance_)
            instance_ = dynamic_cast<T*>(WindowMgr::Instance().GetWindow(TypeNameOf<T>()));
        return instance_.Get();
    }

    std::string WindowName() const override { return TypeNameOf<T>(); }

  private:
    static inline engine::Ref<T> instance_;
};

}  // namespace island
