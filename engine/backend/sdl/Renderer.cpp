#include "engine/backend/sdl/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/ShaderSources.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Time.h"

namespace engine::sdl {

namespace {

// The sea grid: fine cells around its centre, then cells growing with the
// distance, where facets are small on screen and fade into the haze.
constexpr int seaFine = 24;    // fine cells on each side of the centre
constexpr int seaCoarse = 14;  // growing cells beyond them, each side
constexpr int seaCells = 2 * (seaFine + seaCoarse);
constexpr float seaGrowth = 1.22f;

std::vector<float> SeaOffsets(float cell) {
    std::vector<float> half{0.f};
    float x = 0.f, step = cell;
    for (int i = 0; i < seaFine + seaCoarse; ++i) {
        if (i >= seaFine)
            step *= seaGrowth;
        x += step;
        half.push_back(x);
    }
    std::vector<float> all;
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        all.push_back(-*it);
    all.insert(all.end(), half.begin() + 1, half.end());
    return all;
}

GpuMesh MakeSeaGrid(float cell) {
    const std::vector<float> offsets = SeaOffsets(cell);
    std::vector<glm::vec2> points;
    points.reserve(offsets.size() * offsets.size());
    for (float z : offsets) {
        for (float x : offsets)
            points.emplace_back(x, z);
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(seaCells * seaCells * 6);
    for (int z = 0; z < seaCells; ++z) {
        for (int x = 0; x < seaCells; ++x) {
            const auto i = static_cast<std::uint32_t>(z * (seaCells + 1) + x);
            const auto below = i + seaCells + 1;
            // Alternate the diagonal so the facets do not line up in stripes.
            if ((x + z) % 2 == 0) {
                indices.insert(indices.end(), {i, below, i + 1, i + 1, below, below + 1});
            } else {
                indices.insert(indices.end(), {i, below, below + 1, i, below + 1, i + 1});
            }
        }
    }
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(glm::vec2)),
                 points.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    glBindVertexArray(0);
    g.indexCount = static_cast<int>(indices.size());
    return g;
}

}  // namespace

Renderer::~Renderer() {
    GlResourceCache::Free(sea);
    GlResourceCache::Free(merged);
}

bool Renderer::Init(std::string& error, int msaaSamples) {
    msaa = msaaSamples >= 0 ? msaaSamples : (IsSoftwareRasteriser() ? 0 : 4);
    if (!lit.Build("lit", shaders::litVertex, shaders::litFragment, error) ||
        !water.Build("water", shaders::waterVertex, shaders::waterFragment, error) ||
        !batch.Init(error))
        return false;
    if (!font.Init(error))
        return false;
    litLoc.model = lit.Location("u_model");
    litLoc.normalMatrix = lit.Location("u_normalMatrix");
    litLoc.color = lit.Location("u_color");
    litLoc.useTexture = lit.Location("u_useTexture");
    sea = MakeSeaGrid(seaCell);
    merged = GlResourceCache::Upload(MeshData{});
    return true;
}

bool Renderer::IsSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name)
        return false;
    const std::string renderer = name;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (renderer.find(soft) != std::string::npos)
            return true;
    }
    return false;
}

View Renderer::MakeView(const CameraPose& pose, int width, int height) {
    View v;
    v.width = width;
    v.height = height;
    v.eye = pose.position;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    v.projection = glm::perspective(glm::radians(pose.fieldOfView), aspect, 0.3f, 1000.f);
    glm::vec3 up{0.f, 1.f, 0.f};
    if (std::fabs(glm::dot(glm::normalize(pose.target - pose.position), up)) > 0.999f)
        up = {0.f, 0.f, 1.f};  // looking straight down
    v.view = glm::lookAt(pose.position, pose.target, up);
    v.viewProjection = v.projection * v.view;
    return v;
}

void Renderer::SetLighting(const Shader& shader) const {
    shader.Set("u_viewProj", view.viewProjection);
    shader.Set("u_cameraPos", view.eye);
    shader.Set("u_fogColor", environment.horizon);
    shader.Set("u_fogRange", glm::vec2(environment.fogStart, environment.fogEnd));
    shader.Set("u_lightDir", glm::normalize(environment.lightDirection));
    shader.Set("u_lightColor", environment.lightColor);
}

// The sky is the clear colour (the horizon's haze) plus bands of a
// gradient above the horizon line, drawn after the opaque passes at the far
// plane so only the pixels nothing else covers are filled.
void Renderer::DrawSky() {
    // Where the horizon (the sea plane at infinity) crosses the screen.
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    const glm::vec3 forward = glm::vec3(glm::inverse(view.view) * glm::vec4(0.f, 0.f, -1.f, 0.f));
    glm::vec3 flat{forward.x, 0.f, forward.z};
    float horizon = -1.f;
    if (glm::length(flat) > 1e-4f) {
        const glm::vec4 clip = view.viewProjection * glm::vec4(glm::normalize(flat), 0.f);
        if (clip.w > 1e-6f)
            horizon = std::clamp(clip.y / clip.w, -1.f, 1.f);
    } else if (forward.y < 0.f) {
        return;  // looking straight down: no sky in view
    }
    if (horizon >= 1.f)
        return;
    auto colorAt = [&](float ndcY) {
        const glm::vec4 far = inverse * glm::vec4(0.f, ndcY, 1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - view.eye);
        const float up = std::clamp(dir.y, 0.f, 1.f);
        return engine::Color(glm::mix(environment.horizon, environment.zenith, std::pow(up, 0.55f)),
                             1.f);
    };
    glDepthMask(GL_FALSE);
    batch.Begin(glm::mat4(1.f));
    batch.SetTexture(cache.WhiteTexture());
    constexpr int bands = 16;
    for (int i = 0; i < bands; ++i) {
        const float y0 = horizon + (1.f - horizon) * static_cast<float>(i) / bands;
        const float y1 = horizon + (1.f - horizon) * static_cast<float>(i + 1) / bands;
        const glm::vec3 corners[4] = {
            {-1.f, y1, 1.f}, {1.f, y1, 1.f}, {1.f, y0, 1.f}, {-1.f, y0, 1.f}};
        batch.Quad(corners, {0.f, 0.f}, {1.f, 1.f}, colorAt(y1), colorAt(y0));
    }
    batch.End();
    glDepthMask(GL_TRUE);
}

namespace {

constexpr std::size_t mergeLimit = 600;  // vertices; larger meshes keep their own buffers

}  // namespace

void Renderer::DrawMerged(bool flatShading) {
    auto& vertices = mergedVertices[flatShading ? 1 : 0];
    auto& indices = mergedIndices[flatShading ? 1 : 0];
    if (indices.empty())
        return;
    const glm::mat4 identity(1.f);
    const glm::mat3 normalIdentity(1.f);
    const glm::vec4 white(1.f);
    glUniformMatrix4fv(litLoc.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(litLoc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
    glUniform4fv(litLoc.color, 1, glm::value_ptr(white));
    glUniform1i(litLoc.useTexture, 0);
    glBindVertexArray(merged.vao);
    glBindBuffer(GL_ARRAY_BUFFER, merged.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.meshDraws;
    vertices.clear();
    indices.clear();
}

void Renderer::DrawMeshes(const std::vector<MeshDraw>& draws) {
    if (draws.empty())
        return;
    lit.Use();
    SetLighting(lit);
    lit.Set("u_skyAmbient", environment.skyAmbient);
    lit.Set("u_groundAmbient", environment.groundAmbient);
    lit.Set("u_texture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const MeshDraw& d : draws) {
        if (!d.mesh || d.mesh->indices.empty())
            continue;
        if (!d.texture && d.mesh->vertices.size() <= mergeLimit) {
            if (!IndicesFit(*d.mesh))
                continue;
            auto& vertices = mergedVertices[d.flatShading ? 1 : 0];
            auto& indices = mergedIndices[d.flatShading ? 1 : 0];
            const auto base = static_cast<std::uint32_t>(vertices.size());
            const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
            const MeshData& m = *d.mesh;
            auto transformed = [&](const MeshVertex& v) {
                return MeshVertex{glm::vec3(d.model * glm::vec4(v.position, 1.f)),
                                  normalMatrix * v.normal, v.color * d.color, v.uv};
            };
            if (d.flatShading) {
                // One normal per face, from the placed triangle.
                for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                    MeshVertex v[3] = {transformed(m.vertices[m.indices[t]]),
                                       transformed(m.vertices[m.indices[t + 1]]),
                                       transformed(m.vertices[m.indices[t + 2]])};
                    const glm::vec3 n =
                        glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
                    const float length = glm::length(n);
                    for (MeshVertex& vertex : v) {
                        if (length > 1e-12f)
                            vertex.normal = n / length;
                        indices.push_back(static_cast<std::uint32_t>(vertices.size()));
                        vertices.push_back(vertex);
                    }
                }
            } else {
                for (const MeshVertex& v : m.vertices)
                    vertices.push_back(transformed(v));
                for (std::uint32_t i : m.indices)
                    indices.push_back(base + i);
            }
            ++stats.meshesMerged;
            continue;
        }
        const GpuMesh& gpu = cache.Mesh(d.mesh, d.flatShading);
        if (!gpu.vao)
            continue;
        glUniformMatrix4fv(litLoc.model, 1, GL_FALSE, glm::value_ptr(d.model));
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(litLoc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(litLoc.color, 1, glm::value_ptr(d.color));
        glUniform1i(litLoc.useTexture, d.texture ? 1 : 0);
        if (d.texture)
            glBindTexture(GL_TEXTURE_2D, cache.Texture(d.texture));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshDraws;
    }
    DrawMerged(true);
    DrawMerged(false);
    glBindVertexArray(0);
}

void Renderer::DrawSea(float time, float seaLevel) {
    // Centre the grid's fine cells where the camera looks at the sea, snapped
    // to whole cells so the facets stay put while the camera moves.
    const glm::vec3 forward = glm::vec3(glm::inverse(view.view) * glm::vec4(0.f, 0.f, -1.f, 0.f));
    glm::vec2 center{view.eye.x, view.eye.z};
    const float drop = view.eye.y - seaLevel;
    if (forward.y < -1e-3f && drop > 0.f && drop / -forward.y < 120.f) {
        const glm::vec3 hit = view.eye + forward * (drop / -forward.y);
        center = {hit.x, hit.z};
    } else if (glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f) {
        center += glm::normalize(glm::vec2(forward.x, forward.z)) * 40.f;
    }
    center = glm::floor(center / (2.f * seaCell)) * (2.f * seaCell);
    water.Use();
    SetLighting(water);
    water.Set("u_center", center);
    water.Set("u_cell", seaCell);
    water.Set("u_seaLevel", seaLevel);
    // Wrapped so the phases keep their precision in a long session.
    water.Set("u_time", std::fmod(time, 3600.f));
    water.Set("u_deepColor", environment.seaDeep);
    water.Set("u_shallowColor", environment.seaShallow);
    water.Set("u_skyColor", environment.horizon);
    glBindVertexArray(sea.vao);
    glDrawElements(GL_TRIANGLES, sea.indexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.meshDraws;
}

void Renderer::DrawUi(const std::vector<UiDraw>& items) {
    if (items.empty())
        return;
    for (const UiDraw& item : items) {
        if (item.kind == UiDraw::Kind::Sprite) {
            batch.SetTexture(item.sprite ? cache.Texture(item.sprite) : cache.WhiteTexture());
            batch.Rect(item.position, item.size, {0.f, 0.f}, {1.f, 1.f}, item.color);
        } else {
            TextStyle style;
            style.size = item.fontSize;
            style.color = item.color;
            style.align = item.align;
            style.wrap = item.wrap;
            style.outline = item.outline;
            TextLayout::Draw(batch, font, item.text, item.position, item.size, style);
        }
    }
}

void Renderer::Render(Scene& scene, const TimeState& time, const DrawList* extra, int width,
                      int height) {
    stats = {};
    batch.ResetStats();
    const std::size_t uploadsBefore = cache.Uploads();
    if (!target.Ensure(width, height, msaa))
        return;
    target.Bind();
    view = MakeView(extra && extra->camera ? *extra->camera : CameraPose{}, width, height);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glClearColor(environment.horizon.r, environment.horizon.g, environment.horizon.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (extra)
        DrawMeshes(extra->meshes);

    if (!extra || extra->drawSea) {
        // The sea sits at the height of the scene's "water" object when there is one.
        float seaLevel = environment.seaLevel;
        if (GameObject* w = scene.Find("water"))
            seaLevel = w->transform().Position().y;
        DrawSea(time.time, seaLevel);
    }
    glDisable(GL_CULL_FACE);
    DrawSky();

    // Screen-space UI: pixels with the origin at the top left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch.Begin(glm::ortho(0.f, static_cast<float>(width), static_cast<float>(height), 0.f));
    if (extra)
        DrawUi(extra->ui);
    batch.End();
    glDisable(GL_BLEND);

    target.Resolve();
    stats.batchDraws = batch.DrawCalls();
    stats.uploads = cache.Uploads() - uploadsBefore;
}

}  // namespace engine::sdl
