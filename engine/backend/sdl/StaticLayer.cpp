/*
 * Decides when a drawn picture can stand in for drawing again, and holds that picture in an
 * offscreen framebuffer. StaticLayerPolicy only compares keys and touches no GL, while StaticLayer
 * owns the buffers, which Keep fills and Restore copies back. The two share no state, so a caller
 * that loses the buffers has to tell the policy through Forget.
 */
#include "engine/backend/sdl/StaticLayer.h"

#include "engine/backend/sdl/Gl.h"
#include "engine/log/Log.h"

namespace engine::sdl {

// One key three times running gives Draw, DrawAndKeep, Reuse. A passing key does not drop the kept
// one: with A kept, B then A give Draw, Reuse.
StaticLayerPolicy::Step StaticLayerPolicy::Next(const StaticLayerKey& key) {
    if (kept && key == keptKey)
        return Step::Reuse;
    const bool steady = hasLast && key == last;
    last = key;
    hasLast = true;
    if (!steady)
        return Step::Draw;
    keptKey = key;
    kept = true;
    return Step::DrawAndKeep;
}

void StaticLayerPolicy::Forget() {
    kept = false;
    // Without this an unchanged key would be kept on the very next frame instead of waiting for
    // two again.
    hasLast = false;
}

StaticLayer::~StaticLayer() {
    Release();
}

void StaticLayer::Release() {
    if (fbo)
        glDeleteFramebuffers(1, &fbo);
    if (color)
        glDeleteRenderbuffers(1, &color);
    if (depth)
        glDeleteRenderbuffers(1, &depth);
    // Zeroed names make a second Release do nothing and the next Ensure build afresh.
    fbo = color = depth = 0;
    width = height = 0;
}

bool StaticLayer::Ensure(int w, int h) {
    if (fbo && w == width && h == height)
        return true;
    Release();
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        Log::Warning(
            "render: the static layer's buffers cannot be made; the island is drawn "
            "every frame");
        // Deleting the bound framebuffer leaves 0 bound, so Keep binds the caller's again when
        // this fails.
        Release();
        return false;
    }
    width = w;
    height = h;
    return true;
}

namespace {

void Copy(const glm::ivec4& r, GLbitfield what) {
    if (r.z <= 0 || r.w <= 0)
        return;
    // The blit takes corners, not sizes: {10, 20, 30, 40} runs from (10, 20) to (40, 60). Depth
    // may only be copied with GL_NEAREST.
    glBlitFramebuffer(r.x, r.y, r.x + r.z, r.y + r.w, r.x, r.y, r.x + r.z, r.y + r.w, what,
                      GL_NEAREST);
}

}  // namespace

bool StaticLayer::Keep(unsigned framebuffer, int w, int h, const glm::ivec4& color,
                       const glm::ivec4& depth) {
    if (!Ensure(w, h)) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return false;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    if (color == depth) {
        Copy(color, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        Copy(color, GL_COLOR_BUFFER_BIT);
        Copy(depth, GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

// Call only after a Keep that succeeded, with no Release since: an fbo of 0 would read the default
// framebuffer.
void StaticLayer::Restore(unsigned framebuffer, const glm::ivec4& color,
                          const glm::ivec4& depth) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    if (color == depth) {
        Copy(color, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        Copy(color, GL_COLOR_BUFFER_BIT);
        Copy(depth, GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace engine::sdl
