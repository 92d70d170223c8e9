/*
 * Rasterises shapes, given as signed-distance functions, onto a float picture and encodes it as
 * PNG. The shape builders return closures that capture their parameters by value, and the
 * combinators wrap other closures, so a whole shape is evaluated afresh at each pixel centre. Fill
 * and Stroke both end in FillClipped, which turns distance into coverage, asks the paint for a
 * colour and blends it over the stored premultiplied pixels, so later calls cover earlier ones.
 * SavePng converts to straight colour in a copy and leaves the canvas unchanged.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace sprites {

Color Paint::At(glm::vec2 p) const {
    switch (kind) {
        case Kind::Solid:
            return a;
        case Kind::Linear: {
            // Projects p onto the line p0 to p1. With p0 = (0, 10), p1 = (0, 30) and p.y = 15, t
            // is 5 * 20 / 400 = 0.25. Coinciding end points give plain colour a.
            const glm::vec2 d = p1 - p0;
            const float len2 = glm::dot(d, d);
            const float t = len2 > 0.f ? std::clamp(glm::dot(p - p0, d) / len2, 0.f, 1.f) : 0.f;
            return Mix(a, b, t);
        }
        case Kind::Radial: {
            const float t = std::clamp(glm::length(p - p0) / std::max(radius, 1e-3f), 0.f, 1.f);
            return Mix(a, b, t);
        }
    }
    return a;
}

Canvas::Canvas(int w, int h)
    : width(w),
      height(h),
      pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), glm::vec4(0.f)) {}

namespace {

// Without softening, the edge is a one-pixel ramp: distance -0.5 is full, 0 is half and 0.5 is
// empty. With softening, a smoothstep runs from -soften to +soften: distance 2 at soften 4 gives t
// = 0.25 and coverage 0.156.
float Coverage(float distance, float soften) {
    if (soften <= 0.f)
        return std::clamp(0.5f - distance, 0.f, 1.f);
    const float t = std::clamp(0.5f - distance / (2.f * soften), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

void Canvas::FillClipped(const Shape& shape, const Shape& clip, const Paint& paint, float soften,
                         float opacity) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = shape(p);
            // The larger of two distances is negative only inside both shapes. Fill passes
            // nullptr, which makes an empty function and skips this.
            if (clip)
                d = std::max(d, clip(p));
            const float cover = Coverage(d, soften);
            if (cover <= 0.f)
                continue;
            const Color c = paint.At(p);
            const float a = c.a * cover * opacity;
            glm::vec4& dst = pixels[static_cast<std::size_t>(y * width + x)];
            dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.f - a);
        }
    }
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float soften, float opacity) {
    FillClipped(shape, nullptr, paint, soften, opacity);
}

void Canvas::Stroke(const Shape& shape, float w, const Paint& paint) {
    // The absolute distance folds inside onto outside, so w = 4 covers distances from -2 to 2.
    Fill([shape, w](glm::vec2 p) { return std::fabs(shape(p)) - w * 0.5f; }, paint);
}

bool Canvas::SavePng(const std::string& file) const {
    std::vector<std::uint8_t> out(pixels.size() * 4);
    // Straight colours; empty pixels borrow the nearest coloured one so that
    // bilinear filtering at the edge blends towards the edge colour.
    std::vector<glm::vec3> straight(pixels.size(), glm::vec3(-1.f));
    // A red value of -1 marks a pixel without colour; nearly transparent pixels keep it, which
    // also avoids dividing by a tiny alpha.
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i].a > 1e-4f)
            straight[i] = glm::vec3(pixels[i]) / pixels[i].a;
    }
    // Each pass spreads colour by one pixel, diagonals included, so it reaches four pixels out.
    // Reading `straight` while writing `next` keeps a pass from feeding on its own results.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<glm::vec3> next = straight;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto i = static_cast<std::size_t>(y * width + x);
                if (straight[i].x >= 0.f)
                    continue;
                glm::vec3 sum(0.f);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                            continue;
                        const glm::vec3& c = straight[static_cast<std::size_t>(ny * width + nx)];
                        if (c.x >= 0.f) {
                            sum += c;
                            ++n;
                        }
                    }
                }
                if (n > 0)
                    next[i] = sum / static_cast<float>(n);
            }
        }
        straight.swap(next);
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixels beyond the reach of the passes become black. Alpha still comes from the untouched
        // picture, so borrowed colour adds no visible pixels.
        const glm::vec3 c = straight[i].x >= 0.f ? straight[i] : glm::vec3(0.f);
        const auto q = [](float v) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
        };
        out[i * 4 + 0] = q(c.r);
        out[i * 4 + 1] = q(c.g);
        out[i * 4 + 2] = q(c.b);
        out[i * 4 + 3] = q(pixels[i].a);
    }
    // This is a global of stb_image_write, so it also holds for later PNG writes in the process.
    stbi_write_png_compression_level = 9;
    return stbi_write_png(file.c_str(), width, height, 4, out.data(), width * 4) != 0;
}

Shape Circle(glm::vec2 c, float r) {
    return [c, r](glm::vec2 p) { return glm::length(p - c) - r; };
}

Shape Ellipse(glm::vec2 c, glm::vec2 radii) {
    // Scaled-circle distance: exact on the axes, close enough elsewhere for
    // a one-pixel edge.
    return [c, radii](glm::vec2 p) {
        // k is 1 on the outline; dividing k - 1 by the length of its gradient turns it into
        // pixels. For radii (10, 5) and a point 12 right of the centre, k = 1.2, the gradient is
        // 0.1 and the distance 2.
        const glm::vec2 q = (p - c) / radii;
        const float k = glm::length(q);
        // The gradient is undefined at the centre, so the distance to the nearest outline point is
        // returned directly.
        if (k < 1e-5f)
            return -std::min(radii.x, radii.y);
        const glm::vec2 grad = q / (radii * k);
        return (k - 1.f) / glm::length(grad);
    };
}

Shape RoundRect(glm::vec2 topLeft, glm::vec2 size, float radius) {
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 centre = topLeft + half;
    // The radius cannot exceed half the shorter side: 40 by 20 with radius 50 gets 10, a pill.
    const float r = std::min({radius, half.x, half.y});
    return [centre, half, r](glm::vec2 p) {
        // q is measured from the corner circle's centre, folded into one quadrant. The first term
        // below handles points past it, the second those deeper inside.
        const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
        return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float r) {
    return [a, b, r](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // Clamping h to the segment gives the round ends. The end points must differ, since their
        // squared distance is the divisor.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
        return glm::length(pa - ba * h) - r;
    };
}

Shape Polygon(std::vector<glm::vec2> v) {
    // Exact distance to the closed outline, signed by the crossing rule.
    return [v = std::move(v)](glm::vec2 p) {
        float d = std::numeric_limits<float>::max();
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included.
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const float h = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
            d = std::min(d, glm::length(w - e * h));
            // The strict comparison counts a vertex shared by two edges consistently and rejects
            // horizontal edges before the division by their height.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

Shape Star(glm::vec2 c, float outer, float inner, int n, float turn) {
    std::vector<glm::vec2> pts;
    for (int i = 0; i < n * 2; ++i) {
        // Points alternate between outer and inner radius, pi / n apart; the quarter turn back
        // puts the first tip at the top, as y points down.
        const float a =
            turn + static_cast<float>(i) * 3.14159265f / static_cast<float>(n) - 1.5707963f;
        const float r = i % 2 == 0 ? outer : inner;
        pts.emplace_back(c.x + std::cos(a) * r, c.y + std::sin(a) * r);
    }
    return Polygon(std::move(pts));
}

Shape Union(Shape a, Shape b) {
    return [a, b](glm::vec2 p) { return std::min(a(p), b(p)); };
}
Shape Intersect(Shape a, Shape b) {
    return [a, b](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    // Negating b swaps its inside and outside: a = -3 and b = -1 give max(-3, 1) = 1, outside.
    return [a, b](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Grow(Shape s, float px) {
    return [s, px](glm::vec2 p) { return s(p) - px; };
}
Shape Move(Shape s, glm::vec2 by) {
    // The sample point moves the opposite way, which shifts the shape by `by`.
    return [s, by](glm::vec2 p) { return s(p - by); };
}
Shape Rotate(Shape s, glm::vec2 c, float radians) {
    // Sampling uses the inverse rotation, so a positive angle turns the shape clockwise on screen.
    // Sine and cosine are computed once, not per pixel.
    const float cs = std::cos(-radians), sn = std::sin(-radians);
    return [s, c, cs, sn](glm::vec2 p) {
        const glm::vec2 d = p - c;
        return s(c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    };
}

Color Hex(unsigned rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.f, static_cast<float>(rgb & 0xFF) / 255.f,
            alpha};
}
Color Mix(Color a, Color b, float t) {
    // t is not clamped here; Paint::At clamps it beforehand.
    return a + (b - a) * t;
}
Color Darker(Color c, float amount) {
    return {c.r * (1.f - amount), c.g * (1.f - amount), c.b * (1.f - amount), c.a};
}
Color Lighter(Color c, float amount) {
    return {c.r + (1.f - c.r) * amount, c.g + (1.f - c.g) * amount, c.b + (1.f - c.b) * amount,
            c.a};
}
Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

}  // namespace sprites
