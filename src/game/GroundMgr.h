#pragma once

#include <vector>

#include "core/SingletonMonoBehavior.h"

namespace island {

class GroundGrid;

// The registry of the ground grid's cells: one per child of its object.
class GroundMgr : public SingletonMonoBehavior<GroundMgr> {
  public:
    std::vector<GroundGrid*> gridList;  // child order

    // Gets (or adds) the GroundGrid of every child, in order.
    void Init();
};

}  // namespace island
