/*
 * Holds a label's settings and marks the graphic dirty when they change, and builds outlines by
 * multiplying a finished mesh. The Text setters do nothing when the value stays the same, whereas
 * the Outline setters mark the graphic on every call. Outline::ModifyMesh rewrites the mesh it is
 * given in place.
 */
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

Text::Text() {
    SetColor({50.f / 255.f, 50.f / 255.f, 50.f / 255.f, 1.f});
}

void Text::SetText(std::string value) {
    if (value == text)
        return;
    text = std::move(value);
    SetAllDirty();
}

void Text::SetFontSize(int value) {
    // Limited before the comparison, so -5 on a label of size 0 changes nothing.
    value = std::max(value, 0);
    if (value == fontSize)
        return;
    fontSize = value;
    SetAllDirty();
}

void Text::SetFontStyle(FontStyle value) {
    if (value != fontStyle) {
        fontStyle = value;
        SetAllDirty();
    }
}

void Text::SetFont(std::string value) {
    if (value != font) {
        font = std::move(value);
        SetAllDirty();
    }
}

void Text::SetAlignment(TextAnchor value) {
    if (value != alignment) {
        alignment = value;
        // Alignment only shifts the text within its rectangle, so the vertices alone are marked.
        SetVerticesDirty();
    }
}

void Text::SetHorizontalOverflow(HorizontalWrapMode value) {
    if (value != horizontalOverflow) {
        horizontalOverflow = value;
        SetAllDirty();
    }
}

void Text::SetVerticalOverflow(VerticalWrapMode value) {
    if (value != verticalOverflow) {
        verticalOverflow = value;
        SetAllDirty();
    }
}

void Text::SetLineSpacing(float value) {
    if (value != lineSpacing) {
        lineSpacing = value;
        SetAllDirty();
    }
}

void Text::SetRichText(bool value) {
    if (value != richText) {
        richText = value;
        SetAllDirty();
    }
}

void Outline::SetEffectColor(Color value) {
    effectColor = value;
    MarkGraphicDirty();
}

void Outline::SetEffectDistance(glm::vec2 value) {
    effectDistance = value;
    MarkGraphicDirty();
}

void Outline::SetUseGraphicAlpha(bool value) {
    useGraphicAlpha = value;
    MarkGraphicDirty();
}

void Outline::ModifyMesh(UiMesh& mesh) const {
    if (mesh.Empty())
        return;
    // Real copies, because the mesh is cleared and refilled below.
    const std::vector<UiVertex> original = mesh.vertices;
    const std::vector<std::uint32_t> originalIndices = mesh.indices;
    const auto n = static_cast<std::uint32_t>(original.size());
    const glm::vec2 d = effectDistance;
    const glm::vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
    mesh.Clear();
    // The copies first, so the graphic itself is drawn over them.
    for (int copy = 0; copy < 5; ++copy) {
        // Moves the indices on to this copy's vertices: with 4 vertices, index 3 of copy 2 becomes
        // 11. The mesh ends up five times its size.
        const auto base = static_cast<std::uint32_t>(copy) * n;
        for (const UiVertex& v : original) {
            if (copy == 4) {
                mesh.vertices.push_back(v);
                continue;
            }
            Color c = effectColor;
            // The outline fades with the graphic: an effect alpha of 0.5 on a vertex of 0.5 gives
            // 0.25.
            if (useGraphicAlpha)
                c.a *= v.color.a;
            mesh.vertices.push_back({v.position + offsets[copy], v.uv, c});
        }
        for (std::uint32_t i : originalIndices)
            mesh.indices.push_back(base + i);
    }
}

}  // namespace engine
