/*
 * Keeps an offscreen colour and depth framebuffer at the requested size and sample count, and
 * moves its finished picture to the window or into memory. Ensure must succeed before drawing;
 * then the order is Bind, draw, Resolve, and BlitToWindow or ReadPixels. With samples, the last
 * two read the resolve framebuffer, so without Resolve they would see an old picture. Apart from
 * Bind, the methods that bind framebuffers leave the window's bound when done.
 */
#include "engine/backend/sdl/RenderTarget.h"

#include "engine/backend/sdl/Gl.h"
#include "engine/log/Log.h"

namespace engine::sdl {

RenderTarget::~RenderTarget() {
    Destroy();
}

// Needs the GL context current if anything was created. Zeroing the names makes a repeated call
// harmless, which Create relies on.
void RenderTarget::Destroy() {
    if (drawFbo)
        glDeleteFramebuffers(1, &drawFbo);
    if (resolveFbo)
        glDeleteFramebuffers(1, &resolveFbo);
    const unsigned rbs[3] = {colorRb, depthRb, resolveRb};
    for (unsigned rb : rbs) {
        if (rb)
            glDeleteRenderbuffers(1, &rb);
    }
    drawFbo = resolveFbo = colorRb = depthRb = resolveRb = 0;
}

bool RenderTarget::Create(int w, int h, int s) {
    Destroy();
    glGenFramebuffers(1, &drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glGenRenderbuffers(1, &colorRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // With 0 samples the draw framebuffer is already single-sampled and can be read directly, so
    // resolveFbo stays 0 and readers fall back to drawFbo.
    if (ok && s > 0) {
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glGenRenderbuffers(1, &resolveRb);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveRb);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (!ok)
        Destroy();
    return ok;
}

bool RenderTarget::Ensure(int w, int h, int s) {
    if (w <= 0 || h <= 0)
        return false;
    if (w == width && h == height && s == samples && drawFbo)
        return true;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamps to 0..maxSamples: with a limit of 4, a request for 8 creates 4, yet `samples` stores
    // 8, so the next identical call returns early.
    int wanted = s > maxSamples ? maxSamples : (s < 0 ? 0 : s);
    if (!Create(w, h, wanted)) {
        if (wanted > 0)
            Log::WarningF("render: {}x multisampling is not available; edges are not smoothed",
                          wanted);
        wanted = 0;
        if (!Create(w, h, 0)) {
            Log::ErrorF("render: no {}x{} framebuffer could be made", w, h);
            // No valid request has size 0, so the next call tries again.
            width = height = 0;
            return false;
        }
    }
    width = w;
    height = h;
    samples = s;  // what was asked, so a refused count is not retried every frame
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    glViewport(0, 0, width, height);
}

void RenderTarget::Resolve() const {
    if (!resolveFbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
    // A multisampled blit cannot scale, so both rectangles are the same; only colour is resolved,
    // not depth.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BlitToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo ? resolveFbo : drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Stretches the picture when the sizes differ, hence the linear filter.
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo ? resolveFbo : drawFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Restores GL's default of 4 for other readers.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine::sdl
