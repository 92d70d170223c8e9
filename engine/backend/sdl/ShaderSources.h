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

// The calm sea: a flat grid whose colour (depth, light, the sky's reflection,
// a broad sheen, the haze) is worked out per vertex and blended smoothly.
extern const char* const seaVertex;
extern const char* const seaFragment;
// The water along the coast, from the distance to the land's edge: the
// shallow tint (still) and the foam line (moving with the clock).
extern const char* const coastVertex;
extern const char* const shallowFragment;
extern const char* const foamFragment;
// The sun's glints: small streaks on the water that come and go.
extern const char* const glintVertex;
extern const char* const glintFragment;

// UI, text and particles: premultiplied-alpha quads under one matrix; each
// vertex says whether it samples a picture or a signed-distance glyph.
extern const char* const quadVertex;
extern const char* const quadFragment;
extern const char* const softDotFragment;
extern const char* const uiLayerVertex;
extern const char* const uiLayerFragment;

}  // namespace engine::sdl::shaders
