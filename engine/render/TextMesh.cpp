/*
 * Works out a label's line height and where its anchor sits within the text block.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

namespace engine {

float TextMesh::LineHeight() const {
    const int size = fontSize > 0 ? fontSize : kDefaultFontSize;
    const float h = characterSize * static_cast<float>(size) / kDefaultFontSize;
    return std::isfinite(h) ? h : 0.f;
}

glm::vec2 TextMesh::AnchorPivot() const {
    const int i = static_cast<int>(anchor);
    if (i < 0 || i > static_cast<int>(TextAnchor::LowerRight))
        return {0.f, 1.f};
    // Index 5 is column 2, row 1, which gives (1, 0.5).
    return {0.5f * static_cast<float>(i % 3), 1.f - 0.5f * static_cast<float>(i / 3)};
}

}  // namespace engine
