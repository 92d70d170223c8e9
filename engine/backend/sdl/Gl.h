#pragma once

// The OpenGL declarations every file of the window backend draws with.
//
// The desktop build loads functions through epoxy and can drive either a
// desktop GL 3.3 core or an OpenGL ES 3.0 context. The GLES build (the
// ISLAND_GLES_ONLY option, and the phone) sees the GLES 3.0 headers alone and
// links the system's GLES library, so a desktop-only call or enum does not
// compile.
#if ISLAND_GLES_ONLY
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::sdl::gl {

// Of the current context: whether it is desktop OpenGL (not ES), and its
// version as major x 10 + minor (33 for 3.3, 30 for ES 3.0).
bool IsDesktop();
int Version();

// The bound 2D texture samples with these filters and never wraps: a
// sprite, a glyph or a screen picture must not bleed in from its far edge.
void ClampedSampling(GLint minFilter, GLint magFilter);

}  // namespace engine::sdl::gl
