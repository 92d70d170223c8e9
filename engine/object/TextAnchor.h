#pragma once

namespace engine {

// Which point of a block of text sits at its reference point: the origin of
// a world label (TextMesh), the corner or middle of a UI label's rectangle
// (Text). One type for both, so code may use either or both.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

}  // namespace engine
