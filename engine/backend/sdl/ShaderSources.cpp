#include "engine/backend/sdl/ShaderSources.h"

namespace engine::sdl::shaders {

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

const char* const waterVertex = R"(
layout(location = 0) in vec2 a_grid;   // x, z offsets from the sea's centre
uniform mat4 u_viewProj;
uniform vec2 u_center;
uniform float u_seaLevel;
uniform float u_time;
uniform float u_cell;      // grid spacing; the centre moves in whole cells
uniform vec3 u_cameraPos;
uniform vec2 u_fogRange;
uniform vec3 u_deepColor;
uniform vec3 u_shallowColor;
uniform vec3 u_skyColor;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
// Land near sea level as boxes (centre x, z; half sizes x, z): the water
// turns shallow and foams along their shores.
const int kMaxShores = 96;
uniform vec4 u_shores[kMaxShores];
uniform int u_shoreCount;
uniform vec4 u_shoreBounds;  // min x, min z, max x, max z of them all, grown by the reach
uniform vec3 u_shallowTint;
// The colour of each facet is worked out once, at its first vertex, and
// held flat across it: the low-poly look, at almost no cost per pixel.
flat out vec3 v_color;
out float v_fog;
// Three travelling waves (direction x frequency, amplitude, speed); they
// stay low so floats at sea level sit on the surface.
const vec2 k0 = vec2(0.36, 0.21);
const vec2 k1 = vec2(-0.22, 0.41);
const vec2 k2 = vec2(0.71, -0.53);
void main() {
    vec2 p = u_center + a_grid;
    // Each grid point is nudged by a hash of its world cell, so the facets
    // are irregular yet stay put while the grid follows the camera.
    vec2 id = floor(p / u_cell + 0.5);
    vec2 jitter = fract(sin(vec2(dot(id, vec2(127.1, 311.7)), dot(id, vec2(269.5, 183.3)))) * 43758.55);
    p += (jitter - 0.5) * u_cell * 0.7;
    float t = u_time;
    float a0 = dot(p, k0) + t * 1.10, a1 = dot(p, k1) + t * 1.45, a2 = dot(p, k2) + t * 2.30;
    float h = 0.060 * sin(a0) + 0.045 * sin(a1) + 0.025 * sin(a2);
    vec2 slope = 0.060 * cos(a0) * k0 + 0.045 * cos(a1) * k1 + 0.025 * cos(a2) * k2;
    vec3 world = vec3(p.x, u_seaLevel + h, p.y);
    gl_Position = u_viewProj * vec4(world, 1.0);

    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    // The tilt is exaggerated for shading only, so the facets read clearly
    // while the waves themselves stay gentle.
    vec3 facet = normalize(vec3(n.x * 6.0, n.y, n.z * 6.0));
    vec3 toEye = normalize(u_cameraPos - world);
    float crest = clamp(h / 0.13 + 0.5, 0.0, 1.0);
    vec3 color = mix(u_deepColor, u_shallowColor, crest * 0.55);
    float diffuse = clamp(dot(facet, -u_lightDir) * 0.5 + 0.5, 0.0, 1.0);
    color *= 0.68 + 0.42 * diffuse * u_lightColor;
    // Sky reflection at grazing angles, and a sun glint on facets facing it.
    float f = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
    f *= f;
    color = mix(color, u_skyColor, f * f * 0.5);
    float g = clamp(dot(facet, normalize(toEye - u_lightDir)), 0.0, 1.0);
    g *= g; g *= g; g *= g; g *= g; g *= g; g *= g;  // ^64
    color += u_lightColor * g * 0.3;
    // A touch of brightness of its own per facet, for the cut-glass look.
    float grain = fract(sin(dot(id, vec2(12.9898, 78.233))) * 43758.55);
    color *= 0.95 + 0.1 * grain;
    if (u_shoreCount > 0 && p.x > u_shoreBounds.x && p.y > u_shoreBounds.y &&
        p.x < u_shoreBounds.z && p.y < u_shoreBounds.w) {
        float d = 1e6;
        for (int i = 0; i < kMaxShores; ++i) {
            if (i >= u_shoreCount)
                break;
            vec2 q = abs(p - u_shores[i].xy) - u_shores[i].zw;
            d = min(d, length(max(q, 0.0)) + min(max(q.x, q.y), 0.0));
        }
        float shallow = 1.0 - smoothstep(0.0, 2.6, d);
        color = mix(color, u_shallowTint * (0.85 + 0.3 * diffuse), shallow * shallow * 0.7);
        // A thin line of surf that comes and goes with the waves.
        float foam = 1.0 - smoothstep(0.05, 0.45, d + h * 1.5);
        color = mix(color, vec3(0.93, 0.97, 0.95) * u_lightColor, foam * 0.4);
    }
    v_color = color;
    v_fog = smoothstep(u_fogRange.x, u_fogRange.y, distance(world, u_cameraPos));
}
)";

const char* const waterFragment = R"(
flat in vec3 v_color;
in float v_fog;
uniform vec3 u_fogColor;
layout(location = 0) out vec4 o_color;
void main() {
    // Blended over what the opaque pass left by its alpha: the sea covers
    // open water fully and lets what lies under it show (see the lit shader).
    o_color = vec4(mix(v_color, u_fogColor, v_fog), 1.0);
}
)";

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

}  // namespace engine::sdl::shaders
