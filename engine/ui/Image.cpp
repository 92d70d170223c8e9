/*
 * Builds the meshes of sprite images: a plain quad, a bordered grid whose corners keep their
 * proportions, or a partial fill cut straight or swept by angle; raw images get a quad with a free
 * texture rectangle. Setters ignore equal values and otherwise mark the graphic dirty, and the
 * next mesh request reaches OnPopulateMesh, which picks the builder. Fills are worked out in the
 * unit square, and the same coordinates serve as position within the rectangle and as texture
 * point, so a fill uncovers the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Where the ray from `c` at angle `a` leaves the unit square.
glm::vec2 BoundaryPoint(glm::vec2 c, float a) {
    const glm::vec2 d{std::cos(a), std::sin(a)};
    constexpr float eps = 1e-6f;
    // Each axis gives the distance to the side the ray is heading for, and the smallest is where
    // it leaves the square. From (0.5, 0.5) at angle 0 only the x test applies: t is 0.5 and the
    // point is (1, 0.5). The `eps` tests skip an axis the ray runs almost parallel to, which would
    // divide by nearly zero.
    float t = 1e9f;
    if (d.x > eps)
        t = std::min(t, (1.f - c.x) / d.x);
    if (d.x < -eps)
        t = std::min(t, -c.x / d.x);
    if (d.y > eps)
        t = std::min(t, (1.f - c.y) / d.y);
    if (d.y < -eps)
        t = std::min(t, -c.y / d.y);
    return glm::clamp(c + d * t, glm::vec2(0.f), glm::vec2(1.f));
}

// The part of the unit square swept from angle a0 through `sweep` radians
// (negative: clockwise) around `c`, as a fan: c first, then the boundary.
int SweptFan(glm::vec2 c, float a0, float sweep, std::array<glm::vec2, 8>& fan) {
    // At most seven points are written: the centre, the two ends of the sweep and four corners, so
    // the array of eight is large enough.
    int n = 0;
    fan[n++] = c;
    fan[n++] = BoundaryPoint(c, a0);
    struct Corner {
        float progress;
        glm::vec2 p;
    };
    std::array<Corner, 4> corners;
    int count = 0;
    const float span = std::abs(sweep);
    const float dir = sweep < 0.f ? -1.f : 1.f;
    for (const glm::vec2 k : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
        const glm::vec2 d = k - c;
        // When the centre is itself a corner, as in a Radial90 fill, that corner has no direction
        // from it and is left out.
        if (glm::dot(d, d) < 1e-10f)
            continue;
        // The angle travelled from a0 in the direction of the sweep, wrapped into 0 to 2 pi, so
        // both directions sort the same way. Clockwise from -90 degrees around the middle, the
        // corner (0, 0) lies at -135 degrees and gets a progress of 45.
        float progress = dir * (std::atan2(d.y, d.x) - a0);
        progress = std::fmod(progress, 2.f * kPi);
        if (progress < 0.f)
            progress += 2.f * kPi;
        // Corners beyond the sweep are dropped, and so are those at its very ends, where a
        // boundary point already stands and a second one would add an empty triangle.
        if (progress > 1e-5f && progress < span - 1e-5f)
            corners[count++] = {progress, k};
    }
    // At most four: an insertion sort.
    for (int i = 1; i < count; ++i) {
        for (int k = i; k > 0 && corners[k].progress < corners[k - 1].progress; --k)
            std::swap(corners[k], corners[k - 1]);
    }
    for (int i = 0; i < count; ++i)
        fan[n++] = corners[i].p;
    fan[n++] = BoundaryPoint(c, a0 + sweep);
    return n;
}

}  // namespace

void Image::SetSprite(SpritePtr value) {
    if (value == sprite)
        return;
    sprite = std::move(value);
    SetAllDirty();
}

void Image::SetOverrideSprite(SpritePtr value) {
    if (value == overrideSprite)
        return;
    overrideSprite = std::move(value);
    SetAllDirty();
}

void Image::SetType(Type value) {
    if (value != type) {
        type = value;
        SetVerticesDirty();
    }
}

void Image::SetPreserveAspect(bool value) {
    if (value != preserveAspect) {
        preserveAspect = value;
        SetVerticesDirty();
    }
}

void Image::SetFillMethod(FillMethod value) {
    if (value != fillMethod) {
        fillMethod = value;
        // The origin number means a side, an edge or a corner depending on the method, so an old
        // one is not carried over. Set the method first and the origin after it.
        fillOrigin = 0;
        SetVerticesDirty();
    }
}

void Image::SetFillOrigin(int value) {
    if (value != fillOrigin) {
        fillOrigin = value;
        SetVerticesDirty();
    }
}

void Image::SetFillAmount(float value) {
    // NaN compares unequal to everything, itself included, so storing it would mark the mesh dirty
    // on every call; it counts as empty instead.
    value = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f);
    if (value != fillAmount) {
        fillAmount = value;
        SetVerticesDirty();
    }
}

void Image::SetFillClockwise(bool value) {
    if (value != fillClockwise) {
        fillClockwise = value;
        SetVerticesDirty();
    }
}

void Image::SetFillCenter(bool value) {
    if (value != fillCenter) {
        fillCenter = value;
        SetVerticesDirty();
    }
}

// Sprite pixels per canvas unit: a sprite of 200 on a canvas whose reference is 100 gives 2, so 64
// pixels are drawn 32 units wide.
float Image::PixelsPerUnit() const {
    const SpritePtr& s = ActiveSprite();
    const float spritePpu = s ? s->pixelsPerUnit : 100.f;
    const Canvas* c = canvas();
    const float referencePpu = c ? c->ReferencePixelsPerUnit() : 100.f;
    const float ratio = spritePpu / referencePpu;
    // Callers divide by this, so a zero, negative or non-finite ratio is replaced by 1.
    return std::isfinite(ratio) && ratio > 0.f ? ratio : 1.f;
}

void Image::SetNativeSize() {
    const SpritePtr& s = ActiveSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt)
        return;
    rt->SetAnchorMax(rt->AnchorMin());
    rt->SetSizeDelta(glm::vec2(static_cast<float>(s->width), static_cast<float>(s->height)) /
                     PixelsPerUnit());
}

Rect Image::DrawRect(const Rect& rect) const {
    const SpritePtr& s = ActiveSprite();
    if (!preserveAspect || !s || s->width <= 0 || s->height <= 0 || rect.width <= 0.f ||
        rect.height <= 0.f)
        return rect;
    const RectTransform* rt = rectTransform();
    const glm::vec2 pivot = rt ? rt->Pivot() : glm::vec2(0.5f);
    const float spriteRatio = static_cast<float>(s->width) / static_cast<float>(s->height);
    Rect r = rect;
    // A sprite wider than the rectangle keeps the full width and loses height, otherwise the
    // reverse, and the pivot shares out the spare room. A 2:1 sprite in a 100 by 100 rectangle
    // becomes 100 by 50, moved up 25 with the pivot at 0.5 and not at all at 0.
    if (spriteRatio > rect.width / rect.height) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

void Image::OnPopulateMesh(UiMesh& mesh, const Rect& rect) {
    const SpritePtr& s = ActiveSprite();
    // AddSliced dereferences the sprite and divides by its size without checking, so these tests
    // are its precondition. A sliced image that does not meet them is drawn as a plain quad.
    if (type == Type::Sliced && s && s->HasBorder() && s->width > 0 && s->height > 0)
        AddSliced(mesh, rect);  // fills its rectangle: no aspect to preserve
    else if (type == Type::Filled)
        AddFilled(mesh, DrawRect(rect));
    else
        Graphic::OnPopulateMesh(mesh, DrawRect(rect));
}

void Image::AddSliced(UiMesh& mesh, const Rect& r) const {
    const Sprite& s = *ActiveSprite();
    const glm::vec2 pixels{static_cast<float>(s.width), static_cast<float>(s.height)};
    // Border strips in canvas units: left, bottom, right, top.
    glm::vec4 b = glm::max(s.border, glm::vec4(0.f)) / PixelsPerUnit();
    // A rectangle narrower (lower) than its two borders shrinks them in
    // proportion, so the corners meet and never overlap or turn inside out.
    const float width = std::max(r.width, 0.f), height = std::max(r.height, 0.f);
    // With borders of 20 and 40 in a width of 30, k is 0.5 and they become 10 and 20. The sum
    // exceeds a width of at least zero here, so the divisor is positive.
    if (b.x + b.z > width) {
        const float k = width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > height) {
        const float k = height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    // Four lines each way; the texture points stay on the border pixels
    // whatever size the strips are drawn at.
    const float xs[4] = {r.x, r.x + b.x, r.x + width - b.z, r.x + width};
    const float ys[4] = {r.y, r.y + b.y, r.y + height - b.w, r.y + height};
    // Taken from the unscaled border in sprite pixels: 10 pixels on each side of a 100 pixel
    // sprite give 0, 0.1, 0.9 and 1.
    const float us[4] = {0.f, s.border.x / pixels.x, 1.f - s.border.z / pixels.x, 1.f};
    const float vs[4] = {0.f, s.border.y / pixels.y, 1.f - s.border.w / pixels.y, 1.f};
    const Color c = GetColor();
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // All 16 vertices are added row by row even when some cells are skipped below, because `at`
    // relies on the full grid: at(2, 1) is first + 6.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            mesh.AddVert({xs[x], ys[y]}, {us[x], vs[y]}, c);
    }
    auto at = [first](int x, int y) { return first + static_cast<std::uint32_t>(y * 4 + x); };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter)
                continue;
            // A strip of no size (a zero border, a rectangle just as large as
            // its borders) adds nothing.
            if (!(xs[x + 1] > xs[x]) || !(ys[y + 1] > ys[y]))
                continue;
            mesh.AddTriangle(at(x, y), at(x, y + 1), at(x + 1, y + 1));
            mesh.AddTriangle(at(x + 1, y + 1), at(x + 1, y), at(x, y));
        }
    }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r) const {
    if (fillAmount <= 0.f)
        return;
    const Color c = GetColor();
    auto vertex = [&](glm::vec2 n) {
        return mesh.AddVert({r.x + n.x * r.width, r.y + n.y * r.height}, n, c);
    };
    const float a = fillAmount;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        glm::vec2 min(0.f), max(1.f);
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        // Origin 1 fills from the right or top, any other value from the left or bottom. A quarter
        // fill runs from 0.75 to 1 in the first case and from 0 to 0.25 in the second.
        if (fillOrigin == 1)
            min[axis] = 1.f - a;
        else
            max[axis] = a;
        const auto v0 = vertex(min), v1 = vertex({min.x, max.y}), v2 = vertex(max),
                   v3 = vertex({max.x, min.y});
        mesh.AddTriangle(v0, v1, v2);
        mesh.AddTriangle(v2, v3, v0);
        return;
    }
    // Radial wipes work in the unit square, so a half fill covers half of any
    // rectangle; the sweep starts at the origin edge or corner.
    glm::vec2 centre{0.5f, 0.5f};
    float start = 0.f;
    float full = 2.f * kPi;
    // The origin is stored unchecked by its setter, so it is clamped here before it indexes the
    // four-entry tables.
    const int origin = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        static constexpr glm::vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Degrees from each corner towards the middle of the square. The sweep starts half its
        // full angle to one side of that: origin 0 clockwise starts at 45 + 45 = 90 degrees, along
        // the left edge, and ends at 0, along the bottom.
        static constexpr float kInward[4] = {45.f, -45.f, -135.f, 135.f};
        centre = kCorners[origin];
        full = kPi * 0.5f;
        start = glm::radians(kInward[origin]) + (fillClockwise ? full * 0.5f : -full * 0.5f);
    } else if (fillMethod == FillMethod::Radial180) {
        static constexpr glm::vec2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        // Degrees from each edge's midpoint straight into the square. Origin 0 clockwise starts at
        // 180 degrees and turns over the top to 0.
        static constexpr float kInward[4] = {90.f, 0.f, -90.f, 180.f};
        centre = kEdges[origin];
        full = kPi;
        start = glm::radians(kInward[origin]) + (fillClockwise ? full * 0.5f : -full * 0.5f);
    } else {
        // A full turn starts towards the bottom, right, top or left, for origins 0 to 3.
        static constexpr float kStart[4] = {-90.f, 0.f, 90.f, 180.f};
        start = glm::radians(kStart[origin]);
    }
    std::array<glm::vec2, 8> fan;
    // Angles grow counter-clockwise, so a clockwise fill is a negative sweep. A full-turn fill of
    // one half from origin 0, clockwise, yields the centre, (0.5, 0), (0, 0), (0, 1) and (0.5, 1):
    // three triangles covering the left half.
    const int n = SweptFan(centre, start, (fillClockwise ? -full : full) * a, fan);
    const auto hub = vertex(fan[0]);
    auto previous = vertex(fan[1]);
    // Neighbouring triangles share the hub and one boundary vertex, so n points make n - 2
    // triangles.
    for (int i = 2; i < n; ++i) {
        const auto next = vertex(fan[i]);
        mesh.AddTriangle(hub, previous, next);
        previous = next;
    }
}

void RawImage::SetTexture(SpritePtr value) {
    if (value == texture)
        return;
    texture = std::move(value);
    SetAllDirty();
}

void RawImage::SetUvRect(const Rect& value) {
    if (value == uvRect)
        return;
    uvRect = value;
    SetVerticesDirty();
}

// The texture rectangle is used as given: a width of 0.5 stretches half the texture over the whole
// quad. No aspect ratio is kept here.
void RawImage::OnPopulateMesh(UiMesh& mesh, const Rect& r) {
    const Color c = GetColor();
    const Rect& uv = uvRect;
    mesh.AddQuad({{{r.x, r.y}, {uv.x, uv.y}, c},
                  {{r.x, r.YMax()}, {uv.x, uv.YMax()}, c},
                  {{r.XMax(), r.YMax()}, {uv.XMax(), uv.YMax()}, c},
                  {{r.XMax(), r.y}, {uv.XMax(), uv.y}, c}});
}

}  // namespace engine
