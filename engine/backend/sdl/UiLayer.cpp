#include "engine/backend/sdl/UiLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/ShaderSources.h"
#include "engine/log/Log.h"

namespace engine::sdl {

UiLayer::~UiLayer() {
    Release();
}

bool UiLayer::Init(std::string& error) {
    if (!shader.Build("ui layer", shaders::uiLayerVertex, shaders::uiLayerFragment, error))
        return false;
    locSize = shader.Location("u_size");
    locPicture = shader.Location("u_picture");
    return true;
}

void UiLayer::Free(Picture& p) {
    if (p.fbo)
        glDeleteFramebuffers(1, &p.fbo);
    if (p.color)
        glDeleteTextures(1, &p.color);
    if (p.coverVao)
        glDeleteVertexArrays(1, &p.coverVao);
    if (p.coverVbo)
        glDeleteBuffers(1, &p.coverVbo);
    p = Picture{};
}

void UiLayer::Release() {
    Free(before);
    Free(after);
    width = height = 0;
    valid = false;
    last = {};
}

void UiLayer::Quads::Assign(const Quads& from, std::size_t first, std::size_t count) {
    vertices.assign(from.vertices.begin() + static_cast<std::ptrdiff_t>(first * 4),
                    from.vertices.begin() + static_cast<std::ptrdiff_t>((first + count) * 4));
    states.assign(from.states.begin() + static_cast<std::ptrdiff_t>(first),
                  from.states.begin() + static_cast<std::ptrdiff_t>(first + count));
}

bool UiLayer::Same(const Quads& a, std::size_t atA, const Quads& b, std::size_t atB,
                   std::size_t count) {
    static_assert(sizeof(SpriteBatch::Vertex) == 11 * sizeof(float),
                  "vertices are compared byte for byte");
    if (count == 0)
        return true;
    if (std::memcmp(a.vertices.data() + atA * 4, b.vertices.data() + atB * 4,
                    count * 4 * sizeof(SpriteBatch::Vertex)) != 0)
        return false;
    return std::equal(a.states.begin() + static_cast<std::ptrdiff_t>(atA),
                      a.states.begin() + static_cast<std::ptrdiff_t>(atA + count),
                      b.states.begin() + static_cast<std::ptrdiff_t>(atB));
}

// The tiles any of the picture's quads may touch (its corners' box a pixel
// wider, within its scissor), less those it left clear, as rectangles: the
// see-through tiles', then the opaque ones'. Outside them the picture is
// clear, so laying it over there would change nothing. Needs the picture
// bound: it is read back (once per drawing of it, which is rare).
void UiLayer::FindCover(Picture& p) {
    p.cover.clear();
    const int tw = (width + tile - 1) / tile, th = (height + tile - 1) / tile;
    tiles.assign(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th), 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (std::size_t q = 0; q < p.quads.Count(); ++q) {
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (std::size_t k = 0; k < 4; ++k) {
            const glm::vec4 clip = matrix * glm::vec4(p.quads.vertices[q * 4 + k].position, 1.f);
            if (!(clip.w > 0.f)) {
                lo = glm::vec2(-1e30f);  // behind the eye: take the whole frame
                hi = glm::vec2(1e30f);
                break;
            }
            const glm::vec2 at{(clip.x / clip.w * 0.5f + 0.5f) * w,
                               (clip.y / clip.w * 0.5f + 0.5f) * h};
            lo = glm::min(lo, at);
            hi = glm::max(hi, at);
        }
        float x0 = std::floor(lo.x) - 1.f, y0 = std::floor(lo.y) - 1.f;
        float x1 = std::ceil(hi.x) + 1.f, y1 = std::ceil(hi.y) + 1.f;
        const QuadState& s = p.quads.states[q];
        if (s.scissored) {
            x0 = std::max(x0, static_cast<float>(s.scissor.x));
            y0 = std::max(y0, static_cast<float>(s.scissor.y));
            x1 = std::min(x1, static_cast<float>(s.scissor.x + s.scissor.z));
            y1 = std::min(y1, static_cast<float>(s.scissor.y + s.scissor.w));
        }
        x0 = std::max(x0, 0.f);
        y0 = std::max(y0, 0.f);
        x1 = std::min(x1, w);
        y1 = std::min(y1, h);
        if (!(x1 > x0) || !(y1 > y0))
            continue;
        const int tx0 = static_cast<int>(x0) / tile, ty0 = static_cast<int>(y0) / tile;
        const int tx1 = (static_cast<int>(x1) - 1) / tile;
        const int ty1 = (static_cast<int>(y1) - 1) / tile;
        for (int ty = ty0; ty <= ty1; ++ty)
            std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(ty * tw + tx0), tx1 - tx0 + 1,
                        see);
    }
    Classify(tw, th);
    // A short run of opaque tiles between see-through ones in a row is laid
    // over with them: blended, an opaque pixel gives itself all the same,
    // and one rectangle costs the rasteriser less than three (longer runs
    // are cheaper copied).
    {
        constexpr int gap = 2;  // tiles
        for (int ty = 0; ty < th; ++ty) {
            std::uint8_t* row = tiles.data() + static_cast<std::ptrdiff_t>(ty * tw);
            for (int tx = 0; tx < tw; ++tx) {
                if (row[tx] != see)
                    continue;
                int end = tx + 1;
                while (end < tw && row[end] == opaque)
                    ++end;
                if (end < tw && row[end] == see && end - tx - 1 <= gap)
                    std::fill(row + tx + 1, row + end, see);
            }
        }
    }
    coverScratch.clear();
    p.coverPixels = 0;
    p.cover.clear();
    AddRectangles(p, tw, th, see);
    p.coverVertices = static_cast<int>(coverScratch.size() / 2);
    p.seeThroughRects = p.cover.size();
    AddRectangles(p, tw, th, opaque);
    coverScratch.resize(static_cast<std::size_t>(p.coverVertices) * 2);
    if (!p.coverVao) {
        glGenVertexArrays(1, &p.coverVao);
        glGenBuffers(1, &p.coverVbo);
        glBindVertexArray(p.coverVao);
        glBindBuffer(GL_ARRAY_BUFFER, p.coverVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    glBindBuffer(GL_ARRAY_BUFFER, p.coverVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverScratch.size() * sizeof(float)),
                 coverScratch.data(), GL_STATIC_DRAW);
}

// What the picture holds in each touched tile, read back from it (bound):
// nothing (the tile is left out), only opaque pixels (laid over without
// blending: they are copied in), or see-through ones.
void UiLayer::Classify(int tw, int th) {
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            std::uint8_t& t = tiles[static_cast<std::size_t>(ty * tw + tx)];
            if (!t)
                continue;
            int least = 255, most = 0;
            for (int y = ty * tile; y < std::min((ty + 1) * tile, height); ++y) {
                const std::uint8_t* row =
                    pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(tx * tile)) *
                                        4;
                const int n = std::min(tile, width - tx * tile);
                for (int x = 0; x < n; ++x) {
                    least = std::min(least, static_cast<int>(row[x * 4 + 3]));
                    most = std::max(most, static_cast<int>(row[x * 4 + 3]));
                }
            }
            t = most == 0 ? 0 : (least == 255 ? opaque : see);
        }
    }
}

// The tiles marked `kind`, merged into rectangles that do not overlap: rows
// of them, a row's run joining the rectangle above it when it spans the
// same tiles; appended to the picture's cover and to the scratch triangles.
void UiLayer::AddRectangles(Picture& p, int tw, int th, std::uint8_t kind) {
    // Rectangles in tiles (x, y, width, height); those that reached the row
    // above, and so may grow into this one, are from `open` on.
    rects.clear();
    std::size_t open = 0;
    for (int ty = 0; ty < th; ++ty) {
        const std::size_t rowStart = rects.size();
        for (int tx = 0; tx < tw;) {
            if (tiles[static_cast<std::size_t>(ty * tw + tx)] != kind) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tw && tiles[static_cast<std::size_t>(ty * tw + end)] == kind)
                ++end;
            bool joined = false;
            for (std::size_t i = open; i < rowStart; ++i) {
                glm::ivec4& c = rects[i];
                if (c.x == tx && c.z == end - tx && c.y + c.w == ty) {
                    ++c.w;
                    joined = true;
                    break;
                }
            }
            if (!joined)
                rects.push_back({tx, ty, end - tx, 1});
            tx = end;
        }
        const auto reaches = [ty](const glm::ivec4& c) { return c.y + c.w == ty + 1; };
        const auto first = rects.begin() + static_cast<std::ptrdiff_t>(open);
        open += static_cast<std::size_t>(
            std::stable_partition(first, rects.end(),
                                  [&](const glm::ivec4& c) { return !reaches(c); }) -
            first);
    }
    for (const glm::ivec4& c : rects) {
        const int x0 = c.x * tile, y0 = c.y * tile;
        const int x1 = std::min((c.x + c.z) * tile, width);
        const int y1 = std::min((c.y + c.w) * tile, height);
        p.cover.push_back({x0, y0, x1 - x0, y1 - y0});
        p.coverPixels += static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0);
        const float fx0 = static_cast<float>(x0), fy0 = static_cast<float>(y0);
        const float fx1 = static_cast<float>(x1), fy1 = static_cast<float>(y1);
        const float quad[12] = {fx0, fy0, fx1, fy0, fx1, fy1, fx0, fy0, fx1, fy1, fx0, fy1};
        coverScratch.insert(coverScratch.end(), std::begin(quad), std::end(quad));
    }
}

// Draws the picture's quads, the pass's [first, first + count), into it.
bool UiLayer::Draw(Picture& p, SpriteBatch& batch, std::size_t first, unsigned framebuffer) {
    p.cover.clear();
    p.coverVertices = 0;
    p.seeThroughRects = 0;
    p.coverPixels = 0;
    if (p.quads.Count() == 0)
        return true;
    if (!p.fbo) {
        glGenTextures(1, &p.color);
        glBindTexture(GL_TEXTURE_2D, p.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        gl::ClampedSampling(GL_NEAREST, GL_NEAREST);
        glGenFramebuffers(1, &p.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.color, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            Free(p);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClear(GL_COLOR_BUFFER_BIT);
    batch.DrawRange(first, first + p.quads.Count());
    FindCover(p);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    ++redrawn;
    return true;
}

void UiLayer::Composite(const Picture& p, unsigned framebuffer) {
    if (p.cover.empty())
        return;
    pixelsLaid += p.coverPixels;
    if (p.coverVertices > 0) {
        shader.Use();
        glUniform2f(locSize, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(locPicture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, p.color);
        glBindVertexArray(p.coverVao);
        glDisable(GL_SCISSOR_TEST);
        glDrawArrays(GL_TRIANGLES, 0, p.coverVertices);
        glBindVertexArray(0);
    }
    if (p.cover.size() > p.seeThroughRects) {
        // Premultiplied and opaque, blending would give the picture's own
        // pixels: they are copied in (a copy where the formats agree, as
        // the picture's and the frame's do).
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, p.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        for (std::size_t i = p.seeThroughRects; i < p.cover.size(); ++i) {
            const glm::ivec4& r = p.cover[i];
            glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
}

void UiLayer::Present(SpriteBatch& batch, unsigned framebuffer, int w, int h,
                      std::uint64_t textures) {
    redrawn = reused = 0;
    pixelsLaid = 0;
    batch.Seal();
    if (batch.Flushed()) {
        // Too many quads for one upload: part of them is in the frame already.
        quadsDrawn = batch.QuadCount();
        batch.End();
        valid = false;
        last = {};
        return;
    }
    // This pass's quads and their states.
    now.vertices.assign(batch.Vertices().begin(), batch.Vertices().end());
    now.states.resize(batch.QuadCount());
    for (const SpriteBatch::Run& r : batch.Runs())
        std::fill_n(
            now.states.begin() + static_cast<std::ptrdiff_t>(r.firstQuad), r.quadCount,
            QuadState{r.picture, r.glyphs, r.scissored, r.scissored ? r.scissor : glm::ivec4(0)});

    if (!valid || textures != keptTextures || w != width || h != height ||
        batch.Matrix() != matrix) {
        // Nothing kept shows what this pass would.
        if (w != width || h != height) {
            Free(before);
            Free(after);
            width = w;
            height = h;
        }
        before.quads = {};
        after.quads = {};
        before.coverVertices = after.coverVertices = 0;
        before.cover.clear();
        after.cover.clear();
        last = {};
        matrix = batch.Matrix();
        keptTextures = textures;
        valid = true;
    }

    // What stayed as it was since the last pass: its first and last quads.
    const std::size_t n = now.Count(), m = last.Count(), both = std::min(n, m);
    std::size_t same = 0;
    while (same < both && Same(now, same, last, same, 1))
        ++same;
    std::size_t sameAtEnd = 0;
    while (sameAtEnd < both - same && Same(now, n - 1 - sameAtEnd, last, m - 1 - sameAtEnd, 1))
        ++sameAtEnd;
    if (same == n && n == m)
        sameAtEnd = 0;  // all of it: one picture

    const std::size_t nb = before.quads.Count(), na = after.quads.Count();
    const bool served =
        nb + na <= n && Same(now, 0, before.quads, 0, nb) && Same(now, n - na, after.quads, 0, na);
    const std::size_t wanted = n - same - sameAtEnd;  // drawn every frame if rebuilt
    if (!served || n - nb - na >= wanted + narrower || (wanted == 0 && n - nb - na > 0)) {
        before.quads.Assign(now, 0, same);
        after.quads.Assign(now, n - sameAtEnd, sameAtEnd);
        if (!Draw(before, batch, 0, framebuffer) ||
            !Draw(after, batch, n - sameAtEnd, framebuffer)) {
            if (!warned)
                Log::Warning(
                    "render: the UI's pictures cannot be made; the UI is drawn every frame");
            warned = true;
            Release();
            quadsDrawn = n;
            batch.End();
            return;
        }
    } else {
        reused = (nb > 0 ? 1 : 0) + (na > 0 ? 1 : 0);
    }
    Composite(before, framebuffer);
    const std::size_t from = before.quads.Count(), to = n - after.quads.Count();
    batch.DrawRange(from, to);
    quadsDrawn = to - from;
    Composite(after, framebuffer);
    batch.Discard();
    std::swap(last, now);
}

}  // namespace engine::sdl
