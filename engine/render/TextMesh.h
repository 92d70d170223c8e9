#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/object/Color.h"
#include "engine/object/Component.h"
#include "engine/object/TextAnchor.h"
#include "engine/render/RenderListed.h"

namespace engine {

// How the lines of a block line up with each other.
enum class TextAlignment { Left, Center, Right };

// A label in the world (the "+45" pop-ups): the renderer lays the text out
// with its font on the object's XY plane, reading along +X with lines going
// down -Y, facing -Z like Mesh::Quad, scaled by the object's transform.
class TextMesh : public Component {
  public:
    static constexpr int kDefaultFontSize = 10;

    std::string text;  // UTF-8; '\n' breaks lines
    Color color = colors::white;
    float characterSize = 1.f;  // scales the whole text
    int fontSize = 0;           // 0: kDefaultFontSize
    float lineSpacing = 1.f;    // multiple of the line height between baselines
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;

    // Height of one line in the object's units: characterSize x fontSize / 10.
    float LineHeight() const;
    // The anchor as a fraction of the block's width (0 left .. 1 right) and
    // height (0 bottom .. 1 top).
    glm::vec2 AnchorPivot() const;

    void OnEnable() override { listed.Join(this); }
    void OnDisable() override { listed.Leave(); }

  private:
    detail::RenderListed<TextMesh> listed;
};

}  // namespace engine
