/*
 * Builds up sprite parts from layered Canvas fills: a shaded body, a clipped highlight and a
 * sparkle. Each function paints straight onto the canvas, so call order is stacking order and a
 * Gloss must follow the Piece it lights.
 */
#include "Style.h"

namespace sprites {

void Piece(Canvas& c, const Shape& shape, const Look& look, float y0, float y1) {
    const float ow = look.outlineWidth;
    // The shadow is grown by the outline width to match the outlined silhouette.
    if (look.shadowOffset > 0.f)
        c.Fill(Move(Grow(shape, ow), {0.f, look.shadowOffset}), Paint::Solid(palette::shadow), ow);
    c.Fill(Grow(shape, ow), Paint::Solid(look.outline));
    c.Fill(shape, Paint::Vertical(look.top, look.bottom, y0, y1));
    // Cutting away a copy moved up leaves the bottom strip: with lip 6 and a flat bottom at y =
    // 50, rows 44 to 50.
    if (look.lip > 0.f)
        c.Fill(Subtract(shape, Move(shape, {0.f, -look.lip})),
               Paint::Solid(Darker(look.bottom, 0.22f)), 1.f, 0.7f);
    if (look.rimOpacity > 0.f)
        c.Fill(Subtract(shape, Move(shape, {0.f, look.lip * 0.5f})), Paint::Solid(palette::white),
               1.f, look.rimOpacity);
}

void Gloss(Canvas& c, const Shape& shape, glm::vec2 centre, glm::vec2 radii, float opacity) {
    c.FillClipped(Ellipse(centre, radii), shape,
                  Paint::Vertical(WithAlpha(palette::white, 0.9f), WithAlpha(palette::white, 0.f),
                                  centre.y - radii.y, centre.y + radii.y),
                  1.f, opacity);
}

void Sparkle(Canvas& c, glm::vec2 p, float s, float opacity) {
    c.Fill(Circle(p, s * 0.9f),
           Paint::Radial(WithAlpha(palette::white, 0.55f), WithAlpha(palette::white, 0.f), p,
                         s * 0.9f),
           0.f, opacity);
    c.Fill(Star(p, s, s * 0.18f, 4), Paint::Solid(palette::white), 0.f, opacity);
}

}  // namespace sprites
