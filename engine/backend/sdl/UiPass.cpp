/*
 * Turns the UI system's draw list into triangles in a sprite batch: overlay and camera canvases in
 * screen pixels, world canvases in 3D. Both passes walk the list's layers in order and hand each
 * item to DrawItem, which takes the mesh from the graphic or, for a text, from the layouts
 * TextMesh keeps by instance id. Begin advances the frame counter that stamps those layouts, and
 * Sweep drops the ones whose stamp is old. CoversScreen and Sprites find nothing until Begin has
 * seen a UiSystem.
 */
#include "engine/backend/sdl/UiPass.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/GlResourceCache.h"
#include "engine/backend/sdl/SpriteBatch.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::sdl {

namespace {

// Filled by Layout and read by the loop right after it in TextMesh. All UiPass objects share it,
// so texts must be laid out one at a time.
std::vector<PlacedGlyph> glyphs;  // scratch of text layouts

// Reads the anchor's number as a 3x3 grid counted row by row, each axis giving 0, 0.5 or 1: value
// 5 is column 2, row 1, so (1, 0.5). It depends on the order of the enum's values.
glm::vec2 AlignOf(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

// A null layer counts as a screen layer, so DrawScreenLayers draws its items and DrawWorldLayers
// skips them.
bool IsWorldLayer(const Canvas* layer) {
    return layer && layer->EffectiveRenderMode() == Canvas::RenderMode::WorldSpace;
}

}  // namespace

void UiPass::Begin() {
    ++frame;
    hasList = UiSystem::Current() != nullptr;
}

// The reference points into `texts`. Later insertions leave it valid, as the map is node based,
// but it dies when Sweep erases the entry.
const UiMesh& UiPass::TextMesh(Text& text, FontAtlas& font) {
    const RectTransform* rt = text.rectTransform();
    const Rect rect = rt ? rt->GetRect() : Rect{};
    CachedText& cached = texts[text.InstanceId()];
    // Stamped before the early return, so a layout that is merely reused also counts as drawn and
    // survives Sweep.
    cached.lastFrame = frame;
    // A new entry has an empty mesh and so can't pass for a finished layout. A text that yields no
    // quads is laid out again on each call for the same reason.
    if (cached.version == text.Version() && cached.rect == rect && !cached.mesh.Empty())
        return cached.mesh;
    cached.version = text.Version();
    cached.rect = rect;
    cached.mesh.Clear();

    TextStyle style;
    style.size = static_cast<float>(std::max(1, text.FontSize()));
    style.align = AlignOf(text.Alignment());
    style.wrap = text.HorizontalOverflow() == HorizontalWrapMode::Wrap;
    style.lineSpacing = text.LineSpacing();
    TextLayout::Layout(font, text.GetText(), {rect.width, rect.height}, style, glyphs);
    const bool truncate = text.VerticalOverflow() == VerticalWrapMode::Truncate;
    // Height of one line, scaled from the baked size to the text's. At half the baked size, an
    // ascent of 40 and a descent of -10 give 25.
    const float lineBottom = (font.Ascent() - font.Descent()) * style.size / FontAtlas::bakeSize;
    const Color color = text.GetColor();
    for (const PlacedGlyph& g : glyphs) {
        // Layout space runs down from the rectangle's top; the graphic's own
        // space runs up from its lower-left corner.
        const float baseline = g.position.y - g.glyph->offset.y * g.scale;
        if (truncate && (baseline - font.Ascent() * g.scale < -0.5f ||
                         baseline - font.Ascent() * g.scale + lineBottom > rect.height + 0.5f))
            continue;
        const float x0 = rect.x + g.position.x, x1 = x0 + g.glyph->size.x * g.scale;
        const float y1 = rect.YMax() - g.position.y, y0 = y1 - g.glyph->size.y * g.scale;
        const glm::vec2 uv0 = g.glyph->uv0, uv1 = g.glyph->uv1;
        // The lower edge takes uv1.y, so the vertical flip is already in the mesh and DrawItem
        // must not flip texts again.
        const UiVertex corners[4] = {{{x0, y0}, {uv0.x, uv1.y}, color},
                                     {{x0, y1}, {uv0.x, uv0.y}, color},
                                     {{x1, y1}, {uv1.x, uv0.y}, color},
                                     {{x1, y0}, {uv1.x, uv1.y}, color}};
        cached.mesh.AddQuad(corners);
    }
    // Runs once per layout, on the mesh just rebuilt; running it on a reused mesh would add the
    // effects' quads a second time.
    text.ApplyMeshEffects(cached.mesh);
    return cached.mesh;
}

// Needs an open pass on the batch. `screen` must match that pass's matrix: true flattens points to
// pixels, false keeps them in world space.
void UiPass::DrawItem(const UiDrawItem& item, SpriteBatch& batch, FontAtlas& font,
                      GlResourceCache& cache, bool screen) {
    Graphic* graphic = item.graphic;
    const UiMesh* mesh = nullptr;
    bool glyph = false;
    // The atlas stores rows top first; UI texture points run up.
    bool flipV = true;
    if (auto* text = dynamic_cast<Text*>(graphic)) {
        if (text->GetText().empty())
            return;
        mesh = &TextMesh(*text, font);
        batch.SetTexture(font.Texture(), SpriteBatch::Mode::Glyph);
        glyph = true;
        flipV = false;
    } else {
        mesh = &graphic->Mesh();
        SpritePtr sprite;
        if (auto* image = dynamic_cast<Image*>(graphic))
            sprite = image->ActiveSprite();
        else if (auto* raw = dynamic_cast<RawImage*>(graphic))
            sprite = raw->Texture();
        // With no sprite the white texture leaves the vertex colour as it is, so plain graphics go
        // through the same path as pictures.
        batch.SetTexture(sprite ? cache.Texture(sprite) : cache.WhiteTexture());
    }
    if (mesh->Empty())
        return;
    (void)glyph;
    if (screen && item.clipped) {
        batch.SetScissor(glm::ivec4(static_cast<int>(std::floor(item.clipRect.x)),
                                    static_cast<int>(std::floor(item.clipRect.y)),
                                    static_cast<int>(std::ceil(item.clipRect.width)),
                                    static_cast<int>(std::ceil(item.clipRect.height))));
    } else {
        // Drops the scissor an earlier clipped item may have left. World items always come here,
        // as the clip rectangle is used in screen pixels only.
        batch.ClearScissor();
    }

    const Color tint = graphic->Tint() * Color(1.f, 1.f, 1.f, item.alpha);
    // Points of a camera canvas go to the screen through its camera; those of
    // an overlay canvas already are screen pixels; world canvases stay 3D.
    const ICanvasCamera* camera = screen && item.layer ? item.layer->EventCamera() : nullptr;
    // Vertices are projected once, up front, because triangles share them: a quad has four points
    // but six indices. Entries keep the mesh's numbering.
    projected.resize(mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const glm::vec3 world =
            glm::vec3(item.localToWorld * glm::vec4(mesh->vertices[i].position, 0.f, 1.f));
        projected[i] = camera ? glm::vec3(glm::vec2(camera->WorldToScreenPoint(world)), 0.f)
                              : (screen ? glm::vec3(world.x, world.y, 0.f) : world);
    }
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        glm::vec3 p[3];
        glm::vec2 uv[3];
        Color c[3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = mesh->indices[t + static_cast<std::size_t>(k)];
            if (i >= mesh->vertices.size())
                return;  // a broken mesh draws nothing more
            const UiVertex& v = mesh->vertices[i];
            p[k] = projected[i];
            uv[k] = flipV ? glm::vec2(v.uv.x, 1.f - v.uv.y) : v.uv;
            c[k] = v.color * tint;
        }
        batch.Triangle(p, uv, c);
    }
}

void UiPass::DrawScreenLayers(SpriteBatch& batch, FontAtlas& font, GlResourceCache& cache,
                              int width, int height) {
    // Begins before looking for a UiSystem, so the caller has an open pass to end even when there
    // is no UI. The matrix puts (0, 0) at the lower left corner and (width, height) at the upper
    // right.
    batch.Begin(glm::ortho(0.f, static_cast<float>(width), 0.f, static_cast<float>(height)));
    UiSystem* system = UiSystem::Current();
    if (!system)
        return;
    const UiDrawList& list = system->BuildDrawList();
    for (std::size_t layer = 0; layer < list.layers.size(); ++layer) {
        if (IsWorldLayer(list.layers[layer]))
            continue;
        for (std::size_t i = list.layerFirst[layer]; i < list.LayerEnd(layer); ++i)
            DrawItem(list.items[i], batch, font, cache, true);
    }
    // The pass stays open, so the last item's scissor must not reach what the caller adds to it.
    batch.ClearScissor();
}

void UiPass::DrawWorldLayers(SpriteBatch& batch, FontAtlas& font, GlResourceCache& cache,
                             const glm::mat4& viewProjection) {
    UiSystem* system = UiSystem::Current();
    if (!system)
        return;
    const UiDrawList& list = system->BuildDrawList();
    // Looks for a world canvas first, so a frame without one begins no pass at all. Unlike the
    // screen layers, this method ends the pass it opens.
    bool any = false;
    for (const Canvas* layer : list.layers)
        any |= IsWorldLayer(layer);
    if (!any)
        return;
    batch.Begin(viewProjection);
    for (std::size_t layer = 0; layer < list.layers.size(); ++layer) {
        if (!IsWorldLayer(list.layers[layer]))
            continue;
        for (std::size_t i = list.layerFirst[layer]; i < list.LayerEnd(layer); ++i)
            DrawItem(list.items[i], batch, font, cache, false);
    }
    batch.End();
}

// Errs towards false: a wrong true would hide things that should show, while a wrong false only
// costs drawing them. Each item must cover the screen alone; two halves side by side don't count.
bool UiPass::CoversScreen(int width, int height) const {
    UiSystem* system = hasList ? UiSystem::Current() : nullptr;
    if (!system)
        return false;
    const UiDrawList& list = system->BuildDrawList();
    for (std::size_t layer = 0; layer < list.layers.size(); ++layer) {
        const Canvas* canvas = list.layers[layer];
        if (!canvas || canvas->EffectiveRenderMode() != Canvas::RenderMode::ScreenSpaceOverlay)
            continue;
        for (std::size_t i = list.layerFirst[layer]; i < list.LayerEnd(layer); ++i) {
            const UiDrawItem& item = list.items[i];
            // A plain colour rectangle: an image with no picture (which may
            // be see-through), whole, with no effect adding to its quad.
            const auto* image = dynamic_cast<const Image*>(item.graphic);
            if (!image || image->ActiveSprite() || image->GetType() != Image::Type::Simple ||
                item.clipped)
                continue;
            const UiMesh& mesh = item.graphic->Mesh();
            if (mesh.vertices.size() != 4 || mesh.indices.size() != 6)
                continue;
            // Upright on the screen: no turn nor slant.
            const glm::mat4& m = item.localToWorld;
            // These are the terms that mix x into y and y into x. A quarter turn is refused too,
            // though its result would be upright; a mirrored quad passes, since lo and hi sort its
            // corners.
            if (m[0][1] != 0.f || m[1][0] != 0.f)
                continue;
            const float alpha = image->Tint().a * item.alpha;
            glm::vec2 lo(1e30f), hi(-1e30f);
            bool opaque = alpha >= 1.f;
            for (const UiVertex& v : mesh.vertices) {
                // Every corner must be opaque after tint and group alpha, since one faint corner
                // would let the world show through the blend.
                opaque &= v.color.a * alpha >= 1.f;
                const glm::vec2 p(m * glm::vec4(v.position, 0.f, 1.f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // On an 800 x 600 screen, a quad from (-5, 0) to (800, 600) qualifies; one ending at x
            // = 799.5 does not.
            if (opaque && lo.x <= 0.f && lo.y <= 0.f && hi.x >= static_cast<float>(width) &&
                hi.y >= static_cast<float>(height))
                return true;
        }
    }
    return false;
}

// A sprite used by several graphics appears once for each. Texts and images without a sprite add
// nothing.
void UiPass::Sprites(std::vector<SpritePtr>& out) const {
    out.clear();
    UiSystem* system = hasList ? UiSystem::Current() : nullptr;
    if (!system)
        return;
    for (const UiDrawItem& item : system->BuildDrawList().items) {
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            if (image->ActiveSprite())
                out.push_back(image->ActiveSprite());
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            if (raw->Texture())
                out.push_back(raw->Texture());
        }
    }
}

void UiPass::Sweep() {
    for (auto it = texts.begin(); it != texts.end();) {
        // An entry last drawn in frame 100 stays through frame 220 and goes in 221. The unsigned
        // difference can't wrap, because stamps are copied from `frame`, which only grows.
        if (frame - it->second.lastFrame > 120)
            it = texts.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::sdl
