#pragma once

namespace island {

// A scene object the player can tap: the touch surface calls OnClick on the
// object its ray from the press point hits (markers, floats).
class IClickObj {
  public:
    virtual ~IClickObj() = default;
    virtual void OnClick() = 0;
};

}  // namespace island
