#pragma once

#include "engine/object/Component.h"

namespace island {

// One cell of the ground grid under the island; it holds nothing yet.
class GroundGrid : public engine::Component {
  public:
    void Init() {}
};

}  // namespace island
