/*
 * Returns a marker to its pool, dropping its object link first.
 */
#include "game/BuildTip.h"

#include "assets/ObjectPool.h"
#include "game/BuildObj.h"

namespace island {

void BuildTip::Clear() {
    build = nullptr;
    ObjectPool::Instance().Recycle(&gameObject(), true);
}

}  // namespace island
