#pragma once

#include "Canvas.h"

namespace sprites {

// The game's palette: warm sand, teal sea, green foliage, wood and stone,
// with one dark outline colour per family.
namespace palette {
inline const Color outline = Hex(0x4a2c17);
inline const Color sandLight = Hex(0xfbe3a4);
inline const Color sand = Hex(0xeec27a);
inline const Color sandDark = Hex(0xcf9a52);
inline const Color woodLight = Hex(0xd8925a);
inline const Color wood = Hex(0xa8643a);
inline const Color woodDark = Hex(0x6e3c1e);
inline const Color grainLight = Hex(0xffdca0);
inline const Color grain = Hex(0xe8b577);
inline const Color stoneLight = Hex(0xdfe4ea);
inline const Color stone = Hex(0xa9b2bd);
inline const Color stoneDark = Hex(0x6f7884);
inline const Color stoneOutline = Hex(0x3a4048);
inline const Color gemLight = Hex(0xb8f6ff);
inline const Color gem = Hex(0x46c8f5);
inline const Color gemDark = Hex(0x1c7fd4);
inline const Color gemOutline = Hex(0x0f3f7a);
inline const Color leafLight = Hex(0x9be25c);
inline const Color leaf = Hex(0x5cbc3c);
inline const Color leafDark = Hex(0x2f8a2e);
inline const Color leafOutline = Hex(0x1f4f1c);
inline const Color seaLight = Hex(0x5fd9cf);
inline const Color sea = Hex(0x22a8a8);
inline const Color seaDark = Hex(0x147a86);
inline const Color cream = Hex(0xfff6e0);
inline const Color creamDark = Hex(0xf3ddb0);
inline const Color fireLight = Hex(0xfff27a);
inline const Color fire = Hex(0xffa12e);
inline const Color fireDark = Hex(0xe8491d);
inline const Color red = Hex(0xf0533f);
inline const Color redDark = Hex(0xb8281f);
inline const Color redOutline = Hex(0x6b140f);
inline const Color gold = Hex(0xffd54a);
inline const Color goldDark = Hex(0xf29a1f);
inline const Color goldOutline = Hex(0x8a4b0c);
inline const Color white = Hex(0xffffff);
inline const Color shadow = Hex(0x000000, 0.28f);
}  // namespace palette

// A finished piece: soft drop shadow, outline, body gradient from `top` to
// `bottom`, a darker lip along the bottom and a light rim along the top.
struct Look {
    Color top, bottom, outline;
    float outlineWidth = 5.f;
    float shadowOffset = 4.f;
    float lip = 6.f;  // depth of the bottom shade, pixels
    float rimOpacity = 0.45f;
};
void Piece(Canvas& c, const Shape& shape, const Look& look, float y0, float y1);
// A glossy highlight: an ellipse of white clipped to the shape.
void Gloss(Canvas& c, const Shape& shape, glm::vec2 centre, glm::vec2 radii, float opacity);
// A four-pointed sparkle.
void Sparkle(Canvas& c, glm::vec2 centre, float size, float opacity = 1.f);

}  // namespace sprites
