#pragma once

// GLSL bodies of the renderer's programs, written within GLSL ES 3.00 (the
// version line comes from Shader::Header).
namespace engine::sdl::shaders {

// Lit low-poly surfaces: one directional light and a sky/ground ambient
// worked out per vertex, vertex colour x material colour x optional texture,
// distance haze. Flat shading comes from meshes split into one normal per face.
// The vertex stage serves both lit programs: compiled after
// "#define LIT_TEXTURED 1" it passes the texture point on and keeps colour
// and haze apart for the fragment stage.
extern const char* const litVertex;
extern const char* const litFragment;
// The fragment stage for untextured meshes: everything comes from the
// vertices, one value to interpolate (a software rasteriser pays for each).
extern const char* const litPlainFragment;

// The sea: a grid displaced by a few travelling waves, flat-shaded facets,
// crest highlights, sun glint and a fresnel blend towards the sky.
extern const char* const waterVertex;
extern const char* const waterFragment;

// UI, text and particles: premultiplied-alpha quads under one matrix; each
// vertex says whether it samples a picture or a signed-distance glyph.
extern const char* const quadVertex;
extern const char* const quadFragment;

}  // namespace engine::sdl::shaders
