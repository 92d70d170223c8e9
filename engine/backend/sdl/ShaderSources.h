#pragma once

// GLSL bodies of the renderer's programs, written within GLSL ES 3.00 (the
// version line comes from Shader::Header).
namespace engine::sdl::shaders {

// Lit low-poly surfaces: one directional light, a sky/ground ambient,
// vertex colour x material colour x optional texture, flat (face normals from
// screen derivatives) or soft (interpolated normals) shading, distance haze.
extern const char* const litVertex;
extern const char* const litFragment;

// The sea: a grid displaced by a few travelling waves, flat-shaded facets,
// crest highlights, sun glint and a fresnel blend towards the sky.
extern const char* const waterVertex;
extern const char* const waterFragment;

// The sky behind everything: a full-screen triangle coloured by the
// direction of the view ray.
extern const char* const skyVertex;
extern const char* const skyFragment;

// UI, text and particles: premultiplied-alpha quads with a per-flush matrix;
// mode 0 samples a picture, mode 1 a signed-distance glyph.
extern const char* const quadVertex;
extern const char* const quadFragment;

}  // namespace engine::sdl::shaders
