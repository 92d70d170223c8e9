#include "engine/backend/sdl/Renderer.h"

#include <epoxy/gl.h>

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

constexpr int seaCells = 120;  // per side; the grid follows the camera in whole cells

GpuMesh MakeSeaGrid(float cell) {
    std::vector<glm::vec2> points;
    points.reserve((seaCells + 1) * (seaCells + 1));
    const float half = cell * seaCells * 0.5f;
    for (int z = 0; z <= seaCells; ++z) {
        for (int x = 0; x <= seaCells; ++x)
            points.emplace_back(static_cast<float>(x) * cell - half,
                                static_cast<float>(z) * cell - half);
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
    if (emptyVao)
        glDeleteVertexArrays(1, &emptyVao);
}

bool Renderer::Init(std::string& error, int msaaSamples) {
    msaa = msaaSamples;
    if (!lit.Build("lit", shaders::litVertex, shaders::litFragment, error) ||
        !water.Build("water", shaders::waterVertex, shaders::waterFragment, error) ||
        !sky.Build("sky", shaders::skyVertex, shaders::skyFragment, error) || !batch.Init(error))
        return false;
    if (!font.Init(error))
        return false;
    litLoc.model = lit.Location("u_model");
    litLoc.normalMatrix = lit.Location("u_normalMatrix");
    litLoc.color = lit.Location("u_color");
    litLoc.useTexture = lit.Location("u_useTexture");
    litLoc.flat = lit.Location("u_flat");
    glGenVertexArrays(1, &emptyVao);
    sea = MakeSeaGrid(seaCell);
    return true;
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

void Renderer::DrawSky() {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    sky.Use();
    sky.Set("u_inverseViewProj", glm::inverse(view.viewProjection));
    sky.Set("u_cameraPos", view.eye);
    sky.Set("u_zenithColor", environment.zenith);
    sky.Set("u_horizonColor", environment.horizon);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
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
        const GpuMesh& gpu = cache.Mesh(d.mesh);
        if (!gpu.vao)
            continue;
        glUniformMatrix4fv(litLoc.model, 1, GL_FALSE, glm::value_ptr(d.model));
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(litLoc.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(litLoc.color, 1, glm::value_ptr(d.color));
        glUniform1i(litLoc.flat, d.flatShading ? 1 : 0);
        glUniform1i(litLoc.useTexture, d.texture ? 1 : 0);
        if (d.texture)
            glBindTexture(GL_TEXTURE_2D, cache.Texture(d.texture));
        glBindVertexArray(gpu.vao);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshDraws;
    }
    glBindVertexArray(0);
}

void Renderer::DrawSea(float time, float seaLevel) {
    // Centre the grid ahead of the camera, snapped to whole cells so the
    // facets stay put while the camera moves.
    const glm::vec3 forward = glm::vec3(glm::inverse(view.view) * glm::vec4(0.f, 0.f, -1.f, 0.f));
    glm::vec2 ahead{forward.x, forward.z};
    if (glm::length(ahead) > 1e-4f)
        ahead = glm::normalize(ahead) * (seaCell * seaCells * 0.3f);
    glm::vec2 center = glm::vec2(view.eye.x, view.eye.z) + ahead;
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
    glClear(GL_DEPTH_BUFFER_BIT);
    DrawSky();

    if (extra)
        DrawMeshes(extra->meshes);

    if (!extra || extra->drawSea) {
        // The sea sits at the height of the scene's "water" object when there is one.
        float seaLevel = environment.seaLevel;
        if (GameObject* w = scene.Find("water"))
            seaLevel = w->transform().Position().y;
        DrawSea(time.time, seaLevel);
    }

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
