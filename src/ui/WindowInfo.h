#pragma once

#include <glm/vec3.hpp>

#include "engine/object/Component.h"
#include "ui/WindowType.h"

namespace island {

// A window's settings, on the root of its template beside the window
// component: its layer, its animations, its mask and close area, its group
// and whether it is a main window. The template sets them; these are the
// values of a template that sets nothing.
class WindowInfo : public engine::Component {
  public:
    WindowType windowType = WindowType::Normal;       // the canvas it is placed on
    OpenAnimType animType = OpenAnimType::None;       // played when it opens
    OpenAnimType closeAnimType = OpenAnimType::None;  // played when it closes
    float animTime = 0.3f;                            // seconds of each animation, on real time
    bool closeOnEmpty = false;  // a tap on the window outside its content closes it
    bool mask = false;          // a dimming mask lies beneath it while it is open
    glm::vec3 defaultPos{0.f};  // local position off screen, for Position animations
    glm::vec3 openPos{0.f};     // local position of the open window
    int group = 0;              // for CloseGroupWindow; negative: not a pop-up
    bool IsMainWindow = false;  // never hidden or re-shown by the stacking rule
};

}  // namespace island
