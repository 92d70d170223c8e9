#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sprites {

using Color = glm::vec4;  // straight alpha, 0..1

// A signed distance in pixels: negative inside the shape.
using Shape = std::function<float(glm::vec2)>;

// How a shape is coloured: one colour, a linear gradient from p0 to p1, or
// a radial one from p0 out to radius.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color a{1.f};
    Color b{1.f};
    glm::vec2 p0{0.f};
    glm::vec2 p1{0.f};
    float radius = 1.f;

    static Paint Solid(Color c) { return {Kind::Solid, c, c}; }
    static Paint Linear(Color from, Color to, glm::vec2 p0, glm::vec2 p1) {
        return {Kind::Linear, from, to, p0, p1};
    }
    static Paint Vertical(Color top, Color bottom, float y0, float y1) {
        return Linear(top, bottom, {0.f, y0}, {0.f, y1});
    }
    static Paint Radial(Color inner, Color outer, glm::vec2 centre, float radius) {
        return {Kind::Radial, inner, outer, centre, {}, radius};
    }
    Color At(glm::vec2 p) const;
};

// An RGBA picture drawn with anti-aliased shapes: each pixel's coverage
// comes from the shape's distance at the pixel centre, blended "over" in
// premultiplied form. Coordinates are pixels, y down.
class Canvas {
  public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    // Fills the shape; `soften` widens the edge into a blur of that many
    // pixels (shadows, glows); `opacity` scales the paint's alpha.
    void Fill(const Shape& shape, const Paint& paint, float soften = 0.f, float opacity = 1.f);
    // Fills the part of `shape` inside `clip`.
    void FillClipped(const Shape& shape, const Shape& clip, const Paint& paint, float soften = 0.f,
                     float opacity = 1.f);
    // A band `width` pixels wide centred on the shape's outline.
    void Stroke(const Shape& shape, float width, const Paint& paint);

    // Writes an 8-bit RGBA PNG; transparent pixels keep the colour of their
    // nearest drawn neighbour so filtering never shows a dark fringe.
    bool SavePng(const std::string& file) const;

  private:
    int width, height;
    std::vector<glm::vec4> pixels;  // premultiplied
};

// Shapes.
Shape Circle(glm::vec2 centre, float radius);
Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
Shape RoundRect(glm::vec2 topLeft, glm::vec2 size, float radius);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
Shape Polygon(std::vector<glm::vec2> points);
Shape Star(glm::vec2 centre, float outer, float inner, int points, float turn = 0.f);

// Combinations.
Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape s, float pixels);
Shape Move(Shape s, glm::vec2 by);
Shape Rotate(Shape s, glm::vec2 centre, float radians);

// Colours from 0xRRGGBB (and an alpha), and shades of a colour.
Color Hex(unsigned rgb, float alpha = 1.f);
Color Mix(Color a, Color b, float t);
Color Darker(Color c, float amount);
Color Lighter(Color c, float amount);
Color WithAlpha(Color c, float alpha);

}  // namespace sprites
