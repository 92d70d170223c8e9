/*
 * Answers which kind and version of OpenGL is current, by parsing the version string in the GLES
 * build and through epoxy otherwise, and sets clamped sampling on the bound texture.
 */
#include "engine/backend/sdl/Gl.h"

#include <cstdio>
#include <cstring>

namespace engine::sdl::gl {

#if ISLAND_GLES_ONLY

bool IsDesktop() {
    return false;
}

// GL_VERSION reads "OpenGL ES 3.2 Mesa 22.3.6" on every GLES implementation.
int Version() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    // No string, or one with another prefix, gives 0; "OpenGL ES 3.2" gives 32.
    if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2)
        return 0;
    return major * 10 + minor;
}

#else

bool IsDesktop() {
    return epoxy_is_desktop_gl();
}

int Version() {
    return epoxy_gl_version();
}

#endif

void ClampedSampling(GLint minFilter, GLint magFilter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace engine::sdl::gl
