/*
 * Draws the interface's sprites in code: resources, buttons, panels, icons, pop-up pictures, build
 * objects and the parts of the loading backdrop. UiSprites is the one way in; it returns a table
 * that ties a name and a pixel size to a drawing function here, which expects a canvas of that
 * size. A picture is built back to front, so the order of calls inside a function decides what
 * covers what. Y grows downwards, and a shape is a distance function that is negative inside,
 * which is why a plain lambda can serve as a cutting line. The functions share no changing state,
 * and their scatter comes from a fixed formula, so a sprite comes out the same on repeated runs.
 */
#include "Art.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "Style.h"

namespace sprites {

namespace {

using glm::vec2;
namespace pal = palette;

constexpr float pi = 3.14159265f;

// A small deterministic scatter for speckles.
float Hash(int i) {
    // The result is a fraction from 0 to 1 that depends on nothing but i. Hash(0) is exactly 0,
    // because the sine of 0 is 0, so a scatter that starts at index 0 puts its first item at the
    // low end of the range.
    const float s = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
    // Taking away the floor, not the truncated value, keeps the fraction positive when the sine is
    // negative: -2.3 gives -2.3 + 3 = 0.7.
    return s - std::floor(s);
}

// ---- resources ----------------------------------------------------------

void Wood(Canvas& c) {
    // The near ends of three stacked logs. The lower two are 44 apart with radius 21, which leaves
    // a gap of 2 that their 4.5 outlines fill, and the top one sits midway between them at x 69.
    const vec2 ends[3] = {{69, 50}, {47, 88}, {91, 88}};
    // Normalising first makes the 16 a true length: the logs run back by about (-13.2, -9.1), up
    // and to the left.
    const vec2 back = glm::normalize(vec2(-0.8f, -0.55f)) * 16.f;
    const float r = 21.f;
    for (const vec2& e : ends) {
        Look bark{pal::woodLight, pal::woodDark, pal::outline, 4.5f, 3.f, 5.f, 0.35f};
        Piece(c, Capsule(e, e + back, r), bark, e.y - r, e.y + r);
    }
    // A second loop, so that the cut faces are painted after the three barks. In a single loop the
    // bark of a later log would run over the face of an earlier one.
    for (const vec2& e : ends) {
        c.Fill(Circle(e, r + 4.5f), Paint::Solid(pal::outline));
        c.Fill(Circle(e, r), Paint::Vertical(pal::wood, pal::woodDark, e.y - r, e.y + r));
        // The pale face stops 4.5 short of the rim so that a band of bark stays visible round it.
        // The rings and the crack are fractions of this radius and follow it if r changes.
        const float face = r - 4.5f;
        c.Fill(Circle(e, face),
               Paint::Radial(pal::grainLight, pal::grain, e - vec2(4, 4), face * 1.3f));
        c.Stroke(Circle(e, face * 0.62f), 2.f, Paint::Solid(WithAlpha(pal::wood, 0.55f)));
        c.Stroke(Circle(e, face * 0.28f), 2.f, Paint::Solid(WithAlpha(pal::wood, 0.55f)));
        c.Fill(Capsule(e + vec2(2, -2), e + vec2(face * 0.7f, -face * 0.55f), 1.2f),
               Paint::Solid(WithAlpha(pal::woodDark, 0.6f)));
    }
}

// The facets are flat tints laid over one shaded rock. Neighbouring polygons reuse corners such as
// (44, 66), (70, 54) and (80, 72), so moving one of these means moving it in the others too, or a
// gap or a double tint appears.
void Stone(Canvas& c) {
    const Shape rock = Grow(Polygon({{24, 92},
                                     {20, 66},
                                     {36, 42},
                                     {62, 30},
                                     {90, 36},
                                     {106, 60},
                                     {102, 90},
                                     {72, 102},
                                     {42, 100}}),
                            4.f);
    Piece(c, rock, {pal::stoneLight, pal::stone, pal::stoneOutline, 5.f, 4.f, 7.f, 0.5f}, 28, 104);
    // Some corners lie outside the rock on purpose, such as x 18 here and x 110 in the next facet.
    // The clip trims them to the grown, rounded outline, so the tint reaches right to the edge.
    c.FillClipped(Polygon({{36, 42}, {62, 30}, {70, 54}, {44, 66}, {18, 66}}), rock,
                  Paint::Solid(pal::white), 0.f, 0.35f);
    c.FillClipped(Polygon({{90, 36}, {110, 60}, {106, 94}, {80, 72}}), rock,
                  Paint::Solid(pal::stoneDark), 0.f, 0.35f);
    c.FillClipped(Polygon({{44, 66}, {70, 54}, {80, 72}, {60, 90}}), rock,
                  Paint::Solid(pal::stoneDark), 0.f, 0.12f);
    c.Fill(Capsule({70, 56}, {80, 72}, 1.3f), Paint::Solid(WithAlpha(pal::stoneOutline, 0.45f)));
    // Painted after the rock so that it sits in front. Its centre 100 and half-height 11 give the
    // range 89 to 111 passed to Piece.
    const Shape pebble = Ellipse({100, 100}, {15, 11});
    Piece(c, pebble, {pal::stoneLight, pal::stone, pal::stoneOutline, 4.f, 3.f, 4.f, 0.5f}, 89,
          111);
    Gloss(c, rock, {50, 46}, {16, 9}, 0.5f);
}

// The mound is the top half of a tall ellipse, kept by the cut at y 102, joined to a flat ellipse
// with the same centre and width that gives it a rounded foot. Together they span 102 - 58 = 44 to
// 102 + 12 = 114, the range given to Piece.
void Sand(Canvas& c) {
    const Shape mound =
        Union(Intersect(Ellipse({64, 102}, {54, 58}), [](vec2 p) { return p.y - 102.f; }),
              Ellipse({64, 102}, {54, 12}));
    Piece(c, mound, {pal::sandLight, pal::sandDark, pal::outline, 5.f, 3.f, 7.f, 0.5f}, 44, 114);
    for (int i = 0; i < 26; ++i) {
        // The offsets 40 and 80 keep the three index ranges apart (0 to 25, 40 to 65, 80 to 105),
        // so position and size don't move in step. With more than 40 grains the ranges would
        // overlap.
        const vec2 p{22.f + Hash(i) * 84.f, 56.f + Hash(i + 40) * 50.f};
        const float r = 1.3f + Hash(i + 80) * 1.4f;
        // Every third grain is white, which makes 9 of the 26. The clip is needed because the
        // scatter fills a rectangle, x 22 to 106 and y 56 to 106, whose upper corners lie outside
        // the dome.
        c.FillClipped(Circle(p, r), mound, Paint::Solid(i % 3 == 0 ? pal::white : pal::sandDark),
                      0.f, 0.55f);
    }
    Gloss(c, mound, {50, 58}, {22, 10}, 0.45f);
    // A starfish resting on the pile.
    const Shape star = Grow(Star({84, 70}, 14.f, 6.f, 5, 0.35f), 2.f);
    Piece(c, star, {Hex(0xffb35a), Hex(0xf0713a), Hex(0x8a2f12), 3.f, 2.f, 2.f, 0.4f}, 54, 86);
    for (int i = 0; i < 5; ++i) {
        // The same 0.35 is passed to Star above, so the dots turn with the arms; change both
        // together. The -pi / 2 makes the count start from straight up.
        const float a = 0.35f + static_cast<float>(i) * 2.f * pi / 5.f - pi / 2.f;
        c.Fill(Circle({84.f + std::cos(a) * 7.f, 70.f + std::sin(a) * 7.f}, 1.3f),
               Paint::Solid(WithAlpha(pal::white, 0.8f)));
    }
}

// The cut gem, drawn into a box of `size` with its top-left at `at`.
void Gem(Canvas& c, vec2 at, float size) {
    // The gem is laid out on a 128-unit grid, and k brings it to the wanted size. P adds `at` as
    // well, so it is for positions only; plain lengths are multiplied by k. With size 68 at (14,
    // 12), the lower tip (64, 114) lands at about (48, 72.6).
    const float k = size / 128.f;
    auto P = [&](float x, float y) { return at + vec2(x, y) * k; };
    const vec2 t1 = P(40, 24), t2 = P(88, 24), r = P(116, 52), b = P(64, 114), l = P(12, 52);
    const vec2 g1 = P(36, 52), g2 = P(64, 52), g3 = P(92, 52);
    // The body is grown by 2 units past the facets to round its corners. The plain fill below
    // shows in that thin rim, which the facets don't reach.
    const Shape body = Grow(Polygon({t1, t2, r, b, l}), 2.f * k);
    c.Fill(Move(Grow(body, 5.f * k), {0.f, 4.f * k}), Paint::Solid(pal::shadow), 5.f * k);
    c.Fill(Grow(body, 5.f * k), Paint::Solid(pal::gemOutline));
    c.Fill(body, Paint::Solid(pal::gem));
    // Nine triangles that share the named points, five above the line through g1, g2 and g3 and
    // four below it, so they meet without gaps. They go from light on the left to dark on the
    // right.
    const struct {
        std::vector<vec2> pts;
        Color color;
    } facets[] = {
        {{t1, l, g1}, Lighter(pal::gem, 0.25f)},
        {{t1, g1, g2}, Lighter(pal::gem, 0.45f)},
        {{t1, g2, t2}, pal::gemLight},
        {{t2, g2, g3}, Lighter(pal::gem, 0.35f)},
        {{t2, g3, r}, pal::gem},
        {{l, g1, b}, pal::gem},
        {{g1, g2, b}, Lighter(pal::gem, 0.15f)},
        {{g2, g3, b}, Mix(pal::gem, pal::gemDark, 0.5f)},
        {{g3, r, b}, pal::gemDark},
    };
    for (const auto& f : facets) {
        c.FillClipped(Polygon(f.pts), body, Paint::Solid(f.color));
        // A second pass adds a white sheen that fades from the first corner to the third. The
        // order of a facet's points therefore sets the direction of its sheen, and a facet needs
        // at least three points.
        c.FillClipped(Polygon(f.pts), body,
                      Paint::Linear(WithAlpha(pal::white, 0.25f), WithAlpha(pal::white, 0.f),
                                    f.pts[0], f.pts[2]));
    }
    // The cut lines come after the facets because they run along the seams and cover them. The
    // first, from l to r, passes through g1, g2 and g3, which all have y 52.
    const vec2 lines[][2] = {{l, r},   {t1, g1}, {t1, g2}, {t2, g2},
                             {t2, g3}, {g1, b},  {g2, b},  {g3, b}};
    for (const auto& ln : lines)
        c.FillClipped(Capsule(ln[0], ln[1], 0.7f * k), body,
                      Paint::Solid(WithAlpha(pal::white, 0.55f)));
    Sparkle(c, P(38, 34), 13.f * k);
    Sparkle(c, P(90, 74), 8.f * k, 0.8f);
}

void Diamond(Canvas& c) {
    Gem(c, {0, 0}, 128.f);
}

// The glow fades to zero opacity at radius 46, the same as its circle, so no edge shows. The gem
// is centred across the glow: 14 + 68 / 2 = 48.
void FlyDiamond(Canvas& c) {
    const vec2 centre{48, 48};
    c.Fill(Circle(centre, 46), Paint::Radial(Hex(0xfff7c0, 0.9f), Hex(0xffd54a, 0.f), centre, 46));
    Gem(c, {14, 12}, 68.f);
    Sparkle(c, {78, 20}, 9.f);
    Sparkle(c, {18, 76}, 6.f, 0.9f);
}

// ---- buttons and panels ---------------------------------------------------

struct ButtonColors {
    Color top, bottom, base, outline;
};

// Two equal rounded boxes, one 8 lower than the other, make a key with a visible front edge. On
// the 256 x 112 canvas the base ends at y 104, the outline at 109 and the moved shadow at 112, the
// last row, so growing any of these would cut the shadow off.
void Button(Canvas& c, const ButtonColors& col) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float radius = h * 0.3f;
    const Shape body = RoundRect({8, 6}, {w - 16, h - 22}, radius);
    const Shape base = RoundRect({8, 14}, {w - 16, h - 22}, radius);
    const Shape whole = Union(body, base);
    c.Fill(Move(Grow(whole, 5), {0, 3}), Paint::Solid(pal::shadow), 4.f);
    c.Fill(Grow(whole, 5), Paint::Solid(col.outline));
    c.Fill(base, Paint::Solid(col.base));
    c.Fill(body, Paint::Vertical(col.top, col.bottom, 6, h - 16));
    // Taking away a copy of the body moved down by 4 leaves a thin crescent along the upper edge,
    // which reads as a lit rim.
    c.Fill(Subtract(body, Move(body, {0, 4})), Paint::Solid(pal::white), 1.f, 0.5f);
    Gloss(c, body, {w * 0.5f, 6 + (h - 22) * 0.22f}, {w * 0.42f, (h - 22) * 0.2f}, 0.45f);
}

void BtnGreen(Canvas& c) {
    Button(c, {pal::leafLight, pal::leaf, pal::leafDark, pal::leafOutline});
}
void BtnGrey(Canvas& c) {
    Button(c, {Hex(0xeeeeee), Hex(0xbdbdbd), Hex(0x8c8c8c), Hex(0x545454)});
}
void BtnYellow(Canvas& c) {
    Button(c, {Hex(0xffe27a), pal::goldDark, Hex(0xc46a10), pal::goldOutline});
}
void BtnBlue(Canvas& c) {
    Button(c, {Hex(0x8fe0ff), Hex(0x3199e6), Hex(0x1d5fae), Hex(0x0d366b)});
}

// The same stack as Button, with circles: the base is 6 lower than the body. The coordinates are
// fixed for a 96 x 96 canvas, where the shadow ends at y 50 + 36 + 5 + 3 = 94.
void BtnClose(Canvas& c) {
    const Shape body = Circle({48, 44}, 36);
    const Shape base = Circle({48, 50}, 36);
    c.Fill(Move(Grow(Union(body, base), 5), {0, 3}), Paint::Solid(pal::shadow), 4.f);
    c.Fill(Grow(Union(body, base), 5), Paint::Solid(pal::redOutline));
    c.Fill(base, Paint::Solid(pal::redDark));
    c.Fill(body, Paint::Vertical(Hex(0xff8a74), pal::red, 8, 80));
    Gloss(c, body, {48, 22}, {26, 12}, 0.45f);
    // Both strokes run through (48, 44), the centre of the body and not of the canvas, so the
    // cross sits on the raised face.
    const Shape cross = Union(Capsule({34, 30}, {62, 58}, 6), Capsule({62, 30}, {34, 58}, 6));
    c.Fill(Grow(cross, 3), Paint::Solid(WithAlpha(pal::redOutline, 0.7f)));
    c.Fill(cross, Paint::Solid(pal::white));
}

// The corner radius of 28 and the inset of 7 put the end of the curve at x 35, just inside the 36
// margin that UiSprites gives this sprite. A larger radius needs a larger margin, or the curve is
// stretched.
void Panel(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape body = RoundRect({7, 6}, {w - 14, h - 16}, 28);
    Piece(c, body, {pal::cream, pal::creamDark, pal::woodDark, 5.f, 4.f, 6.f, 0.f}, 6, h - 10);
    c.Stroke(Grow(body, -7), 2.f, Paint::Solid(WithAlpha(pal::white, 0.8f)));
}

void PanelDark(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // Half the height as radius makes the ends full half circles. At height 72 that is 4 + 32 =
    // 36, exactly the margin in the table.
    const Shape body = RoundRect({4, 4}, {w - 8, h - 8}, (h - 8) * 0.5f);
    c.Fill(body, Paint::Vertical(Hex(0x0b3440, 0.72f), Hex(0x082630, 0.78f), 4, h - 4));
    c.Stroke(Grow(body, -1.5f), 3.f, Paint::Solid(WithAlpha(pal::white, 0.35f)));
}

// The wooden frame comes first, then the plank lines, then the cream sheet that covers the middle.
// Sizes follow the canvas, but insets and radii are fixed, so the corners keep their shape if the
// canvas size changes.
void WindowBg(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape frame = RoundRect({10, 8}, {w - 20, h - 20}, 46);
    Piece(c, frame, {pal::woodLight, pal::wood, pal::woodDark, 6.f, 6.f, 10.f, 0.35f}, 8, h - 12);
    // Planks on the frame.
    for (float y = 70; y < h - 40; y += 64)
        c.FillClipped(RoundRect({10, y}, {w - 20, 2.5f}, 1), Subtract(frame, Grow(frame, -30)),
                      Paint::Solid(WithAlpha(pal::woodDark, 0.35f)));
    // The plank lines are clipped to a ring 30 wide, which reaches x 40, while this sheet starts
    // at x 34. It has to be painted after them to hide their inner ends.
    const Shape inner = RoundRect({34, 34}, {w - 68, h - 74}, 28);
    c.Fill(Grow(inner, 3), Paint::Solid(pal::woodDark));
    c.Fill(inner, Paint::Vertical(pal::cream, pal::creamDark, 34, h - 40));
    // A soft shade under the frame's inner edge.
    c.FillClipped(Subtract(inner, Move(inner, {0, 10})), inner,
                  Paint::Solid(WithAlpha(pal::woodDark, 0.25f)), 3.f);
    // The nails lie inside the corner margins of the table (64 at the sides, 64 and 70 above and
    // below), so stretching the middle leaves them round.
    for (const vec2 nail :
         {vec2{26, 24}, vec2{w - 26, 24}, vec2{26, h - 34}, vec2{w - 26, h - 34}}) {
        c.Fill(Circle(nail, 6.5f), Paint::Solid(pal::woodDark));
        c.Fill(Circle(nail, 5.f),
               Paint::Radial(pal::stoneLight, pal::stoneDark, nail - vec2(2, 2), 7));
    }
}

// The coordinates are written for a canvas 480 wide, with the right tail as a mirror of the left:
// 480 - 78 = 402, 480 - 30 = 450. A new width means changing the right-hand numbers here and in
// the fold.
void WindowTitle(Canvas& c) {
    const Color tail = Hex(0xc8372a), tailDark = Hex(0x8e1f17);
    const Shape left = Polygon({{8, 38}, {78, 38}, {78, 100}, {8, 100}, {30, 69}});
    const Shape right = Polygon({{472, 38}, {402, 38}, {402, 100}, {472, 100}, {450, 69}});
    for (const Shape& t : {left, right}) {
        c.Fill(Move(Grow(t, 4), {0, 3}), Paint::Solid(pal::shadow), 3.f);
        c.Fill(Grow(t, 4), Paint::Solid(pal::redOutline));
        c.Fill(t, Paint::Vertical(tail, tailDark, 38, 100));
    }
    // The folds where the tails tuck behind the banner.
    c.Fill(Polygon({{62, 88}, {82, 88}, {82, 102}}), Paint::Solid(pal::redOutline));
    c.Fill(Polygon({{418, 88}, {398, 88}, {398, 102}}), Paint::Solid(pal::redOutline));
    // The banner goes last of the three layers. It spans x 58 to 422 and y 12 to 90, so it covers
    // the inner 20 units of the tails and the top 2 units of the folds, and no seam shows.
    const Shape banner = RoundRect({58, 12}, {364, 78}, 20);
    Piece(c, banner, {Hex(0xff7a5c), pal::red, pal::redOutline, 5.f, 4.f, 8.f, 0.45f}, 12, 90);
    c.Stroke(Grow(banner, -8), 2.f, Paint::Solid(WithAlpha(Hex(0xffd0b0), 0.7f)));
}

// The dark trough is the outer shape shrunk by 3 and so starts 6 in from the canvas edge. BarFill
// uses the same inset of 6, so at equal size it fits the trough exactly; change the two together.
void BarBg(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const Shape body = RoundRect({3, 3}, {w - 6, h - 6}, (h - 6) * 0.5f);
    c.Fill(body, Paint::Solid(pal::outline));
    c.Fill(Grow(body, -3), Paint::Vertical(Hex(0x2b1a0e), Hex(0x5a3a22), 6, h - 6));
}

void BarFill(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The radius is half the inner height, 28 / 2 = 14, and with the inset of 6 the round end
    // takes up 20 columns, the margin in the table.
    const Shape body = RoundRect({6, 6}, {w - 12, h - 12}, (h - 12) * 0.5f);
    c.Fill(body, Paint::Vertical(Hex(0xc8f56e), pal::leafDark, 6, h - 6));
    // The highlight is clipped to the body, so its nearly square ends can't stick out past the
    // round ones.
    c.FillClipped(RoundRect({14, 9}, {w - 28, (h - 12) * 0.32f}, 4), body,
                  Paint::Solid(WithAlpha(pal::white, 0.55f)));
}

// The star reaches 52 from its centre and is grown by 6, so its top is at 68 - 58 = 10, the first
// number of the range given to Piece. PopupStar draws the same star larger.
void LevelBadge(Canvas& c) {
    const Shape star = Grow(Star({64, 68}, 52, 27, 5), 6);
    Piece(c, star, {Hex(0xfff08a), pal::goldDark, pal::goldOutline, 5.f, 4.f, 7.f, 0.5f}, 10, 124);
    c.Fill(Grow(Star({64, 68}, 34, 18, 5), 3), Paint::Solid(WithAlpha(pal::goldDark, 0.35f)));
    Gloss(c, star, {56, 42}, {20, 12}, 0.5f);
}

// ---- icons ----------------------------------------------------------------

void IconFish(Canvas& c) {
    const Color top = Hex(0xffb347), bottom = Hex(0xf06a2a), line = Hex(0x7a2a0c);
    const Shape tail = Grow(Polygon({{88, 64}, {120, 36}, {112, 64}, {120, 92}}), 3);
    const Shape fin = Grow(Polygon({{46, 44}, {64, 24}, {74, 44}}), 3);
    const Shape body = Ellipse({58, 64}, {42, 28});
    // Tail and fin are painted before the body so that it covers where they join: the tail starts
    // at x 88, inside the body's right end at 100.
    for (const Shape& s : {tail, fin})
        Piece(c, s, {top, bottom, line, 4.5f, 3.f, 3.f, 0.3f}, 24, 100);
    Piece(c, body, {top, bottom, line, 4.5f, 3.f, 6.f, 0.45f}, 36, 92);
    for (float x : {58.f, 72.f})
        c.FillClipped(Capsule({x, 40}, {x - 4, 88}, 3.5f), body,
                      Paint::Solid(WithAlpha(pal::white, 0.6f)));
    c.Fill(Circle({36, 58}, 8), Paint::Solid(pal::white));
    // The pupil is 2 left of the centre of the eye, so the fish looks away from its tail. The last
    // dot is the glint.
    c.Fill(Circle({34, 58}, 4.5f), Paint::Solid(Hex(0x1b1b1b)));
    c.Fill(Circle({32.5f, 56.5f}, 1.6f), Paint::Solid(pal::white));
    Gloss(c, body, {54, 46}, {24, 8}, 0.4f);
}

// The fishing net under the finger: a rope ring round a mesh, see-through so
// the fish beneath stay visible.
void FishNet(Canvas& c) {
    // The ring is painted after the mesh. The mesh is clipped at radius 50 and the ring starts at
    // 49, so the cut ends of the strands are hidden under the rope.
    const vec2 centre{64, 64};
    const Shape inside = Circle(centre, 50);
    c.Fill(inside,
           Paint::Radial(WithAlpha(pal::white, 0.05f), WithAlpha(pal::white, 0.22f), centre, 50));
    for (int i = -5; i <= 5; ++i) {
        const float d = static_cast<float>(i) * 13.f;
        for (const float turn : {0.785f, -0.785f}) {
            // An upright strand is turned about the centre by plus or minus 45 degrees, and the
            // two sets cross as diamonds. A strand reaches 74 either way from the middle, well
            // past the clip of 50, so turning it never brings a loose end into view.
            const Shape strand = Rotate(Capsule({64 + d, -10}, {64 + d, 138}, 1.3f), centre, turn);
            c.FillClipped(strand, inside, Paint::Solid(WithAlpha(pal::white, 0.75f)));
        }
    }
    const Shape ring = Subtract(Circle(centre, 58), Circle(centre, 49));
    c.Fill(Grow(ring, 3), Paint::Solid(WithAlpha(Hex(0x3b2410), 0.85f)));
    c.Fill(ring, Paint::Vertical(Hex(0xf2c76b), Hex(0xb07a2c), 6, 122));
    for (int k = 0; k < 12; ++k) {
        // 0.5236 is 30 degrees in radians, so twelve marks close the circle. Their radius of 53.5
        // is midway between the ring's edges, 49 and 58.
        const float a = static_cast<float>(k) * 0.5236f;
        const vec2 p = centre + 53.5f * vec2(std::cos(a), std::sin(a));
        c.Fill(Circle(p, 2.2f), Paint::Solid(WithAlpha(Hex(0x6b4416), 0.8f)));
    }
}

void IconSpeed(Canvas& c) {
    const Shape bolt =
        Grow(Polygon({{76, 10}, {30, 72}, {60, 72}, {48, 118}, {98, 50}, {68, 50}, {86, 10}}), 3);
    Piece(c, bolt, {Hex(0xfff27a), pal::goldDark, pal::goldOutline, 5.f, 4.f, 6.f, 0.5f}, 10, 118);
    Sparkle(c, {98, 22}, 10.f);
}

// Growing the polygon by 4 rounds its corners and widens it, so y 12 to 112 becomes 8 to 116, the
// range for Piece. The same sum holds for GuideArrow with 14 to 118.
void IconUpgrade(Canvas& c) {
    const Shape arrow =
        Grow(Polygon({{64, 12}, {110, 60}, {82, 60}, {82, 112}, {46, 112}, {46, 60}, {18, 60}}), 4);
    Piece(c, arrow, {pal::leafLight, pal::leafDark, pal::leafOutline, 5.f, 4.f, 7.f, 0.5f}, 8, 116);
    Gloss(c, arrow, {64, 40}, {22, 14}, 0.4f);
}

void IconAd(Canvas& c) {
    const Shape screen = RoundRect({12, 22}, {104, 78}, 18);
    Piece(c, screen, {Hex(0x8fe0ff), Hex(0x2f8fe0), Hex(0x0d366b), 5.f, 4.f, 7.f, 0.45f}, 22, 100);
    const Shape play = Grow(Polygon({{52, 42}, {82, 61}, {52, 80}}), 3);
    c.Fill(Grow(play, 2), Paint::Solid(WithAlpha(Hex(0x0d366b), 0.5f)));
    c.Fill(play, Paint::Solid(pal::white));
}

// Painted from back to front: bow, box, lid, ribbon, knot. The lid starts at y 40 and hides the
// bow's lower edge at 43. PopupGift repeats this layout at a larger scale, so a change of shape
// belongs in both.
void IconCash(Canvas& c) {
    const Shape box = RoundRect({20, 58}, {88, 58}, 8);
    const Shape lid = RoundRect({12, 40}, {104, 26}, 8);
    const Shape bow = Union(Ellipse({48, 32}, {18, 11}), Ellipse({80, 32}, {18, 11}));
    Piece(c, bow, {Hex(0xfff08a), pal::goldDark, pal::goldOutline, 4.f, 2.f, 3.f, 0.4f}, 20, 44);
    Piece(c, box, {pal::red, pal::redDark, pal::redOutline, 5.f, 4.f, 6.f, 0.f}, 58, 116);
    Piece(c, lid, {Hex(0xff8a74), pal::red, pal::redOutline, 5.f, 3.f, 5.f, 0.45f}, 40, 66);
    const Shape ribbon = Union(RoundRect({56, 40}, {16, 76}, 3), RoundRect({56, 40}, {16, 26}, 3));
    // Clipping to box and lid together keeps the ribbon within the gift's outline, while one
    // gradient from 40 to 116 runs through both parts without a break.
    c.FillClipped(ribbon, Union(box, lid), Paint::Vertical(Hex(0xfff08a), pal::goldDark, 40, 116));
    c.Fill(Circle({64, 36}, 7), Paint::Solid(pal::goldDark));
}

// ---- pop-up pictures --------------------------------------------------------
// The reward pop-ups show their picture big (about 200 canvas units, 300
// pixels on a 1080-wide phone), so these are drawn at 320 pixels: each is laid
// out on a 128-unit grid and scaled by k.

constexpr float kPopupSize = 320.f;

// Multiplies the lengths in a look, which a larger drawing needs to keep its proportions; with k =
// 2.5 an outline of 4 becomes 10. The colours and the last number are not lengths and stay as they
// are. The look is taken by value, so the caller's copy doesn't change.
Look Scaled(Look look, float k) {
    look.outlineWidth *= k;
    look.shadowOffset *= k;
    look.lip *= k;
    return look;
}

// A soft burst of light behind a pop-up's picture.
void PopupRays(Canvas& c) {
    // One radius serves for both axes, so the canvas has to be square.
    const float r = c.Width() * 0.5f;
    const vec2 centre{r, r};
    c.Fill(Circle(centre, r - 2),
           Paint::Radial(Hex(0xfffbe0, 0.95f), Hex(0xffe07a, 0.f), centre, (r - 2) * 0.8f));
    const Shape disc = Circle(centre, r - 2);
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 2.f * pi / 12.f;
        const float w = 0.11f;
        // A ray is a triangle with a half-angle of 0.11 radians, set 30 degrees from the next, so
        // the gaps are wider than the rays. The outer corners lie at 1.1 times r, beyond the disc,
        // and the clip gives the ray a round end instead of a straight one.
        const vec2 p1 = centre + vec2(std::cos(a - w), std::sin(a - w)) * r * 1.1f;
        const vec2 p2 = centre + vec2(std::cos(a + w), std::sin(a + w)) * r * 1.1f;
        c.FillClipped(Polygon({centre, p1, p2}), disc,
                      Paint::Radial(Hex(0xffffff, 0.75f), Hex(0xfff0a0, 0.f), centre, r - 2), 2.f);
    }
}

// P multiplies by k without adding an offset, so here and in the other pop-ups it serves for sizes
// as well as positions. At 320 wide k is 2.5. Height is never read, so the canvas must be square.
void PopupStar(Canvas& c) {
    const float k = c.Width() / 128.f;
    auto P = [k](float x, float y) { return vec2(x, y) * k; };
    const Shape star = Grow(Star(P(64, 68), 52 * k, 27 * k, 5), 6 * k);
    Piece(c, star, Scaled({Hex(0xfff08a), pal::goldDark, pal::goldOutline, 4.f, 3.f, 6.f, 0.5f}, k),
          10 * k, 124 * k);
    c.Fill(Grow(Star(P(64, 68), 34 * k, 18 * k, 5), 3 * k),
           Paint::Solid(WithAlpha(pal::goldDark, 0.35f)));
    Gloss(c, star, P(56, 42), P(20, 12), 0.5f);
    Sparkle(c, P(100, 22), 11 * k);
    Sparkle(c, P(22, 40), 7 * k, 0.9f);
}

// Piece takes its range in canvas units, so those numbers need the factor k too, as do the bounds
// of a vertical paint. Forgetting it at k = 2.5 would squeeze the gradient into the upper part of
// the picture.
void PopupGift(Canvas& c) {
    const float k = c.Width() / 128.f;
    auto P = [k](float x, float y) { return vec2(x, y) * k; };
    const Shape box = RoundRect(P(20, 58), P(88, 58), 8 * k);
    const Shape lid = RoundRect(P(12, 40), P(104, 26), 8 * k);
    const Shape bow = Union(Ellipse(P(48, 32), P(18, 11)), Ellipse(P(80, 32), P(18, 11)));
    Piece(c, bow, Scaled({Hex(0xfff08a), pal::goldDark, pal::goldOutline, 3.5f, 2.f, 3.f, 0.4f}, k),
          20 * k, 44 * k);
    Piece(c, box, Scaled({pal::red, pal::redDark, pal::redOutline, 4.f, 3.f, 6.f, 0.f}, k), 58 * k,
          116 * k);
    Piece(c, lid, Scaled({Hex(0xff8a74), pal::red, pal::redOutline, 4.f, 2.5f, 5.f, 0.45f}, k),
          40 * k, 66 * k);
    const Shape ribbon =
        Union(RoundRect(P(56, 40), P(16, 76), 3 * k), RoundRect(P(56, 40), P(16, 26), 3 * k));
    c.FillClipped(ribbon, Union(box, lid),
                  Paint::Vertical(Hex(0xfff08a), pal::goldDark, 40 * k, 116 * k));
    c.Fill(Circle(P(64, 36), 7 * k), Paint::Solid(pal::goldDark));
    Gloss(c, lid, P(40, 46), P(22, 5), 0.5f);
    Sparkle(c, P(110, 20), 10 * k);
}

// The floating diamond box: a wooden chest with a red lid, gold bands and
// a gem on its lock.
void PopupChest(Canvas& c) {
    const float k = c.Width() / 128.f;
    auto P = [k](float x, float y) { return vec2(x, y) * k; };
    const Shape body = RoundRect(P(14, 62), P(100, 52), 8 * k);
    // A rounded box with the upper half of an ellipse on top, which gives y 22 to 68. The cutting
    // line is a bare lambda that P doesn't touch, so it has to capture k and scale 46 itself.
    const Shape lid =
        Union(RoundRect(P(12, 36), P(104, 32), 10 * k),
              Intersect(Ellipse(P(64, 46), P(52, 24)), [k](vec2 p) { return p.y - 46.f * k; }));
    Piece(c, body, Scaled({pal::woodLight, pal::woodDark, pal::outline, 4.f, 3.f, 6.f, 0.2f}, k),
          62 * k, 114 * k);
    for (float y : {78.f, 94.f})
        c.FillClipped(RoundRect(P(14, y), P(100, 2.2f), 1 * k), body,
                      Paint::Solid(WithAlpha(pal::woodDark, 0.45f)));
    Piece(c, lid, Scaled({Hex(0xff7a5c), pal::redDark, pal::redOutline, 4.f, 2.f, 5.f, 0.45f}, k),
          22 * k, 68 * k);
    const Shape whole = Union(body, lid);
    // The bands mirror each other about x 64: 26 to 38 and 90 to 102. They are clipped to body and
    // lid together, so they run over both without a break.
    for (float x : {26.f, 90.f})
        c.FillClipped(RoundRect(P(x, 18), P(12, 100), 2 * k), whole,
                      Paint::Vertical(Hex(0xfff08a), pal::goldDark, 20 * k, 116 * k));
    // The rim comes after both parts because it hides their joint: the body starts at y 62 and the
    // lid ends at 68, and the rim covers 60 to 68.
    c.Fill(RoundRect(P(10, 60), P(108, 8), 3 * k), Paint::Solid(pal::goldOutline));
    c.Fill(RoundRect(P(11, 61), P(106, 5), 2 * k),
           Paint::Vertical(pal::gold, pal::goldDark, 61 * k, 66 * k));
    // The lock plate with its gem.
    const Shape plate = RoundRect(P(50, 54), P(28, 30), 6 * k);
    Piece(c, plate,
          Scaled({Hex(0xfff08a), pal::goldDark, pal::goldOutline, 3.f, 2.f, 3.f, 0.4f}, k), 54 * k,
          84 * k);
    // The gem shares the plate's middle line: 51 + 26 / 2 = 64, and 50 + 28 / 2 = 64.
    Gem(c, P(51, 56), 26 * k);
    Gloss(c, lid, P(46, 34), P(26, 6), 0.45f);
    Sparkle(c, P(104, 24), 11 * k);
    Sparkle(c, P(20, 30), 7 * k, 0.9f);
}

// An alarm clock: the time the player was away.
void PopupClock(Canvas& c) {
    const float k = c.Width() / 128.f;
    auto P = [k](float x, float y) { return vec2(x, y) * k; };
    const Look gold =
        Scaled({Hex(0xfff08a), pal::goldDark, pal::goldOutline, 4.f, 3.f, 4.f, 0.45f}, k);
    // Legs and bells go first, so that the big ring covers their inner ends.
    for (const float side : {-1.f, 1.f}) {
        const vec2 leg = P(64 + side * 28, 112);
        c.Fill(Capsule(leg, leg + P(side * 6, 8), 5 * k), Paint::Solid(pal::goldOutline));
    }
    for (const vec2 bell : {P(30, 26), P(98, 26)})
        Piece(c, Circle(bell, 15 * k), gold, bell.y - 15 * k, bell.y + 15 * k);
    const Shape ring = Circle(P(64, 68), 48 * k);
    Piece(c, ring, gold, 20 * k, 116 * k);
    const Shape face = Circle(P(64, 68), 37 * k);
    c.Fill(Grow(face, 2.5f * k), Paint::Solid(pal::goldOutline));
    c.Fill(face, Paint::Radial(pal::white, pal::creamDark, P(58, 60), 44 * k));
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 2.f * pi / 12.f;
        // The angle counts clockwise from the top: i = 0 gives (0, -1), the 12, and i = 3 gives
        // (1, 0), the 3. The marks for 12, 3, 6 and 9 are 7 long, the others 4; they grow inwards,
        // so their outer ends stay on one circle of radius 31.
        const vec2 d{std::sin(a), -std::cos(a)};
        const float len = i % 3 == 0 ? 7.f : 4.f;
        c.Fill(Capsule(P(64, 68) + d * (31.f * k), P(64, 68) + d * ((31.f - len) * k), 1.6f * k),
               Paint::Solid(pal::woodDark));
    }
    c.Fill(Capsule(P(64, 68), P(64, 42), 3.2f * k), Paint::Solid(pal::woodDark));
    c.Fill(Capsule(P(64, 68), P(84, 78), 3.6f * k), Paint::Solid(pal::red));
    // The hub comes last, over the point where the two hands meet.
    c.Fill(Circle(P(64, 68), 5 * k), Paint::Solid(pal::redOutline));
    Gloss(c, face, P(54, 48), P(20, 10), 0.5f);
    Sparkle(c, P(110, 56), 9 * k);
}

// A survivor's face under a straw hat: the survivor card.
void IconSurvivor(Canvas& c) {
    const Color skin = Hex(0xf6c08e), skinDark = Hex(0xd98f5c), line = Hex(0x5a2e14);
    // The ellipse is cut at y 118, so the shirt ends in a straight line below the shoulders. The
    // head is painted over its top at 88, since the chin reaches 102.
    const Shape shirt = Intersect(Ellipse({64, 122}, {44, 34}), [](vec2 p) { return p.y - 118.f; });
    Piece(c, shirt, {Hex(0xff7a5c), pal::red, pal::redOutline, 4.5f, 3.f, 4.f, 0.3f}, 88, 118);
    const Shape head = Ellipse({64, 70}, {30, 32});
    Piece(c, head, {skin, skinDark, line, 4.5f, 3.f, 5.f, 0.35f}, 38, 102);
    for (float x : {53.f, 75.f})
        c.Fill(Ellipse({x, 72}, {3.6f, 4.6f}), Paint::Solid(Hex(0x2b1a10)));
    c.Fill(Capsule({56, 86}, {72, 86}, 2.2f), Paint::Solid(line));
    for (float x : {46.f, 82.f})
        c.Fill(Circle({x, 82}, 5.f), Paint::Solid(WithAlpha(Hex(0xff7a7a), 0.45f)));
    const Shape brim = Ellipse({64, 50}, {56, 13});
    // The crown is cut flat at y 50, the middle line of the brim, and painted after it, so it
    // seems to stand on the brim. The red band is wider than the crown and is trimmed by the clip.
    const Shape crown = Intersect(Ellipse({64, 48}, {30, 26}), [](vec2 p) { return p.y - 50.f; });
    const Look straw{Hex(0xffe38a), Hex(0xe2aa45), pal::goldOutline, 4.5f, 3.f, 4.f, 0.4f};
    Piece(c, brim, straw, 37, 63);
    Piece(c, crown, straw, 22, 50);
    c.FillClipped(RoundRect({30, 40}, {68, 8}, 3), crown, Paint::Solid(pal::red));
    Gloss(c, crown, {56, 30}, {14, 6}, 0.4f);
}

// A curling wave with a float riding it: faster waves.
void IconWave(Canvas& c) {
    // Taking a smaller circle, shifted up and to the right, out of a big one leaves the curl. The
    // big circle would reach y 116, so the cut at 114 makes it level with the bottom of the water
    // box.
    const Shape crest = Subtract(Circle({60, 70}, 46), Circle({78, 56}, 28));
    const Shape wave = Intersect(Union(crest, RoundRect({10, 74}, {108, 40}, 14)),
                                 [](vec2 p) { return p.y - 114.f; });
    Piece(c, wave, {pal::seaLight, pal::seaDark, Hex(0x0b4a52), 5.f, 4.f, 6.f, 0.45f}, 24, 114);
    // The foam is a second crescent, made of a smaller circle and a bigger cut-out, so it stays a
    // thin band along the curl.
    c.FillClipped(Subtract(Circle({60, 70}, 40), Circle({76, 58}, 30)), wave,
                  Paint::Solid(WithAlpha(pal::white, 0.55f)), 1.f);
    for (float x : {30.f, 62.f, 94.f})
        c.FillClipped(Capsule({x - 8, 96}, {x + 8, 96}, 2.5f), wave,
                      Paint::Solid(WithAlpha(pal::white, 0.7f)));
    // Turned about its own centre, 78 + 15 and 18 + 13, so it tilts without drifting. Moving the
    // crate means moving this point as well.
    const Shape crate = Rotate(RoundRect({78, 18}, {30, 26}, 5), {93, 31}, 0.3f);
    Piece(c, crate, {pal::woodLight, pal::wood, pal::outline, 4.f, 3.f, 3.f, 0.35f}, 16, 48);
}

// A chunky arrow pointing down: the tutorial's hint.
void GuideArrow(Canvas& c) {
    const Shape arrow =
        Grow(Polygon({{64, 118}, {112, 66}, {82, 66}, {82, 14}, {46, 14}, {46, 66}, {16, 66}}), 4);
    Piece(c, arrow, {Hex(0xfff6a0), pal::goldDark, pal::goldOutline, 6.f, 5.f, 7.f, 0.55f}, 10,
          122);
    Gloss(c, arrow, {64, 34}, {14, 18}, 0.45f);
}

// A red dot with a white "!": something to buy.
void Badge(Canvas& c) {
    const Shape dot = Circle({32, 32}, 26);
    Piece(c, dot, {Hex(0xff8a74), pal::red, pal::redOutline, 4.f, 2.f, 4.f, 0.45f}, 6, 58);
    // The stroke ends at 34 + 4.5 = 38.5 and the dot begins at 45 - 4.8 = 40.2. The gap is only
    // 1.7, so thickening either one soon closes it.
    c.Fill(Capsule({32, 18}, {32, 34}, 4.5f), Paint::Solid(pal::white));
    c.Fill(Circle({32, 45}, 4.8f), Paint::Solid(pal::white));
}

// ---- build objects ---------------------------------------------------------

void IconSandTile(Canvas& c) {
    // A tile seen at an angle: a rhombus twice as wide as it is high, with two sides 24 deep. The
    // three polygons share their corner points, so they meet exactly, and the right side is darker
    // than the left to give depth.
    const Shape top = Polygon({{64, 24}, {116, 50}, {64, 76}, {12, 50}});
    const Shape leftSide = Polygon({{12, 50}, {64, 76}, {64, 100}, {12, 74}});
    const Shape rightSide = Polygon({{64, 76}, {116, 50}, {116, 74}, {64, 100}});
    const Shape all = Grow(Union(top, Union(leftSide, rightSide)), 2);
    c.Fill(Move(Grow(all, 5), {0, 4}), Paint::Solid(pal::shadow), 4.f);
    c.Fill(Grow(all, 5), Paint::Solid(pal::outline));
    c.FillClipped(leftSide, all, Paint::Solid(pal::sandDark));
    c.FillClipped(rightSide, all, Paint::Solid(Darker(pal::sandDark, 0.15f)));
    c.FillClipped(top, all, Paint::Vertical(pal::sandLight, pal::sand, 24, 76));
    for (int i = 0; i < 18; ++i) {
        // The scatter is a rectangle, x 34 to 94 and y 40 to 62, and one corner goes past the
        // rhombus: at (94, 62) the sum 30 / 52 + 12 / 26 is 1.04, just over the edge at 1. The
        // clip to the top face handles that.
        const vec2 p{34.f + Hash(i + 3) * 60.f, 40.f + Hash(i + 60) * 22.f};
        c.FillClipped(Circle(p, 1.4f), top, Paint::Solid(pal::sandDark), 0.f, 0.6f);
    }
    // A tuft of grass.
    for (float a : {-0.5f, 0.f, 0.5f})
        c.Fill(Capsule({78, 54}, {78.f + std::sin(a) * 14.f, 54.f - std::cos(a) * 14.f}, 2.5f),
               Paint::Solid(pal::leafDark));
}

// The posts start at y 50, inside the beam's 42 to 56, and the beam is painted over them to hide
// their tops. The vines come last, so they hang in front of it.
void IconArbor(Canvas& c) {
    const Look post{pal::woodLight, pal::wood, pal::outline, 4.f, 3.f, 0.f, 0.f};
    Piece(c, RoundRect({26, 50}, {12, 66}, 4), post, 50, 116);
    Piece(c, RoundRect({90, 50}, {12, 66}, 4), post, 50, 116);
    Piece(c, RoundRect({12, 42}, {104, 14}, 5),
          {pal::woodLight, pal::wood, pal::outline, 4.f, 3.f, 3.f, 0.4f}, 42, 56);
    const Shape leaves = Union(Union(Circle({30, 36}, 16), Circle({52, 28}, 18)),
                               Union(Circle({76, 28}, 18), Circle({98, 36}, 16)));
    Piece(c, leaves, {pal::leafLight, pal::leafDark, pal::leafOutline, 4.f, 3.f, 5.f, 0.35f}, 10,
          52);
    for (const vec2 f : {vec2{40, 30}, vec2{66, 22}, vec2{88, 34}, vec2{56, 40}}) {
        c.Fill(Circle(f, 4.5f), Paint::Solid(Hex(0xff7fa8)));
        c.Fill(Circle(f, 1.8f), Paint::Solid(Hex(0xfff27a)));
    }
    // Hanging vines.
    for (float x : {44.f, 84.f})
        c.Fill(Capsule({x, 50}, {x + 2, 72}, 2.5f), Paint::Solid(pal::leaf));
}

// `base` is the point where the stem meets the ground, and the plant grows upwards from there by
// negative y. The leaf outline stays 3 wide whatever s is, so plants of different size keep the
// same line weight.
void Sprout(Canvas& c, vec2 base, float s) {
    c.Fill(Capsule(base, base + vec2(0, -18 * s), 2.2f * s), Paint::Solid(pal::leafDark));
    const Look leaf{pal::leafLight, pal::leaf, pal::leafOutline, 3.f, 0.f, 0.f, 0.f};
    // The leaf is turned about its own centre, so the same offset is given twice, once for the
    // ellipse and once for the pivot. If they differ, the leaf swings off the stem.
    Piece(c,
          Rotate(Ellipse(base + vec2(-9 * s, -20 * s), vec2(10, 5) * s),
                 base + vec2(-9 * s, -20 * s), -0.5f),
          leaf, base.y - 28 * s, base.y - 12 * s);
    Piece(c,
          Rotate(Ellipse(base + vec2(9 * s, -24 * s), vec2(10, 5) * s), base + vec2(9 * s, -24 * s),
                 0.5f),
          leaf, base.y - 32 * s, base.y - 16 * s);
}

void IconCrops(Canvas& c) {
    const Shape soil = Ellipse({64, 92}, {54, 24});
    Piece(c, soil, {Hex(0xa86c3e), Hex(0x6b4226), pal::outline, 5.f, 4.f, 6.f, 0.3f}, 68, 116);
    for (float y : {84.f, 98.f})
        c.FillClipped(Capsule({22, y}, {106, y}, 2.f), soil,
                      Paint::Solid(WithAlpha(Hex(0x4a2c17), 0.5f)));
    Sprout(c, {38, 84}, 1.f);
    Sprout(c, {66, 80}, 1.15f);
    Sprout(c, {94, 86}, 1.f);
}

void Flame(Canvas& c, vec2 base, float s) {
    // A drop is a circle standing on `base` with a triangle on top. The triangle starts 0.4 r
    // above the circle's centre, where the circle is about 0.917 r wide to each side, so the 0.92
    // r corners meet its edge without a step. The tip has to lie above 1.4 r.
    auto drop = [&](float r, float tip) {
        return Grow(Union(Circle(base + vec2(0, -r), r),
                          Polygon({base + vec2(-r * 0.92f, -r * 1.4f), base + vec2(0, -tip),
                                   base + vec2(r * 0.92f, -r * 1.4f)})),
                    1.5f);
    };
    // The three drops share the same base point, so the brighter, smaller ones sit low in the
    // flame. They must be painted from the largest to the smallest.
    const Shape outer = drop(26 * s, 86 * s), mid = drop(17 * s, 62 * s),
                core = drop(9 * s, 38 * s);
    c.Fill(Grow(outer, 4), Paint::Solid(Hex(0x8a1f0c)));
    c.Fill(outer, Paint::Vertical(pal::fire, pal::fireDark, base.y - 86 * s, base.y));
    c.Fill(mid, Paint::Vertical(pal::fireLight, pal::fire, base.y - 62 * s, base.y));
    c.Fill(core, Paint::Vertical(pal::white, pal::fireLight, base.y - 38 * s, base.y));
}

// The crossed logs go first, the flame stands on the crossing, and the stones come last, in front
// of the log ends.
void IconBonfire(Canvas& c) {
    const Look log{pal::woodLight, pal::woodDark, pal::outline, 4.f, 3.f, 4.f, 0.3f};
    Piece(c, Capsule({22, 108}, {100, 84}, 9), log, 76, 116);
    Piece(c, Capsule({28, 84}, {106, 108}, 9), log, 76, 116);
    Flame(c, {64, 100}, 1.f);
    for (const vec2 s : {vec2{14, 112}, vec2{114, 112}}) {
        Piece(c, Ellipse(s, {12, 9}),
              {pal::stoneLight, pal::stone, pal::stoneOutline, 4.f, 2.f, 3.f, 0.4f}, s.y - 9,
              s.y + 9);
    }
    Sparkle(c, {96, 30}, 7.f, 0.9f);
}

// The trunk starts at y 66, well inside the canopy that ends at 92, and is painted first, so the
// leaves hide its top.
void IconTree(Canvas& c) {
    Piece(c, RoundRect({55, 66}, {18, 52}, 6),
          {pal::woodLight, pal::wood, pal::outline, 4.5f, 3.f, 0.f, 0.f}, 66, 118);
    const Shape canopy = Union(Union(Circle({40, 60}, 24), Circle({88, 60}, 24)),
                               Union(Circle({64, 36}, 28), Circle({64, 68}, 24)));
    Piece(c, canopy, {pal::leafLight, pal::leafDark, pal::leafOutline, 5.f, 4.f, 7.f, 0.35f}, 8,
          92);
    for (const vec2 b : {vec2{50, 30}, vec2{30, 56}, vec2{78, 48}})
        c.FillClipped(Circle(b, 9), canopy, Paint::Solid(WithAlpha(pal::white, 0.3f)));
    for (const vec2 a : {vec2{44, 72}, vec2{86, 66}, vec2{70, 40}}) {
        c.Fill(Circle(a, 6), Paint::Solid(pal::redOutline));
        c.Fill(Circle(a, 4.5f), Paint::Solid(pal::red));
        c.Fill(Circle(a - vec2(1.5f, 1.5f), 1.5f), Paint::Solid(pal::white));
    }
}

void IconBridge(Canvas& c) {
    const Shape water = Ellipse({64, 104}, {58, 16});
    c.Fill(water, Paint::Vertical(pal::seaLight, pal::sea, 88, 120));
    for (float x : {36.f, 76.f})
        c.FillClipped(Capsule({x, 104}, {x + 16, 104}, 1.8f), water,
                      Paint::Solid(WithAlpha(pal::white, 0.7f)));
    // The height of the deck at x: one half sine wave, 80 at the ends x 12 and x 116 and 80 - 22 =
    // 58 in the middle at x 64. Posts, rails and planks all take their height from here, so
    // changing the arch keeps them together.
    auto deck = [](float x) { return 80.f - 22.f * std::sin(pi * (x - 12.f) / 104.f); };
    // Rails behind the planks.
    const Look wood{pal::woodLight, pal::wood, pal::outline, 3.5f, 0.f, 0.f, 0.f};
    for (float x : {18.f, 64.f, 110.f})
        Piece(c, Capsule({x, deck(x)}, {x, deck(x) - 26}, 3.5f), wood, deck(x) - 30, deck(x));
    for (float x = 12.f; x < 116.f; x += 8.f)
        c.Fill(Capsule({x, deck(x) - 26}, {x + 8, deck(x + 8) - 26}, 5.f),
               Paint::Solid(pal::outline));
    // A separate pass for the light core. In a single loop the dark edge of a later segment would
    // cover the end of the light one before it and break up the rail.
    for (float x = 12.f; x < 116.f; x += 8.f)
        c.Fill(Capsule({x, deck(x) - 26}, {x + 8, deck(x + 8) - 26}, 2.5f),
               Paint::Solid(pal::woodLight));
    for (int i = 0; i < 9; ++i) {
        const float x = 16.f + static_cast<float>(i) * 12.f;
        // The slope is measured from one unit before to one unit after, hence the factor 0.5, and
        // turned into an angle. It is 0 at the middle plank, x 64, and about -0.58 radians at the
        // first, x 16, so the planks follow the arch.
        const float slope = std::atan((deck(x + 1) - deck(x - 1)) * 0.5f);
        // Planks are 10 wide and 12 apart, which leaves 2 between them before the outline is
        // added.
        const Shape plank =
            Rotate(RoundRect({x - 5, deck(x) - 9}, {10, 20}, 3), {x, deck(x)}, slope);
        Piece(c, plank,
              {i % 2 ? pal::woodLight : Lighter(pal::woodLight, 0.15f), pal::wood, pal::outline,
               3.f, 2.f, 3.f, 0.3f},
              deck(x) - 9, deck(x) + 11);
    }
}

void IconBuilding(Canvas& c) {
    const Shape walls = RoundRect({26, 58}, {76, 58}, 6);
    Piece(c, walls, {pal::woodLight, pal::wood, pal::outline, 5.f, 4.f, 5.f, 0.f}, 58, 116);
    for (float y = 70; y < 114; y += 11)
        c.FillClipped(Capsule({26, y}, {102, y}, 1.f), walls,
                      Paint::Solid(WithAlpha(pal::woodDark, 0.45f)));
    // Growing the roof takes its lower edge from 64 to 68, below the wall top at 58. Painted after
    // the walls, it covers their upper edge and overhangs at both sides.
    const Shape roof = Grow(Polygon({{14, 64}, {64, 18}, {114, 64}}), 4);
    Piece(c, roof, {Hex(0xffd27a), pal::sandDark, pal::outline, 5.f, 3.f, 6.f, 0.45f}, 14, 68);
    for (int i = 0; i < 5; ++i) {
        const float x = 30.f + static_cast<float>(i) * 17.f;
        c.FillClipped(Capsule({64, 22}, {x, 66}, 1.2f), roof,
                      Paint::Solid(WithAlpha(pal::woodDark, 0.35f)));
    }
    // The door ends at 82 + 34 = 116, level with the bottom of the walls.
    const Shape door = RoundRect({54, 82}, {20, 34}, 9);
    c.Fill(Grow(door, 3), Paint::Solid(pal::outline));
    c.Fill(door, Paint::Vertical(pal::woodDark, Darker(pal::woodDark, 0.3f), 82, 116));
    c.Fill(Circle({69, 100}, 2), Paint::Solid(pal::gold));
    const Shape window = RoundRect({82, 76}, {14, 14}, 3);
    c.Fill(Grow(window, 3), Paint::Solid(pal::outline));
    c.Fill(window, Paint::Solid(Hex(0xfff1b0)));
    c.Fill(Union(Capsule({89, 76}, {89, 90}, 1), Capsule({82, 83}, {96, 83}, 1)),
           Paint::Solid(pal::outline));
}

// ---- the loading screen's backdrop ---------------------------------------
// Drawn in parts that the screen stretches to its width: the sky and the sea
// (soft gradients and streaks, which stretch well), and the sun and the
// island, which keep their shape.

void LoadingSky(Canvas& c) {
    // The sky follows the canvas size, but the clouds stand at fixed points meant for 320 x 330.
    // The fill goes 10 past the canvas on all sides, so its smoothed edge falls outside and no
    // pale border appears when the picture is stretched.
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.Fill(RoundRect({-10, -10}, {w + 20, h + 20}, 0),
           Paint::Vertical(Hex(0x2e9be0), Hex(0xc9f0f6), 0.f, h));
    // A warm haze over the horizon.
    c.Fill(Ellipse({w * 0.5f, h + 30}, {w * 0.9f, 120}), Paint::Solid(Hex(0xfff1c8)), 90.f, 0.55f);
    // Clouds: puffs on a flat base, shaded underneath.
    struct Cloud {
        vec2 at;
        float size;
    };
    for (const Cloud cl : {Cloud{{56, 118}, 1.f}, Cloud{{262, 70}, 0.8f}, Cloud{{230, 236}, 0.7f},
                           Cloud{{40, 292}, 0.55f}}) {
        const float k = cl.size;
        // No circle reaches lower than 18 units below the cloud's anchor, which is where the box
        // ends, so the base stays flat. A larger or lower puff would bulge through it.
        const Shape puff =
            Union(Union(Circle(cl.at + vec2(-26, 0) * k, 18 * k),
                        Circle(cl.at + vec2(0, -12) * k, 25 * k)),
                  Union(Circle(cl.at + vec2(28, -2) * k, 19 * k),
                        RoundRect(cl.at + vec2(-44, 0) * k, vec2(90, 18) * k, 9 * k)));
        c.Fill(Move(puff, {0, 5 * k}), Paint::Solid(Hex(0x8ccbe6)), 4.f, 0.45f);
        c.Fill(puff, Paint::Vertical(pal::white, Hex(0xdcefff), cl.at.y - 36 * k, cl.at.y + 18 * k),
               1.2f);
    }
}

// The glow fades to nothing at radius 62, just inside the half-width of 64 on the 128 canvas, so
// the edge of the sprite doesn't cut it.
void LoadingSun(Canvas& c) {
    const vec2 mid(c.Width() * 0.5f, c.Height() * 0.5f);
    c.Fill(Circle(mid, 40), Paint::Radial(Hex(0xfff6c8, 0.9f), Hex(0xfff6c8, 0.f), mid, 62), 20.f);
    c.Fill(Circle(mid, 30), Paint::Radial(Hex(0xffffff), Hex(0xffe27a), mid - vec2(6, 6), 34));
}

void LoadingSea(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.Fill(RoundRect({-10, -10}, {w + 20, h + 20}, 0),
           Paint::Vertical(Hex(0x4fd0d0), Hex(0x0f5f8c), 0.f, h));
    // The horizon's bright line, and the sun's glitter under it.
    c.Fill(RoundRect({-10, -2}, {w + 20, 6}, 3), Paint::Solid(Hex(0xe6fbff)), 1.5f, 0.8f);
    // Wave streaks: thin and close together far off, longer near.
    for (int i = 0; i < 46; ++i) {
        const float t = Hash(i * 3 + 1);
        // Squaring t crowds the streaks towards the horizon: t = 0.5 gives only a quarter of the
        // height, so about half of them lie in the top quarter. The same t sets length and
        // thickness, and the far ones are less transparent, 0.40 against 0.18.
        const float y = 10.f + h * t * t;
        const float len = 8.f + 40.f * t + 14.f * Hash(i * 3 + 2);
        // Starts run from -20 to 20 past the right side, so some streaks are cut by the edges and
        // the sea doesn't look framed.
        const float x = (w + 40.f) * Hash(i * 3 + 3) - 20.f;
        c.Fill(Capsule({x, y}, {x + len, y}, 0.8f + 1.8f * t), Paint::Solid(pal::white), 0.6f,
               0.18f + 0.22f * (1.f - t));
    }
    for (int i = 0; i < 9; ++i) {
        // The steps grow with i, so the glints spread out as they come nearer: y is 6 for the
        // first, 78 for i = 4 and 222 for i = 8. They also get wider and fainter, in a column at
        // 74 % of the width with a shift of at most 5.
        const float y = 6.f + 9.f * static_cast<float>(i) * (1.f + 0.25f * static_cast<float>(i));
        const float half = 6.f + 3.f * static_cast<float>(i);
        const float x = w * 0.74f + 10.f * (Hash(40 + i) - 0.5f);
        c.Fill(Capsule({x - half, y}, {x + half, y}, 1.2f + 0.25f * static_cast<float>(i)),
               Paint::Solid(Hex(0xfff6d0)), 0.8f, 0.55f - 0.04f * static_cast<float>(i));
    }
}

void LoadingIsland(Canvas& c) {
    // The waterline is at 80 % of the height: foam, the beach, a little
    // green, two palms and a hut.
    const float w = static_cast<float>(c.Width());
    const float sea = c.Height() * 0.8f;
    c.Fill(Ellipse({w * 0.5f, sea + 4}, {w * 0.46f, 14}), Paint::Solid(pal::white), 3.f, 0.7f);
    // The ellipse goes below the waterline, and the box cuts it off 2 units under `sea`, which
    // leaves a level shore. The foam was painted before, so it shows only round the beach.
    const Shape beach = Intersect(Ellipse({w * 0.5f, sea + 8}, {w * 0.42f, 44}),
                                  RoundRect({0, 0}, {w, sea + 2}, 0));
    Piece(c, beach, {pal::sandLight, pal::sand, pal::outline, 4.f, 0.f, 6.f, 0.5f}, sea - 36, sea);
    // Limited to the beach, so the grass can't spill over the sand's edge into the water.
    const Shape green = Intersect(Ellipse({w * 0.44f, sea - 6}, {w * 0.22f, 26}), beach);
    c.Fill(green, Paint::Vertical(pal::leafLight, pal::leaf, sea - 34, sea - 6));
    // The hut.
    const vec2 hut(w * 0.6f, sea - 22);
    Piece(c, RoundRect(hut + vec2(-22, -26), {44, 30}, 3),
          {pal::woodLight, pal::wood, pal::outline, 3.5f, 0.f, 3.f, 0.3f}, hut.y - 26, hut.y + 4);
    c.Fill(RoundRect(hut + vec2(-6, -16), {12, 20}, 2), Paint::Solid(pal::woodDark));
    Piece(c, Polygon({hut + vec2(-32, -22), hut + vec2(0, -52), hut + vec2(32, -22)}),
          {Hex(0xf0b45a), Hex(0xc27a2c), pal::outline, 3.5f, 0.f, 4.f, 0.4f}, hut.y - 52,
          hut.y - 22);
    // Palms: a curved trunk and a crown of fronds.
    auto palm = [&](vec2 foot, float height, float lean) {
        // Must equal at(1) below, because fronds and nuts hang from this point while the trunk is
        // built from `at`.
        const vec2 top = foot + vec2(lean, -height);
        for (int k = 0; k < 6; ++k) {
            const float t0 = static_cast<float>(k) / 6.f, t1 = static_cast<float>(k + 1) / 6.f;
            // The sideways part grows with t squared, so the trunk leaves the ground upright and
            // bends more towards the top. With lean -18 it has moved only 4.5 at half height.
            auto at = [&](float t) { return foot + vec2(lean * t * t, -height * t); };
            Piece(c, Capsule(at(t0), at(t1), 5.f - 1.5f * t0),
                  {pal::woodLight, pal::wood, pal::outline, 3.f, 0.f, 0.f, 0.f}, at(t1).y,
                  at(t0).y);
        }
        for (int f = 0; f < 6; ++f) {
            // The six angles fan over the upper half, from nearly straight right to nearly
            // straight left, and stop 0.05 of a half turn short of level at both ends.
            const float a = -pi * (0.05f + 0.9f * static_cast<float>(f) / 5.f);
            // The + 14 makes the fronds droop: the outermost tips end about 11.5 below the crown,
            // the middle ones about 1 above it. Raising the midpoint by 8 gives the frond its
            // arch.
            const vec2 tip = top + vec2(std::cos(a) * 40.f, std::sin(a) * 16.f + 14.f);
            const vec2 mid = (top + tip) * 0.5f + vec2(0, -8);
            Piece(c, Union(Capsule(top, mid, 6.f), Capsule(mid, tip, 4.f)),
                  {pal::leafLight, pal::leafDark, pal::leafOutline, 3.f, 0.f, 0.f, 0.3f},
                  top.y - 10, tip.y);
        }
        for (const vec2 nut : {vec2{-4, 6}, vec2{4, 7}})
            c.Fill(Circle(top + nut, 4.f), Paint::Solid(pal::woodDark));
    };
    // The two feet stand on the beach above the waterline, and the opposite leans spread the
    // crowns apart.
    palm({w * 0.36f, sea - 12}, 78.f, -18.f);
    palm({w * 0.44f, sea - 16}, 58.f, 14.f);
}

}  // namespace

// Buttons: the rounded ends (radius 0.3 of the height, the outline and the
// base below the body) on each side; rows 40..70 and columns 44..212 are plain.
constexpr glm::vec4 kButtonBorder{44, 42, 44, 40};

// The four margins run left, bottom, right, top, as the button shows: 40 from the top and 112 - 42
// = 70 give its plain rows. Bars and PanelDark use up their full height (20 + 20 = 40, 36 + 36 =
// 72), which leaves no middle row to stretch.
std::vector<SpriteDesign> UiSprites() {
    // Check the drawing function before changing a size here. The icons and WindowTitle use fixed
    // coordinates and would be cut off or leave a gap, Button and the panels read the canvas size,
    // and the pop-ups scale with the width but need a square.
    return {
        {"Wood", 128, 128, Wood},
        {"Stone", 128, 128, Stone},
        {"Sand", 128, 128, Sand},
        {"Diamond", 128, 128, Diamond},
        {"FlyDiamond", 96, 96, FlyDiamond},
        {"Btn_bg@2x", 256, 112, BtnGreen, kButtonBorder},
        {"button00", 256, 112, BtnGrey, kButtonBorder},
        {"BtnYellow", 256, 112, BtnYellow, kButtonBorder},
        {"BtnBlue", 256, 112, BtnBlue, kButtonBorder},
        {"BtnClose", 96, 96, BtnClose},
        {"Panel", 192, 192, Panel, {36, 40, 36, 36}},
        {"PanelDark", 192, 72, PanelDark, {36, 36, 36, 36}},
        {"WindowBg", 512, 640, WindowBg, {64, 70, 64, 64}},
        {"WindowTitle", 480, 112, WindowTitle, {90, 44, 90, 40}},
        {"BarBg", 256, 40, BarBg, {20, 20, 20, 20}},
        {"BarFill", 256, 40, BarFill, {20, 20, 20, 20}},
        {"LevelBadge", 128, 128, LevelBadge},
        {"IconFish", 128, 128, IconFish},
        {"IconSpeed", 128, 128, IconSpeed},
        {"FishNet", 128, 128, FishNet},
        {"IconUpgrade", 128, 128, IconUpgrade},
        {"IconAd", 128, 128, IconAd},
        {"IconCash", 128, 128, IconCash},
        {"IconSurvivor", 128, 128, IconSurvivor},
        {"IconWave", 128, 128, IconWave},
        {"GuideArrow", 128, 128, GuideArrow},
        {"Badge", 64, 64, Badge},
        {"PopupRays", 256, 256, PopupRays},
        {"PopupStar", 320, 320, PopupStar},
        {"PopupGift", 320, 320, PopupGift},
        {"PopupChest", 320, 320, PopupChest},
        {"PopupClock", 320, 320, PopupClock},
        {"icon_sand", 128, 128, IconSandTile},
        {"icon_arbor", 128, 128, IconArbor},
        {"icon_crops", 128, 128, IconCrops},
        {"icon_bonfire", 128, 128, IconBonfire},
        {"icon_tree", 128, 128, IconTree},
        {"icon_bridge", 128, 128, IconBridge},
        {"icon_building", 128, 128, IconBuilding},
        {"LoadingSky", 320, 330, LoadingSky},
        {"LoadingSun", 128, 128, LoadingSun},
        {"LoadingSea", 320, 240, LoadingSea},
        {"LoadingIsland", 320, 160, LoadingIsland},
    };
}

}  // namespace sprites
