#include "engine/backend/sdl/ShaderSources.h"

namespace engine::sdl::shaders {

// Shared by the lit and water programs: the haze that blends distant
// surfaces into the horizon colour of the sky.
#define ISLAND_FOG_GLSL                                          \
    "uniform vec3 u_cameraPos;\n"                                \
    "uniform vec3 u_fogColor;\n"                                 \
    "uniform vec2 u_fogRange;\n"                                 \
    "vec3 ApplyFog(vec3 color, vec3 worldPos) {\n"               \
    "    float d = distance(worldPos, u_cameraPos);\n"           \
    "    float f = smoothstep(u_fogRange.x, u_fogRange.y, d);\n" \
    "    return mix(color, u_fogColor, f);\n"                    \
    "}\n"

const char* const litVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = u_viewProj * world;
}
)";

const char* const litFragment = ISLAND_FOG_GLSL R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_texture;
uniform int u_useTexture;
uniform int u_flat;
uniform vec3 u_lightDir;      // the direction the light travels, unit length
uniform vec3 u_lightColor;
uniform vec3 u_skyAmbient;
uniform vec3 u_groundAmbient;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n;
    if (u_flat != 0) {
        n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
    } else {
        n = normalize(v_normal);
        if (!gl_FrontFacing)
            n = -n;
    }
    vec4 base = u_color * v_color;
    if (u_useTexture != 0)
        base *= texture(u_texture, v_uv);
    // Soft wrap-around diffuse keeps the shadowed side readable on a phone.
    float ndl = dot(n, -u_lightDir);
    float diffuse = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);
    vec3 ambient = mix(u_groundAmbient, u_skyAmbient, n.y * 0.5 + 0.5);
    // Sunlit tops come out near the base colour, shaded sides darker, never
    // washed out.
    vec3 lit = base.rgb * (ambient + u_lightColor * diffuse * 0.65);
    o_color = vec4(ApplyFog(lit, v_worldPos), base.a);
}
)";

const char* const waterVertex = R"(
layout(location = 0) in vec2 a_grid;   // x, z offsets from the sea's centre
uniform mat4 u_viewProj;
uniform vec2 u_center;
uniform float u_seaLevel;
uniform float u_time;
uniform float u_cell;      // grid spacing; the centre moves in whole cells
out vec3 v_worldPos;
flat out float v_height;  // one value per facet (its first vertex): the low-poly look
// Three travelling waves; amplitudes stay small so floats at sea level sit
// on the surface.
float Waves(vec2 p, float t) {
    float h = 0.0;
    h += 0.060 * sin(dot(p, vec2(0.36, 0.21)) + t * 1.10);
    h += 0.045 * sin(dot(p, vec2(-0.22, 0.41)) + t * 1.45);
    h += 0.025 * sin(dot(p, vec2(0.71, -0.53)) + t * 2.30);
    return h;
}
void main() {
    vec2 p = u_center + a_grid;
    // Each grid point is nudged by a hash of its world cell, so the facets
    // are irregular yet stay put while the grid follows the camera.
    vec2 id = floor(p / u_cell + 0.5);
    vec2 jitter = fract(sin(vec2(dot(id, vec2(127.1, 311.7)), dot(id, vec2(269.5, 183.3)))) * 43758.55);
    p += (jitter - 0.5) * u_cell * 0.7;
    float h = Waves(p, u_time);
    v_height = h;
    v_worldPos = vec3(p.x, u_seaLevel + h, p.y);
    gl_Position = u_viewProj * vec4(v_worldPos, 1.0);
}
)";

const char* const waterFragment = ISLAND_FOG_GLSL R"(
in vec3 v_worldPos;
flat in float v_height;
uniform vec3 u_deepColor;
uniform vec3 u_shallowColor;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_worldPos), dFdy(v_worldPos)));
    if (n.y < 0.0)
        n = -n;
    vec3 toEye = normalize(u_cameraPos - v_worldPos);
    // The facets' tilt is exaggerated for shading only, so the low-poly
    // surface reads clearly while the waves themselves stay gentle.
    vec3 facet = normalize(vec3(n.x * 6.0, n.y, n.z * 6.0));
    float crest = clamp(v_height / 0.13 + 0.5, 0.0, 1.0);
    vec3 color = mix(u_deepColor, u_shallowColor, crest * 0.55);
    float diffuse = clamp(dot(facet, -u_lightDir) * 0.5 + 0.5, 0.0, 1.0);
    color *= 0.68 + 0.42 * diffuse * u_lightColor;
    // Sky reflection at grazing angles, and a sun glint on the facets facing it.
    float fresnel = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 4.0);
    color = mix(color, u_skyColor, fresnel * 0.5);
    vec3 h = normalize(toEye - u_lightDir);
    float glint = pow(clamp(dot(facet, h), 0.0, 1.0), 60.0);
    color += u_lightColor * glint * 0.3;
    o_color = vec4(ApplyFog(color, v_worldPos), 1.0);
}
)";

const char* const skyVertex = R"(
out vec2 v_ndc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const skyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewProj;
uniform vec3 u_zenithColor;
uniform vec3 u_horizonColor;
uniform vec3 u_cameraPos;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 far = u_inverseViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_cameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(u_horizonColor, u_zenithColor, pow(up, 0.55));
    o_color = vec4(color, 1.0);
}
)";

const char* const quadVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

const char* const quadFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_mode;            // 0: picture, 1: distance-field glyph
uniform float u_edge;          // the glyph edge in the field's 0..1 range
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
    if (u_mode == 0) {
        o_color = texture(u_texture, v_uv) * c;
    } else {
        float d = texture(u_texture, v_uv).r;
        float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
        o_color = c * smoothstep(u_edge - w, u_edge + w, d);
    }
}
)";

#undef ISLAND_FOG_GLSL

}  // namespace engine::sdl::shaders
