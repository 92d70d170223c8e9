#pragma once

#include <string>

#include "engine/object/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A text label: its content and how it is set in the rectangle. The renderer
// lays the glyphs out from these fields (font size in canvas units, line
// spacing a multiple of the font's line height); this class draws no glyphs
// itself, so its own mesh is empty.
class Text : public Graphic {
  public:
    Text();

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    int FontSize() const { return fontSize; }
    void SetFontSize(int value);
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value);
    // A font family name for the renderer; empty: the default face.
    const std::string& Font() const { return font; }
    void SetFont(std::string value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value);
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value);
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value);
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool RichText() const { return richText; }
    void SetRichText(bool value);

  protected:
    void OnPopulateMesh(UiMesh&, const Rect&) override {}

  private:
    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.f;
    bool richText = true;
};

// Draws the graphic's mesh four more times behind it, shifted by
// `effectDistance` diagonally, in `effectColor`: an outline.
class Outline : public BaseMeshEffect {
  public:
    Color EffectColor() const { return effectColor; }
    void SetEffectColor(Color value);
    glm::vec2 EffectDistance() const { return effectDistance; }
    void SetEffectDistance(glm::vec2 value);
    bool UseGraphicAlpha() const { return useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(UiMesh& mesh) const override;

  private:
    Color effectColor{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 effectDistance{1.f, -1.f};
    bool useGraphicAlpha = true;  // multiply the effect's alpha by each vertex's
};

}  // namespace engine
