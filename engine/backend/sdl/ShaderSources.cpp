/*
 * Holds the GLSL text for lit meshes, the sea with its coast and glints, and the flat quads and UI
 * layer. Each vertex body hands values to its fragment body by name, so an input that a fragment
 * stage reads must be written, with the same type, by the vertex stage it is linked with.
 * Attribute locations are fixed in the text, and the vertex arrays set up in C++ have to match
 * them. Haze runs from none at u_fogRange.x to full at u_fogRange.y. The shallow, foam and glint
 * stages write premultiplied colour.
 */
#include "engine/backend/sdl/ShaderSources.h"

namespace engine::sdl::shaders {

// Diffuse is 1 for a face turned to the light, 0.2 for one edge-on and 0 from a dot product of
// -0.25 down. Ambient is all sky at n.y = 1, all ground at -1 and half of each on a wall. Under
// water, seen from straight above without haze, a depth of 1 scales alpha by 0.72 * exp(-0.2),
// about 0.59, and a depth of 5 by about 0.26. With u_seaLevel far below the scene, depth is
// negative and alpha stays as it was.
const char* const litVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec4 u_color;
uniform vec3 u_lightDir;      // the direction the light travels, unit length
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
uniform vec3 u_fogColor;
uniform float u_seaLevel;     // the sea drawn over this pass, or far below everything
#ifdef LIT_TEXTURED
out vec4 v_color;
out vec2 v_uv;
out float v_fog;
#else
out vec4 v_color;
#endif
// Light is worked out per vertex: flat-shaded meshes come with one normal
// per face (their vertices are split), so each facet gets one colour.
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(u_normalMatrix * a_normal);
    // Soft wrap-around diffuse keeps the shaded side readable on a phone.
    float diffuse = clamp(dot(n, -u_lightDir) * 0.8 + 0.2, 0.0, 1.0);
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    // Sunlit tops come out near the base colour, shaded sides darker.
    vec3 light = ambient + u_lightColor * diffuse * 0.65;
    float eyeDistance = distance(world.xyz, u_cameraPos);
    float fog = smoothstep(u_fogRange.x, u_fogRange.y, eyeDistance);
    vec4 base = u_color * a_color;
    // Under the sea, alpha says how much of this shows through the water
    // (the sea blends by it): most just under the surface, fading with the
    // depth, and with a flatter view and the haze, as real water does.
    float depth = u_seaLevel - world.y;
    if (depth > 0.0) {
        float steep = clamp((u_cameraPos.y - world.y) / max(eyeDistance, 1e-3), 0.0, 1.0);
        base.a *= 0.72 * exp(-0.2 * depth) * smoothstep(0.15, 0.6, steep) * (1.0 - fog);
    }
#ifdef LIT_TEXTURED
    v_color = vec4(base.rgb * light, base.a);
    v_uv = a_uv;
    v_fog = fog;
#else
    v_color = vec4(mix(base.rgb * light, u_fogColor, fog), base.a);
#endif
    gl_Position = u_viewProj * world;
}
)";

// Needs litVertex compiled with LIT_TEXTURED, which is what writes v_uv and v_fog. The haze is
// mixed in after the texture, so a fully hazed pixel is the plain fog colour whatever the picture
// holds; alpha is left out of the haze.
const char* const litFragment = R"(
in vec4 v_color;
in vec2 v_uv;
in float v_fog;
uniform sampler2D u_texture;
uniform vec3 u_fogColor;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    o_color = vec4(mix(c.rgb, u_fogColor, v_fog), c.a);
}
)";

// Untextured meshes: the colour, light and haze all come from the vertices.
const char* const litPlainFragment = R"(
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

// The grid slides with u_center while its height stays at u_seaLevel. The haze is exact only at
// the vertices and linear between them, so coarser cells follow the smoothstep curve less closely.
// Halfway through the fog range the colour is an even mix of sea and haze.
const char* const seaVertex = R"(
layout(location = 0) in vec2 a_grid;   // x, z offsets from the sea's centre
uniform mat4 u_viewProj;
uniform vec2 u_center;
uniform float u_seaLevel;
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
uniform vec3 u_fogColor;
uniform vec3 u_seaColor;
// Calm water is one colour fading into the haze with the distance; the
// large cells carry the fade, one value to interpolate per pixel.
out vec3 v_color;
void main() {
    vec2 p = u_center + a_grid;
    vec3 world = vec3(p.x, u_seaLevel, p.y);
    gl_Position = u_viewProj * vec4(world, 1.0);
    float fog = smoothstep(u_fogRange.x, u_fogRange.y, distance(world, u_cameraPos));
    v_color = mix(u_seaColor, u_fogColor, fog);
}
)";

// Alpha is a constant 1, so this stage does not say how much shows through the water; litVertex
// puts that in the alpha of what lies under it.
const char* const seaFragment = R"(
in vec3 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = vec4(v_color, 1.0);
}
)";

// Serves both coast fragments; foamFragment also reads v_breath and v_run, so its program needs
// COAST_FOAM defined. v_run is passed on unwrapped because wrapping it per vertex would break the
// interpolation: between 0.95 and 1.05 it goes on rising, while between 0.95 and 0.05 it would run
// backwards through the whole cycle. One turn takes 1 / 0.16 = 6.25 units of u_time.
const char* const coastVertex = R"(
layout(location = 0) in vec2 a_position;  // world x, z
layout(location = 1) in float a_distance; // to the land's edge, 0 or less under it
uniform mat4 u_viewProj;
uniform float u_seaLevel;
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
out float v_distance;
out float v_clear;   // how much the haze leaves of it
#ifdef COAST_FOAM
uniform float u_time;
out float v_breath;  // how far the surf has risen here, -1 to 1
out float v_run;     // how far the ripple has run out, in turns (wrapped per pixel)
#endif
void main() {
    vec3 world = vec3(a_position.x, u_seaLevel, a_position.y);
    gl_Position = u_viewProj * vec4(world, 1.0);
    v_distance = a_distance;
    v_clear = 1.0 - smoothstep(u_fogRange.x, u_fogRange.y, distance(world, u_cameraPos));
#ifdef COAST_FOAM
    // Along the coast the surf rises and falls at its own pace from place to
    // place; these change slowly across the water, so the vertices carry them.
    v_breath = sin(u_time * 0.8 + dot(a_position, vec2(0.37, 0.23)));
    v_run = u_time * 0.16 + 0.2 * sin(dot(a_position, vec2(-0.21, 0.17)));
#endif
}
)";

// Squaring makes the tint drop quickly away from land: alpha is 0.75 at the edge and under it,
// 0.1875 at half of u_reach and 0 from u_reach on, each times v_clear. u_reach must be above 0, as
// smoothstep is undefined when its two edges meet.
const char* const shallowFragment = R"(
in float v_distance;
in float v_clear;
uniform vec3 u_shallowTint;
uniform float u_reach;
layout(location = 0) out vec4 o_color;
void main() {
    float shallow = 1.0 - smoothstep(0.0, u_reach, v_distance);
    float a = shallow * shallow * 0.75 * v_clear;
    o_color = vec4(u_shallowTint * a, a);
}
)";

// At v_breath 0 the line is full up to a distance of 0.14, gone at 0.40 and 0.72 strong; at 1
// these become 0.21, 0.47 and 0.90. The ripple is a band reaching 0.1 to either side of its
// middle, which moves from 0.32 to 0.87 as run goes from 0 to 1 while its peak falls from 0.5 to
// nothing. Taking the larger of the two, not the sum, keeps alpha at 0.90 or less where they
// overlap.
const char* const foamFragment = R"(
in float v_distance;
in float v_clear;
in float v_breath;
in float v_run;
uniform vec3 u_foamColor;
layout(location = 0) out vec4 o_color;
void main() {
    float d = v_distance;
    // The line hugging the shore, breathing in and out a little: where it
    // gives way to the water, and how white it is.
    float edge = 0.30 + 0.07 * v_breath;
    float line = (1.0 - smoothstep(edge - 0.16, edge + 0.10, d)) * (0.72 + 0.18 * v_breath);
    // A fainter ripple that runs out from the shore and fades on its way.
    float run = fract(v_run);
    float ripple = (1.0 - smoothstep(0.0, 0.1, abs(d - 0.32 - run * 0.55))) * (1.0 - run) * 0.5;
    float a = max(line, ripple) * v_clear;
    o_color = vec4(u_foamColor * a, a);
}
)";

// The random values come from the rounded index of the cell in the world, so a glint keeps its
// place and rhythm as the centre moves, provided the centre moves in whole cells. It swells and
// fades over the first 0.35 of its cycle, peaking at 0.175, then has size 0 until the next.
// Flipping toEye's x and z mirrors it about the vertical, so sun is 1 where the water would
// reflect the light straight to the eye. Beyond a distance of 30 the size grows with the square
// root, doubling at 120, so far glints shrink less.
const char* const glintVertex = R"(
layout(location = 0) in vec2 a_cell;    // x, z offset of the glint's cell from the centre
layout(location = 1) in vec2 a_corner;  // -1 or 1 along the streak and across it
uniform mat4 u_viewProj;
uniform vec2 u_center;
uniform float u_cell;
uniform float u_seaLevel;
uniform float u_time;
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
uniform vec3 u_lightDir;
uniform vec3 u_right;     // the camera's right, in the world
out vec2 v_corner;
out float v_alpha;
void main() {
    vec2 origin = u_center + a_cell;
    vec2 id = floor(origin / u_cell + 0.5);
    vec3 h = fract(sin(vec3(dot(id, vec2(127.1, 311.7)), dot(id, vec2(269.5, 183.3)),
                            dot(id, vec2(419.2, 371.9)))) * 43758.55);
    // Each glint shows for about a third of its own slow cycle.
    float life = fract(u_time * (0.20 + 0.16 * h.z) + h.x * 7.0);
    float a = sin(clamp(life / 0.35, 0.0, 1.0) * 3.14159);
    a *= a;
    vec2 along = normalize(u_right.xz + vec2(1e-4, 0.0));
    vec2 across = vec2(-along.y, along.x);
    vec2 p = origin + h.xy * u_cell + along * life * 0.5;
    vec3 world = vec3(p.x, u_seaLevel, p.y);
    float dist = distance(world, u_cameraPos);
    // Brighter where the sun's reflection comes towards the eye; gone in the haze.
    vec3 toEye = (u_cameraPos - world) / max(dist, 1e-3);
    float sun = clamp(dot(vec3(-toEye.x, toEye.y, -toEye.z), -u_lightDir), 0.0, 1.0);
    a *= (0.6 + 0.4 * sun * sun) * (1.0 - smoothstep(u_fogRange.x * 0.6, u_fogRange.y * 0.7, dist));
    // One that does not show is a point: no pixel of it is shaded.
    float size = a > 0.02 ? (0.16 + 0.12 * h.y) * max(1.0, sqrt(dist / 30.0)) : 0.0;
    p += along * (a_corner.x * size) + across * (a_corner.y * size * 0.3);
    gl_Position = u_viewProj * vec4(p.x, u_seaLevel, p.y, 1.0);
    v_corner = a_corner;
    v_alpha = a * 0.85;
}
)";

// Falls off as a parabola along the streak and in a straight line across it: 0.75 halfway to the
// tip, 0.5 halfway to the side. It reaches 0 on all four borders, so the quad's outline does not
// show.
const char* const glintFragment = R"(
in vec2 v_corner;
in float v_alpha;
uniform vec3 u_glintColor;
layout(location = 0) out vec4 o_color;
void main() {
    float a = v_alpha * (1.0 - v_corner.x * v_corner.x) * (1.0 - abs(v_corner.y));
    o_color = vec4(u_glintColor * a, a);
}
)";

// The locations and sizes match the attribute pointers in SpriteBatch::Init. SpriteBatch gives all
// vertices of a quad the same a_glyph, so interpolation leaves it unchanged.
const char* const quadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_glyph;   // x: 1 for a glyph, 0 for a picture; y: the glyph's edge
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_glyph;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_glyph = a_glyph;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// The vertex colour is premultiplied here, to go with the premultiplied picture. A picture
// squeezed 4 times along u and not along v samples level 0, and one squeezed 4 times both ways
// level 2; the 1e-6 keeps log2 away from 0. A glyph's coverage is 0.5 exactly at its edge value
// and ramps over w to either side, and w's floor of 1/255 keeps the two smoothstep edges apart
// where the field is flat.
const char* const quadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_glyph;
uniform sampler2D u_texture;   // pictures (premultiplied)
uniform sampler2D u_glyphs;    // the font's distance fields
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
    // The mip level follows the axis the picture is squeezed least along: a
    // sliced button narrower than its picture has its edge strips squeezed
    // across only, and the level of the squeeze would blur them down into
    // the outline, lighter than the corners beside them. Along the squeeze
    // those strips are uniform, so the finer level loses nothing there.
    vec2 texels = vec2(textureSize(u_texture, 0));
    vec2 perX = dFdx(v_uv) * texels, perY = dFdy(v_uv) * texels;
    float acrossU = length(vec2(perX.x, perY.x)), acrossV = length(vec2(perX.y, perY.y));
    float level = max(log2(max(min(acrossU, acrossV), 1e-6)), 0.0);
    // Both are sampled so the derivative below stays in uniform control flow.
    vec4 picture = textureLod(u_texture, v_uv, level);
    float d = texture(u_glyphs, v_uv).r;
    float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
    float glyph = smoothstep(v_glyph.y - w, v_glyph.y + w, d);
    o_color = mix(picture, vec4(glyph), v_glyph.x) * c;
}
)";

// Particles: a soft round spot, white with its alpha falling off to the rim
// as (1 - r)^1.5, worked out per pixel from the quad's corner coordinates
// (sampling a mipmapped picture of it cost a software rasteriser several
// times as much), in the vertices' colour.
const char* const softDotFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_glyph;
layout(location = 0) out vec4 o_color;
void main() {
    float a = clamp(1.0 - length(v_uv * 2.0 - 1.0), 0.0, 1.0);
    o_color = vec4(v_color.rgb * v_color.a, v_color.a) * (a * sqrt(a));
}
)";

// The UI's kept picture laid over the frame, pixel for pixel (it is the
// frame's size), premultiplied.
const char* const uiLayerVertex = R"(
layout(location = 0) in vec2 a_position;  // pixels from the lower left
uniform vec2 u_size;
void main() {
    gl_Position = vec4(a_position / u_size * 2.0 - 1.0, 0.0, 1.0);
}
)";

// gl_FragCoord lies on pixel centres, so 10.5 truncates to texel 10 and no filtering takes place.
// It counts from the window's corner, not the viewport's, so an offset viewport would shift the
// picture.
const char* const uiLayerFragment = R"(
uniform sampler2D u_picture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texelFetch(u_picture, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace engine::sdl::shaders
