// The renderer's see-through passes: particles and world labels.

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextMesh.h"

namespace engine::sdl {

namespace {

std::vector<PlacedGlyph> labelGlyphs;  // scratch of label layouts

bool InMask(const Component& c, std::uint32_t mask) {
    const int layer = c.gameObject().Layer();
    return layer >= 0 && layer <= 31 && ((mask >> layer) & 1u);
}

}  // namespace

// Each particle is a soft round spot facing the camera, far ones first.
void Renderer::DrawParticles(RenderWorld& world, std::uint32_t cullingMask) {
    billboards.clear();
    for (const ParticleSystem* system : world.ParticleSystems()) {
        if (!InMask(*system, cullingMask) || system->ParticleCount() == 0)
            continue;
        const glm::mat4 toWorld = system->SimulationToWorld();
        const float scale = glm::length(glm::vec3(toWorld[0]));
        for (const Particle& p : system->Particles()) {
            const glm::vec3 position = glm::vec3(toWorld * glm::vec4(p.position, 1.f));
            const float size = p.size * scale;
            if (!(size > 0.f) || p.color.a <= 0.f)
                continue;
            billboards.push_back(
                {position, size, p.color, glm::dot(position - view.eye, view.forward)});
        }
    }
    if (billboards.empty())
        return;
    std::sort(billboards.begin(), billboards.end(),
              [](const Billboard& a, const Billboard& b) { return a.distance > b.distance; });
    // Their own program works the soft spot out per pixel and samples no
    // picture: the run takes the white one.
    dots.Begin(view.viewProjection);
    dots.SetTexture(cache.WhiteTexture());
    for (const Billboard& b : billboards) {
        if (b.distance <= 0.f)
            continue;  // behind the camera
        const glm::vec3 r = view.right * (b.size * 0.5f), u = view.up * (b.size * 0.5f);
        const glm::vec3 corners[4] = {b.position - r + u, b.position + r + u, b.position + r - u,
                                      b.position - r - u};
        dots.Quad(corners, {0.f, 0.f}, {1.f, 1.f}, b.color);
        ++stats.particles;
    }
    dots.End();
}

// A label is laid out at the font's bake size, then carried onto its
// object's XY plane: one line is LineHeight() object units high, the block
// placed so that its anchor sits at the origin, reading along +X.
void Renderer::DrawTextMeshes(RenderWorld& world, std::uint32_t cullingMask) {
    bool begun = false;
    for (const TextMesh* label : world.TextMeshes()) {
        if (!InMask(*label, cullingMask) || label->text.empty())
            continue;
        TextStyle style;
        style.size = FontAtlas::bakeSize;
        style.lineSpacing = label->lineSpacing;
        const glm::vec2 block = TextLayout::Measure(font, label->text, style, 1e9f);
        style.align = {label->alignment == TextAlignment::Left     ? 0.f
                       : label->alignment == TextAlignment::Center ? 0.5f
                                                                   : 1.f,
                       0.f};
        TextLayout::Layout(font, label->text, block, style, labelGlyphs);
        if (labelGlyphs.empty())
            continue;
        const float unitsPerPixel = label->LineHeight() / std::max(font.LineHeight(), 1e-3f);
        const glm::vec2 pivot = label->AnchorPivot();
        const glm::mat4 model = label->transform().LocalToWorldMatrix();
        auto place = [&](float x, float y) {
            const glm::vec2 local{(x - pivot.x * block.x) * unitsPerPixel,
                                  ((block.y - y) - pivot.y * block.y) * unitsPerPixel};
            return glm::vec3(model * glm::vec4(local, 0.f, 1.f));
        };
        if (!begun) {
            batch.Begin(view.viewProjection);
            begun = true;
        }
        batch.SetTexture(font.Texture(), SpriteBatch::Mode::Glyph);
        for (const PlacedGlyph& g : labelGlyphs) {
            const float x0 = g.position.x, y0 = g.position.y;
            const float x1 = x0 + g.glyph->size.x * g.scale, y1 = y0 + g.glyph->size.y * g.scale;
            const glm::vec3 corners[4] = {place(x0, y0), place(x1, y0), place(x1, y1),
                                          place(x0, y1)};
            batch.Quad(corners, g.glyph->uv0, g.glyph->uv1, label->color);
        }
    }
    if (begun)
        batch.End();
}

}  // namespace engine::sdl
