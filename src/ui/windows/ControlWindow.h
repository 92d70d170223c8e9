#pragma once

#include "ui/BaseWindowWrapper.h"

namespace island {

// The game's touch surface: a main window under the HUD holding the
// full-screen "Input" (the InputProxy) and the fishing drag marker "GoDrag".
// The game manager opens it at start; it is never closed.
class ControlWindow : public BaseWindowWrapper<ControlWindow> {
  public:
    void InitCtrl() override;
};

}  // namespace island
