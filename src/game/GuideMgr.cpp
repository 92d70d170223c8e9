/*
 * Builds and looks up the tutorial steps; Init must run once, as a second call would append
 * duplicates.
 */
#include "game/GuideMgr.h"

namespace island {

void GuideMgr::Init() {
    for (const auto& [id, name] : EnumHelper<GuideId>::Iterator())
        guideList.push_back(std::make_unique<GuideData>(id));
}

GuideData* GuideMgr::GetGuideData(GuideId id) const {
    for (const auto& g : guideList) {
        if (g->Id == id)
            return g.get();
    }
    return nullptr;
}

}  // namespace island
