/*
 * Lists one GroundGrid for each direct child, adding the component only where it is missing;
 * clearing first keeps a repeated Init from duplicating entries.
 */
#include "game/GroundMgr.h"

#include "engine/object/GameObject.h"
#include "game/GroundGrid.h"

namespace island {

void GroundMgr::Init() {
    gridList.clear();
    for (engine::Transform* child : transform().Children()) {
        engine::GameObject& cell = child->gameObject();
        GroundGrid* grid = cell.GetComponent<GroundGrid>();
        if (!grid)
            grid = cell.AddComponent<GroundGrid>();
        grid->Init();
        gridList.push_back(grid);
    }
}

}  // namespace island
