#include "engine/backend/sdl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/sdl/Gl.h"
#include "engine/backend/sdl/SeaGrid.h"
#include "engine/backend/sdl/ShaderSources.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Time.h"

namespace engine::sdl {

namespace {

constexpr std::size_t mergeLimit = 600;  // vertices; larger meshes keep their own buffers

// Beyond this distance from the coast the foam shader gives nothing that
// shows: the ripple reaches 0.32 + 0.55 out at the end of its run, fading
// within 0.1 of it, and so faint there that past 0.965 it is under a level
// of 255 (ShaderSources' foam); the line lies well within.
constexpr float foamFarthest = 0.965f;

// The coast's bands are joined into rectangles of up to this many cells on
// a side where their distance is one plane. The foam's surf rises and falls
// with a wave worked out at the corners, so its rectangles stay short enough
// to follow the wave.
constexpr int shallowSpan = 8;
constexpr int foamSpan = 6;

// Fills `m`'s buffers with `vertices` and `indices`, making its vertex array
// and buffers on first use; `layout` sets the attributes of a new array.
template <typename Vertex, typename Layout>
void UploadIndexed(GpuMesh& m, const std::vector<Vertex>& vertices,
                   const std::vector<std::uint32_t>& indices, Layout layout) {
    const bool made = m.vao == 0;
    if (made) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    if (made)
        layout();
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(indices.size());
}

GpuMesh Upload(const SeaGrid& grid) {
    GpuMesh g;
    UploadIndexed(g, grid.points, grid.indices, [] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
    });
    return g;
}

GpuMesh Upload(const SeaGlints& g) {
    GpuMesh m;
    UploadIndexed(m, g.corners, g.indices, [] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SeaGlints::Corner), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SeaGlints::Corner),
                              reinterpret_cast<const void*>(offsetof(SeaGlints::Corner, corner)));
    });
    return m;
}

// The coast's points and triangles into `m` (made on first use).
void Upload(const CoastField& f, GpuMesh& m) {
    UploadIndexed(m, f.points, f.indices, [] {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CoastField::Point), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(CoastField::Point),
                              reinterpret_cast<const void*>(offsetof(CoastField::Point, distance)));
    });
}

float Luminance(const glm::vec3& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Arrays a draw can trust without Mesh::Validate (which the cache runs on
// upload): per-vertex arrays empty or full, indices in range.
bool Consistent(const Mesh& m) {
    const std::size_t n = m.positions.size();
    if ((!m.normals.empty() && m.normals.size() != n) ||
        (!m.colors.empty() && m.colors.size() != n) || (!m.uvs.empty() && m.uvs.size() != n) ||
        m.indices.size() % 3 != 0)
        return false;
    for (std::uint32_t i : m.indices) {
        if (i >= n)
            return false;
    }
    return true;
}

void FinishView(View& v) {
    v.viewProjection = v.projection * v.view;
    // The view mirrors Z: its inverse's columns are the camera's right, up
    // and backward (-forward) directions.
    const glm::mat4 inverse = glm::inverse(v.view);
    v.right = glm::normalize(glm::vec3(inverse[0]));
    v.up = glm::normalize(glm::vec3(inverse[1]));
    v.forward = -glm::normalize(glm::vec3(inverse[2]));
    v.eye = glm::vec3(inverse[3]);
}

}  // namespace

Renderer::~Renderer() {
    staticLayer.Release();
    uiLayer.Release();
    extraUiLayer.Release();
    GlResourceCache::Free(sea);
    GlResourceCache::Free(glints);
    GlResourceCache::Free(shallow);
    GlResourceCache::Free(foam);
    GlResourceCache::Free(merged);
    staticBatch.Clear();
    for (GpuMesh& gone : staticBatch.TakeRetired())
        GlResourceCache::Free(gone);
}

bool Renderer::Init(std::string& error, int msaaSamples) {
    msaa = msaaSamples >= 0 ? msaaSamples : (IsSoftwareRasteriser() ? 0 : 4);
    const std::string texturedVertex = std::string("#define LIT_TEXTURED 1\n") + shaders::litVertex;
    if (!lit.shader.Build("lit", texturedVertex, shaders::litFragment, error) ||
        !litPlain.shader.Build("lit plain", shaders::litVertex, shaders::litPlainFragment, error) ||
        !seaShader.Build("sea", shaders::seaVertex, shaders::seaFragment, error) ||
        !shallowShader.Build("shallow water", shaders::coastVertex, shaders::shallowFragment,
                             error) ||
        !foamShader.Build("foam", std::string("#define COAST_FOAM 1\n") + shaders::coastVertex,
                          shaders::foamFragment, error) ||
        !glintShader.Build("glints", shaders::glintVertex, shaders::glintFragment, error) ||
        !batch.Init(error) || !dots.Init(error, "particles", shaders::softDotFragment) ||
        !uiLayer.Init(error) || !extraUiLayer.Init(error))
        return false;
    const bool fontFound = fontReady.valid() ? fontReady.get() : font.Init(fontError);
    if (!fontFound) {
        error = fontError;
        return false;
    }
    for (LitProgram* p : {&lit, &litPlain}) {
        p->model = p->shader.Location("u_model");
        p->normalMatrix = p->shader.Location("u_normalMatrix");
        p->color = p->shader.Location("u_color");
    }
    {
        SeaGrid grid = SeaGrid::Make(seaCell);
        seaReach = -SeaGrid::Offsets(seaCell).front();
        sea = Upload(grid);
        seaBlocks = std::move(grid.blockList);
    }
    glints = Upload(SeaGlints::Make());
    merged = GlResourceCache::MakeDynamic();
    return true;
}

void Renderer::PrepareFont() {
    if (!fontReady.valid())
        fontReady = std::async(std::launch::async, [this] { return font.Init(fontError); });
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
    v.viewport = {0, 0, std::max(1, width), std::max(1, height)};
    const float aspect = static_cast<float>(v.viewport.z) / static_cast<float>(v.viewport.w);
    v.projection = glm::perspectiveRH_NO(glm::radians(pose.fieldOfView), aspect, 0.3f, 1000.f);
    glm::vec3 up{0.f, 1.f, 0.f};
    if (std::fabs(glm::dot(glm::normalize(pose.target - pose.position), up)) > 0.999f)
        up = {0.f, 0.f, 1.f};  // looking straight down
    // The scene cameras' convention: a left-handed look, then Z mirrored.
    v.view = glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) *
             glm::lookAtLH(pose.position, pose.target, up);
    FinishView(v);
    return v;
}

View Renderer::MakeView(const Camera& camera) {
    View v;
    const glm::vec4 r = camera.PixelRect();
    v.viewport = {static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                  std::max(1, static_cast<int>(std::lround(r.z))),
                  std::max(1, static_cast<int>(std::lround(r.w)))};
    v.view = camera.ViewMatrix();
    v.projection = camera.ProjectionMatrix();
    FinishView(v);
    return v;
}

// The scene's first directional light sets the sun; a dim one brings the
// night look to the sky, the sea and the ambient light too.
void Renderer::Light(const RenderWorld* world) {
    lighting.direction = glm::normalize(environment.lightDirection);
    lighting.color = environment.lightColor;
    if (world) {
        for (const engine::Light* l : world->Lights()) {
            if (l->type != LightType::Directional)
                continue;
            lighting.direction = l->Direction();
            lighting.color = glm::vec3(l->Radiance());
            break;
        }
    }
    const float day =
        std::clamp(Luminance(lighting.color) / Luminance(environment.lightColor), 0.f, 1.f);
    const glm::vec3 dim = glm::mix(environment.nightTint, glm::vec3(1.f), day);
    lighting.skyAmbient = environment.skyAmbient * dim;
    lighting.groundAmbient = environment.groundAmbient * dim;
    lighting.zenith = environment.zenith * dim;
    lighting.horizon = environment.horizon * dim;
    lighting.seaDeep = environment.seaDeep * dim;
    lighting.seaShallow = environment.seaShallow * dim;
    lighting.shore = environment.shallow * dim;
    // The calm water's own colour, lit by the sun from above: what the
    // world camera clears to, so only the haze over the far water is drawn.
    lighting.sea = glm::mix(lighting.seaDeep, lighting.seaShallow, 0.2f) *
                   (0.84f + 0.24f * lighting.color * std::clamp(-lighting.direction.y, 0.f, 1.f));
}

void Renderer::SetFrameUniforms(const Shader& shader) const {
    shader.Set("u_viewProj", view.viewProjection);
    shader.Set("u_cameraPos", view.eye);
    shader.Set("u_fogColor", lighting.horizon);
    shader.Set("u_fogRange", view.fog);
    shader.Set("u_lightDir", lighting.direction);
    shader.Set("u_lightColor", lighting.color);
}

// Whether a world box may be seen: it is outside when all its corners are
// beyond one plane of the view volume.
bool Renderer::InView(const glm::vec3& center, const glm::vec3& extents) const {
    const glm::mat4& m = view.viewProjection;
    for (int plane = 0; plane < 6; ++plane) {
        const int axis = plane / 2;
        const float sign = plane % 2 == 0 ? 1.f : -1.f;
        const glm::vec4 p(m[0][3] + sign * m[0][axis], m[1][3] + sign * m[1][axis],
                          m[2][3] + sign * m[2][axis], m[3][3] + sign * m[3][axis]);
        const float reach =
            extents.x * std::fabs(p.x) + extents.y * std::fabs(p.y) + extents.z * std::fabs(p.z);
        if (glm::dot(glm::vec3(p), center) + p.w + reach < 0.f)
            return false;
    }
    return true;
}

// Once a frame, before the cameras: what every renderer draws, where; the
// settled opaque ones are offered to the static chunks.
void Renderer::CollectRenderers(RenderWorld* world) {
    items.clear();
    staticBatch.Begin();
    if (world) {
        for (MeshRenderer* r : world->MeshRenderers()) {
            GameObject& object = r->gameObject();
            const int layer = object.Layer();
            if (layer < 0 || layer > 31)
                continue;
            // The animated sea takes the place of the scene's water surface.
            if (object.Name() == "water")
                continue;
            // A model under an animator shows the form of its current pose.
            const MeshPtr& drawn = world->MeshFor(*r);
            if (!drawn || drawn->indices.empty())
                continue;
            Item item{drawn,
                      r->transform().LocalToWorldMatrix(),
                      {},
                      r->FinalColor(),
                      r->material ? r->material->texture : nullptr,
                      layer,
                      false};
            item.bounds = drawn->bounds.Transformed(item.model);
            item.batched = staticBatching && !item.texture && item.color.a >= 0.999f &&
                           staticBatch.Offer(r, drawn, item.model, item.color, layer, item.bounds);
            items.push_back(std::move(item));
        }
    }
    staticBatch.End();
    UploadChunks();
}

// Chunks rebuilt this frame go to the GPU once; their CPU copies are let go.
void Renderer::UploadChunks() {
    for (GpuMesh& gone : staticBatch.TakeRetired())
        GlResourceCache::Free(gone);
    for (StaticBatch::Chunk* c : staticBatch.Chunks()) {
        if (c->uploadedVersion == c->version)
            continue;
        if (!c->gpu.vao)
            c->gpu = GlResourceCache::MakeDynamic();
        glBindVertexArray(c->gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, c->gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(c->vertices.size() * sizeof(GpuVertex)),
                     c->vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(c->indices.size() * sizeof(std::uint32_t)),
                     c->indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        c->gpu.indexCount = static_cast<int>(c->indices.size());
        c->uploadedVersion = c->version;
        std::vector<GpuVertex>().swap(c->vertices);
        std::vector<std::uint32_t>().swap(c->indices);
        ++stats.batchUploads;
    }
}

void Renderer::SetStaticBatching(bool on) {
    staticBatching = on;
    if (!on) {
        staticBatch.Clear();
        for (GpuMesh& gone : staticBatch.TakeRetired())
            GlResourceCache::Free(gone);
    }
}

void Renderer::SetUiLayer(bool on) {
    // Off, the pictures stay as they are: what they show depends only on
    // what they were drawn from, so they can be laid over again when it is on.
    uiLayerOn = on;
}

void Renderer::SetStaticLayer(bool on) {
    staticLayerOn = on;
    if (!on) {
        layerPolicy.Forget();
        staticLayer.Release();
    }
}

// The renderers of one camera's layers that are not in a static chunk.
void Renderer::GatherMeshes(std::uint32_t cullingMask) {
    for (const Item& item : items) {
        if (item.batched || !((cullingMask >> item.layer) & 1u))
            continue;
        if (!InView(item.bounds.center, item.bounds.extents)) {
            ++stats.meshesCulled;
            continue;
        }
        MeshDraw d{item.mesh, item.model, item.color, item.texture, false};
        // Small on screen, a mesh with a stand-in is drawn as the stand-in.
        const MeshPtr& standIn = item.mesh->lowDetail;
        if (standIn && !standIn->indices.empty() &&
            PixelsAcross(item.bounds) < item.mesh->lowDetailPixels &&
            !SeenAlong(item.mesh->lowDetailSide, item))
            d.mesh = standIn;
        if (d.color.a < 0.999f)
            transparent.push_back({std::move(d), glm::distance(item.bounds.center, view.eye)});
        else if (item.bounds.Min().y < seaLevelForLit)
            opaqueUnder.push_back(std::move(d));
        else
            opaque.push_back(std::move(d));
    }
}

// About how many pixels across a world box looks: the diameter of the
// sphere around it, at the distance of its centre along the view.
float Renderer::PixelsAcross(const Bounds& box) const {
    const float w = (view.viewProjection * glm::vec4(box.center, 1.f)).w;
    if (w <= 1e-4f)
        return 1e9f;  // reaches the eye's plane
    return glm::length(box.extents) * view.projection[1][1] / w *
           static_cast<float>(view.viewport.w);
}

// Whether the eye looks at the item within 11.5 degrees of the plane whose
// normal is `side` in its mesh's space (never for a zero side). Further off,
// thin parts a fifth as thick as they are tall (a fish's fins) show more of
// their faces than their edges would.
bool Renderer::SeenAlong(const glm::vec3& side, const Item& item) const {
    if (side == glm::vec3(0.f))
        return false;
    const glm::vec3 normal = glm::inverseTranspose(glm::mat3(item.model)) * side;
    const glm::vec3 toEye = view.eye - item.bounds.center;
    const float n = glm::length(normal), e = glm::length(toEye);
    return n > 0.f && e > 0.f && std::fabs(glm::dot(normal, toEye)) < 0.2f * n * e;
}

// The static chunks of the camera's layers that it can see, near to far.
Renderer::Shown Renderer::DrawStatic(std::uint32_t cullingMask) {
    Shown shown;
    visibleChunks.clear();
    for (const StaticBatch::Chunk* c : staticBatch.Chunks()) {
        if (!((cullingMask >> c->layer) & 1u) || !c->gpu.vao)
            continue;
        if (!InView(c->bounds.center, c->bounds.extents)) {
            stats.meshesCulled += static_cast<int>(c->members.size());
            ++stats.chunksCulled;
            continue;
        }
        visibleChunks.push_back(
            {glm::distance(c->bounds.center, view.eye), c, !c->DownFacesAway(view.eye)});
    }
    if (visibleChunks.empty())
        return shown;
    std::sort(visibleChunks.begin(), visibleChunks.end(),
              [](const VisibleChunk& a, const VisibleChunk& b) { return a.distance < b.distance; });
    UseLit(litPlain);
    const glm::mat4 identity(1.f);
    const glm::mat3 normalIdentity(1.f);
    const glm::vec4 white(1.f);
    glUniformMatrix4fv(litPlain.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(litPlain.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
    glUniform4fv(litPlain.color, 1, glm::value_ptr(white));
    // Each part of a chunk (facing up or sideways; facing down, left out
    // while it all faces away from the eye) is split at the sea: what
    // stands above it covers what is under it, and is drawn unblended,
    // which spares the rasteriser reading the frame back under most of the
    // island. Then what reaches under it, blended into the water.
    auto draw = [&](const StaticBatch::Chunk& c, std::size_t first, std::size_t end) {
        if (end <= first)
            return;
        glBindVertexArray(c.gpu.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 3), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 3 * sizeof(std::uint32_t)));
        ++stats.meshDraws;
    };
    auto eachPart = [&](auto&& drawPart) {
        for (const VisibleChunk& v : visibleChunks) {
            const StaticBatch::Chunk& c = *v.chunk;
            drawPart(c, 0, c.facingDown);
            if (v.facingDown)
                drawPart(c, c.facingDown, static_cast<std::size_t>(c.gpu.indexCount) / 3);
        }
    };
    UnderwaterBlend(false);
    eachPart([&](const StaticBatch::Chunk& c, std::size_t first, std::size_t end) {
        draw(c, first, first + c.TrianglesAbove(seaLevelForLit, first, end));
    });
    UnderwaterBlend(true);
    eachPart([&](const StaticBatch::Chunk& c, std::size_t first, std::size_t end) {
        draw(c, first + c.TrianglesAbove(seaLevelForLit, first, end), end);
    });
    for (const VisibleChunk& v : visibleChunks) {
        ++stats.chunksDrawn;
        shown.meshes += static_cast<int>(v.chunk->members.size());
        shown.vertices += v.chunk->vertexCount;
    }
    UnderwaterBlend(false);
    glBindVertexArray(0);
    stats.meshesDrawn += shown.meshes;
    stats.meshesBatched += shown.meshes;
    stats.vertices += shown.vertices;
    return shown;
}

// The pixels (x, y, width, height) of the view that the chunks of the
// camera's layers may cover: their boxes' corners on screen, a pixel wider.
// The whole view when a box reaches behind the camera.
glm::ivec4 Renderer::ChunksOnScreen(std::uint32_t cullingMask) const {
    const glm::ivec4 vp = view.viewport;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const StaticBatch::Chunk* c : staticBatch.Chunks()) {
        if (!((cullingMask >> c->layer) & 1u) || !InView(c->bounds.center, c->bounds.extents))
            continue;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f,
                                 (corner & 4) ? 1.f : -1.f);
            const glm::vec4 clip =
                view.viewProjection * glm::vec4(c->bounds.center + sign * c->bounds.extents, 1.f);
            if (clip.w <= 1e-4f)
                return vp;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            const glm::vec2 px =
                glm::vec2(vp.x, vp.y) + (ndc * 0.5f + 0.5f) * glm::vec2(vp.z, vp.w);
            lo = glm::min(lo, px);
            hi = glm::max(hi, px);
        }
    }
    if (lo.x > hi.x)
        return glm::ivec4(0);
    const int x0 = std::max(vp.x, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(vp.y, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(vp.x + vp.z, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(vp.y + vp.w, static_cast<int>(std::ceil(hi.y)) + 1);
    if (x1 <= x0 || y1 <= y0)
        return glm::ivec4(0);
    return {x0, y0, x1 - x0, y1 - y0};
}

// What stays still of the camera's picture: for the world camera with a sea,
// the still water (with the shallow water along the coast) and the sky, then
// the static chunks, what lies under the sea blended into it.
Renderer::Shown Renderer::DrawStillPart(std::uint32_t cullingMask, bool drawSea, float seaLevel) {
    if (drawSea) {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        DrawSeaBody(seaLevel);
        DrawSky(seaLevel);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
    }
    return DrawStatic(cullingMask);
}

// The world camera's still part: drawn, or, while the camera, the light,
// the sea and the chunks stay as they were, copied in from the picture kept
// of it. Copies between multisampled buffers are not in GLES 3.0, and a GPU
// draws it faster than it copies it, so only a single-sampled frame keeps one.
// With a sea the picture is the whole view; without, only where the chunks
// reach, and chunks too small to be worth a copy are drawn.
void Renderer::DrawStaticLayer(std::uint32_t cullingMask, bool worldCamera, bool drawSea,
                               float seaLevel) {
    // The world camera's colour clear, put off until it is known whether the
    // kept picture covers it all.
    auto clearColor = [&] {
        if (!pendingClear)
            return;
        const glm::ivec4& vp = view.viewport;
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.z, vp.w);
        glClearColor(pendingClear->r, pendingClear->g, pendingClear->b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        pendingClear.reset();
    };
    std::size_t vertices = 0;
    for (const StaticBatch::Chunk* c : staticBatch.Chunks())
        vertices += c->vertexCount;
    if (!worldCamera || !staticLayerOn || msaa != 0 ||
        (!drawSea && (vertices == 0 || vertices < staticLayerMinVertices))) {
        clearColor();
        DrawStillPart(cullingMask, drawSea, seaLevel);
        return;
    }
    const StaticLayerKey key{view.viewProjection,
                             view.eye,
                             view.fog,
                             view.viewport,
                             {target.Width(), target.Height()},
                             cullingMask,
                             staticBatch.Generation(),
                             lighting.direction,
                             lighting.color,
                             lighting.skyAmbient,
                             lighting.groundAmbient,
                             lighting.horizon,
                             drawSea ? seaLevel : -1e9f,
                             lighting.seaDeep,
                             lighting.seaShallow,
                             lighting.shore,
                             lighting.zenith,
                             drawSea ? coastGeneration : 0};
    switch (layerPolicy.Next(key)) {
        case StaticLayerPolicy::Step::Reuse:
            if (keptRect != view.viewport)
                clearColor();
            pendingClear.reset();
            staticLayer.Restore(target.Framebuffer(), keptRect, keptDepthRect);
            ++stats.layersReused;
            stats.meshesDrawn += kept.meshes;
            stats.meshesBatched += kept.meshes;
            stats.vertices += kept.vertices;
            stats.seaTriangles += keptSeaTriangles;
            break;
        case StaticLayerPolicy::Step::DrawAndKeep: {
            clearColor();
            const int seaBefore = stats.seaTriangles;
            kept = DrawStillPart(cullingMask, drawSea, seaLevel);
            keptSeaTriangles = stats.seaTriangles - seaBefore;
            // Only the part of the view the chunks can cover has a depth of
            // its own (the sea and the sky write none) and, without a sea,
            // colour: the rest is the clear's, which the frame has already.
            keptDepthRect = ChunksOnScreen(cullingMask);
            keptRect = drawSea ? view.viewport : keptDepthRect;
            if ((keptRect.z > 0 && keptRect.w > 0) &&
                !staticLayer.Keep(target.Framebuffer(), target.Width(), target.Height(), keptRect,
                                  keptDepthRect))
                SetStaticLayer(false);
            break;
        }
        case StaticLayerPolicy::Step::Draw:
            clearColor();
            DrawStillPart(cullingMask, drawSea, seaLevel);
            break;
    }
}

// CoastField::WaterLine of a piece of land, kept by mesh, version and its
// own height of the sea.
const Bounds& Renderer::Footprint(const Mesh& mesh, float sea) {
    for (const FootprintEntry& f : footprints) {
        if (f.mesh == &mesh && f.version == mesh.Version() && f.sea == sea)
            return f.box;
    }
    if (footprints.size() >= 64)
        footprints.clear();
    const Bounds box = CoastField::WaterLine(mesh, sea);
    footprints.push_back({&mesh, mesh.Version(), sea, box});
    return footprints.back().box;
}

// Land tiles (objects tagged "Land") that stand out of the sea and reach
// down to it: the coast the shallow water and the foam follow. Tiles not
// built yet are turned off, so they are not among them.
void Renderer::GatherShores(RenderWorld& world, float seaLevel) {
    shores.clear();
    for (MeshRenderer* r : world.MeshRenderers()) {
        if (!r->gameObject().CompareTag("Land"))
            continue;
        const Mesh* mesh = r->GetMesh();
        if (!mesh)
            continue;
        const glm::mat4 model = r->transform().LocalToWorldMatrix();
        const Bounds b = mesh->bounds.Transformed(model);
        if (b.Max().y < seaLevel || b.Min().y > seaLevel + 1.f)
            continue;
        // Land stands upright: its own height of the sea is the sea's height
        // carried back through its lift and vertical scale.
        const float lift = model[1][1];
        if (std::fabs(lift) < 1e-6f)
            continue;
        const Bounds foot = Footprint(*mesh, (seaLevel - model[3][1]) / lift).Transformed(model);
        shores.emplace_back(foot.center.x, foot.center.z, foot.extents.x, foot.extents.z);
    }
}

// The coast's bands of water are built again only when the land changed.
void Renderer::UpdateCoast() {
    if (shores == coastLand && (shallow.vao || shores.empty()))
        return;
    coastLand = shores;
    // Each band shades nothing beyond its reach (the shallow tint and the
    // ripple have faded out there): only what lies within is rasterised.
    CoastField shallowBand =
        CoastField::Make(coastLand, CoastField::shallowCell, CoastField::shallowReach, shallowSpan);
    shallowBand.ClipBeyond(CoastField::shallowReach);
    Upload(shallowBand, shallow);
    CoastField foamBand =
        CoastField::Make(coastLand, CoastField::foamCell, CoastField::foamReach, foamSpan);
    foamBand.ClipBeyond(foamFarthest);
    Upload(foamBand, foam);
    ++coastGeneration;
}

void Renderer::UseLit(LitProgram& program) {
    const Shader& shader = program.shader;
    shader.Use();
    SetFrameUniforms(shader);
    shader.Set("u_skyAmbient", lighting.skyAmbient);
    shader.Set("u_groundAmbient", lighting.groundAmbient);
    shader.Set("u_texture", 0);
    shader.Set("u_seaLevel", seaLevelForLit);
}

void Renderer::DrawOne(const MeshDraw& d, const LitProgram& program) {
    const GpuMesh& gpu = cache.Mesh(d.mesh, d.faceted);
    if (!gpu.vao)
        return;
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(d.model));
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(program.color, 1, glm::value_ptr(d.color));
    if (d.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, cache.Texture(d.texture));
    }
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.meshDraws;
}

// Appends the mesh, carried to world space, to the merged buffer.
void Renderer::MergeOne(const MeshDraw& d) {
    const Mesh& m = *d.mesh;
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
    auto world = [&](std::uint32_t i) {
        return glm::vec3(d.model * glm::vec4(m.positions[i], 1.f));
    };
    auto placed = [&](std::uint32_t i, const glm::vec3& position) {
        GpuVertex v;
        v.position = position;
        v.normal = i < m.normals.size() ? normalMatrix * m.normals[i] : glm::vec3(0.f, 1.f, 0.f);
        v.color = (i < m.colors.size() ? m.colors[i] : Color(1.f)) * d.color;
        v.uv = i < m.uvs.size() ? m.uvs[i] : glm::vec2(0.f);
        return v;
    };
    // The merged meshes are drawn with back faces culled: a triangle that
    // turns its back on the eye is left out here, so its corners are not
    // shaded only to be thrown away. Only those clearly facing away: one
    // seen edge on is left to the rasteriser's own test.
    auto facesAway = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const glm::vec3 n = glm::cross(b - a, c - a), toEye = view.eye - a;
        // cos < -0.001, squared so no root is taken.
        const float along = glm::dot(n, toEye);
        return along < 0.f && along * along > 1e-6f * glm::dot(n, n) * glm::dot(toEye, toEye);
    };
    if (d.faceted) {
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
            GpuVertex v[3] = {placed(a, world(a)), placed(b, world(b)), placed(c, world(c))};
            if (facesAway(v[0].position, v[1].position, v[2].position))
                continue;
            const glm::vec3 n =
                glm::cross(v[1].position - v[0].position, v[2].position - v[0].position);
            const float length = glm::length(n);
            for (GpuVertex& vertex : v) {
                if (length > 1e-12f)
                    vertex.normal = n / length;
                mergedIndices.push_back(static_cast<std::uint32_t>(mergedVertices.size()));
                mergedVertices.push_back(vertex);
            }
        }
    } else {
        // The positions first: only the corners of the triangles kept are
        // carried over whole (and shaded), each once.
        mergedPositions.clear();
        for (std::uint32_t i = 0; i < m.positions.size(); ++i)
            mergedPositions.push_back(world(i));
        mergedRemap.assign(m.positions.size(), kUnplaced);
        for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
            const std::uint32_t corner[3] = {m.indices[t], m.indices[t + 1], m.indices[t + 2]};
            if (facesAway(mergedPositions[corner[0]], mergedPositions[corner[1]],
                          mergedPositions[corner[2]]))
                continue;
            for (const std::uint32_t i : corner) {
                if (mergedRemap[i] == kUnplaced) {
                    mergedRemap[i] = static_cast<std::uint32_t>(mergedVertices.size());
                    mergedVertices.push_back(placed(i, mergedPositions[i]));
                }
                mergedIndices.push_back(mergedRemap[i]);
            }
        }
    }
    ++stats.meshesMerged;
}

void Renderer::DrawMerged() {
    if (mergedIndices.empty())
        return;
    const glm::mat4 identity(1.f);
    const glm::mat3 normalIdentity(1.f);
    const glm::vec4 white(1.f);
    glUniformMatrix4fv(litPlain.model, 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(litPlain.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalIdentity));
    glUniform4fv(litPlain.color, 1, glm::value_ptr(white));
    glBindVertexArray(merged.vao);
    glBindBuffer(GL_ARRAY_BUFFER, merged.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mergedVertices.size() * sizeof(GpuVertex)),
                 mergedVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mergedIndices.size() * sizeof(std::uint32_t)),
                 mergedIndices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mergedIndices.size()), GL_UNSIGNED_INT,
                   nullptr);
    ++stats.meshDraws;
    mergedVertices.clear();
    mergedIndices.clear();
}

// Opaque meshes go near to far, so what is hidden fails the depth test
// before it is shaded; untextured ones first (small ones merged into one
// draw), then textured ones. See-through meshes come already sorted far to
// near and keep that order.
void Renderer::DrawMeshes(std::vector<MeshDraw>& draws, bool blended) {
    if (draws.empty())
        return;
    if (!blended) {
        const glm::vec3 eye = view.eye;
        std::sort(draws.begin(), draws.end(), [&](const MeshDraw& a, const MeshDraw& b) {
            return glm::distance(glm::vec3(a.model[3]), eye) <
                   glm::distance(glm::vec3(b.model[3]), eye);
        });
    }
    const LitProgram* current = nullptr;
    auto use = [&](LitProgram& p) {
        if (current != &p) {
            UseLit(p);
            current = &p;
        }
    };
    bool anyTextured = false;
    for (const MeshDraw& d : draws) {
        if (!d.mesh || d.mesh->indices.empty())
            continue;
        ++stats.meshesDrawn;
        stats.vertices += d.mesh->positions.size();
        if (!blended && d.texture) {
            anyTextured = true;
            continue;  // after the untextured ones
        }
        if (!blended && d.mesh->positions.size() <= mergeLimit) {
            // The cache validates what it uploads; merged meshes are checked here.
            if (Consistent(*d.mesh))
                MergeOne(d);
            continue;
        }
        use(d.texture ? lit : litPlain);
        DrawOne(d, *current);
    }
    if (!mergedIndices.empty()) {
        use(litPlain);
        DrawMerged();
    }
    if (anyTextured) {
        use(lit);
        for (const MeshDraw& d : draws) {
            if (d.texture && d.mesh && !d.mesh->indices.empty())
                DrawOne(d, lit);
        }
    }
    glBindVertexArray(0);
}

// The sky is the clear colour (the horizon's haze) plus bands of a
// gradient above the horizon line, drawn after the opaque passes at the far
// plane so only the pixels nothing else covers are filled.
void Renderer::DrawSky(std::optional<float> seaLevel) {
    const glm::mat4 inverse = glm::inverse(view.viewProjection);
    const glm::vec3 flat{view.forward.x, 0.f, view.forward.z};
    float horizon = -1.f;
    if (glm::length(flat) > 1e-4f) {
        // Where the sea plane at infinity crosses the screen.
        const glm::vec4 clip = view.viewProjection * glm::vec4(glm::normalize(flat), 0.f);
        if (clip.w > 1e-6f)
            horizon = std::clamp(clip.y / clip.w, -1.f, 1.f);
        // Beyond the sea's grid, up to the horizon, lies water in full haze:
        // the sky's lowest band covers it.
        if (seaLevel) {
            const glm::vec2 toward = glm::normalize(glm::vec2(flat.x, flat.z));
            const glm::vec2 edge = SeaCenter(*seaLevel) + toward * seaReach;
            const glm::vec4 far = view.viewProjection * glm::vec4(edge.x, *seaLevel, edge.y, 1.f);
            if (far.w > 1e-6f)
                horizon = std::clamp(std::min(horizon, far.y / far.w - 0.01f), -1.f, 1.f);
        }
    } else if (view.forward.y < 0.f) {
        return;  // looking straight down: no sky in view
    }
    if (horizon >= 1.f)
        return;
    auto colorAt = [&](float ndcY) {
        const glm::vec4 far = inverse * glm::vec4(0.f, ndcY, 1.f, 1.f);
        const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w - view.eye);
        const float up = std::clamp(dir.y, 0.f, 1.f);
        return Color(glm::mix(lighting.horizon, lighting.zenith, std::pow(up, 0.55f)), 1.f);
    };
    glDisable(GL_CULL_FACE);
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

// Where the grid's even cells go: where the camera looks at the sea,
// snapped to whole cells so the water's colour stays put while it moves.
glm::vec2 Renderer::SeaCenter(float seaLevel) const {
    glm::vec2 center{view.eye.x, view.eye.z};
    const float drop = view.eye.y - seaLevel;
    if (view.forward.y < -1e-3f && drop > 0.f && drop / -view.forward.y < 120.f) {
        const glm::vec3 hit = view.eye + view.forward * (drop / -view.forward.y);
        center = {hit.x, hit.z};
    } else if (glm::length(glm::vec2(view.forward.x, view.forward.z)) > 1e-4f) {
        center += glm::normalize(glm::vec2(view.forward.x, view.forward.z)) * 40.f;
    }
    return center;
}

void Renderer::SetSeaUniforms(const Shader& shader, float seaLevel) const {
    shader.Use();
    SetFrameUniforms(shader);
    shader.Set("u_seaLevel", seaLevel);
}

// The still water: the frame was cleared to its colour, so only the grid's
// blocks in view that reach into the haze are drawn; then the shallow water
// along the coast over it. Nothing is under it yet, so neither tests depth.
void Renderer::DrawSeaBody(float seaLevel) {
    const glm::vec2 center = glm::floor(SeaCenter(seaLevel) / seaCell) * seaCell;
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    SetSeaUniforms(seaShader, seaLevel);
    seaShader.Set("u_center", center);
    seaShader.Set("u_seaColor", lighting.sea);
    DrawSeaBlocks(center, seaLevel);
    if (shallow.vao && shallow.indexCount > 0) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        SetSeaUniforms(shallowShader, seaLevel);
        shallowShader.Set("u_shallowTint", lighting.shore);
        shallowShader.Set("u_reach", CoastField::shallowReach);
        glBindVertexArray(shallow.vao);
        glDrawElements(GL_TRIANGLES, shallow.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        ++stats.meshDraws;
        stats.coastTriangles += shallow.indexCount / 3;
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
    }
}

// Only the grid's blocks the camera can see (the grid reaches far beyond the
// view on every side) and that reach into the haze: nearer, the water is
// the colour the frame was cleared to.
void Renderer::DrawSeaBlocks(glm::vec2 center, float seaLevel) {
    constexpr float margin = 0.05f;
    SeaGrid::VisibleRanges(
        seaBlocks,
        [&](const SeaGrid::Block& b) {
            if (!seaCulling)
                return true;
            const glm::vec2 lo = center + b.min - margin, hi = center + b.max + margin;
            float farthest = 0.f;
            for (const glm::vec2 corner : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)})
                farthest = std::max(
                    farthest, glm::distance(glm::vec3(corner.x, seaLevel, corner.y), view.eye));
            return farthest > view.fog.x &&
                   InView({(lo.x + hi.x) * 0.5f, seaLevel, (lo.y + hi.y) * 0.5f},
                          {(hi.x - lo.x) * 0.5f, margin, (hi.y - lo.y) * 0.5f});
        },
        seaRanges);
    glBindVertexArray(sea.vao);
    for (const SeaGrid::Range& r : seaRanges) {
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(std::uintptr_t{r.first} * sizeof(std::uint32_t)));
        ++stats.meshDraws;
        stats.seaTriangles += static_cast<int>(r.count / 3);
    }
    glBindVertexArray(0);
}

// What moves on the water, drawn every frame over what lies under and around
// it: the foam along the coast and the sun's glints. They test depth (land
// hides them) but do not write it.
void Renderer::DrawSeaSurface(float time, float seaLevel) {
    // Wrapped so the phases keep their precision in a long session.
    const float t = std::fmod(time, 3600.f);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (foam.vao && foam.indexCount > 0) {
        SetSeaUniforms(foamShader, seaLevel);
        foamShader.Set("u_time", t);
        foamShader.Set("u_foamColor", environment.foam * lighting.color);
        glBindVertexArray(foam.vao);
        glDrawElements(GL_TRIANGLES, foam.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshDraws;
        stats.coastTriangles += foam.indexCount / 3;
    }
    SetSeaUniforms(glintShader, seaLevel);
    const glm::vec2 center = glm::floor(SeaCenter(seaLevel) / SeaGlints::cell) * SeaGlints::cell;
    glintShader.Set("u_center", center);
    glintShader.Set("u_cell", SeaGlints::cell);
    glintShader.Set("u_time", t);
    glintShader.Set("u_right", view.right);
    glintShader.Set("u_glintColor", glm::mix(lighting.color, glm::vec3(1.f), 0.3f));
    glBindVertexArray(glints.vao);
    glDrawElements(GL_TRIANGLES, glints.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.meshDraws;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// What the opaque passes draw under the sea is blended into the water
// already there by its alpha (the lit programs' "how much shows through");
// what stands above it has alpha 1 and covers it.
void Renderer::UnderwaterBlend(bool on) const {
    if (!on) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO);
}

void Renderer::DrawCamera(const View& v, std::uint32_t cullingMask, bool worldCamera, Scene& scene,
                          const TimeState& time, const DrawList* extra, RenderWorld* world) {
    view = v;
    // The haze begins beyond what the camera looks at: a camera high over
    // the island sees it as clearly as a low one.
    float focus = 0.f;
    if (view.forward.y < -1e-3f && view.eye.y > environment.seaLevel)
        focus = (view.eye.y - environment.seaLevel) / -view.forward.y;
    const float start = std::max(environment.fogStart, std::min(focus, 400.f) * 1.3f);
    view.fog = {start, start + (environment.fogEnd - environment.fogStart)};
    // The sea sits at the height of the scene's "water" object when there is one.
    const bool drawSea = worldCamera && (!extra || extra->drawSea);
    float seaLevel = environment.seaLevel;
    if (GameObject* w = drawSea ? scene.Find("water") : nullptr)
        seaLevel = w->transform().Position().y;
    seaLevelForLit = drawSea ? seaLevel : -1e9f;
    opaque.clear();
    opaqueUnder.clear();
    transparent.clear();
    GatherMeshes(cullingMask);
    if (worldCamera && extra) {
        for (const MeshDraw& d : extra->meshes) {
            if (d.color.a < 0.999f)
                transparent.push_back({d, glm::distance(glm::vec3(d.model[3]), view.eye)});
            else if (!d.mesh || d.mesh->bounds.Transformed(d.model).Min().y < seaLevelForLit)
                opaqueUnder.push_back(d);
            else
                opaque.push_back(d);
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces come out clockwise through the scene cameras' mirrored view.
    glFrontFace(GL_CW);
    if (drawSea) {
        shores.clear();
        if (world)
            GatherShores(*world, seaLevel);
        UpdateCoast();
    }
    DrawStaticLayer(cullingMask, worldCamera, drawSea, seaLevel);
    // Only what reaches under the sea pays for blending into it.
    DrawMeshes(opaque, false);
    UnderwaterBlend(drawSea);
    DrawMeshes(opaqueUnder, false);
    glDisable(GL_BLEND);

    if (drawSea)
        DrawSeaSurface(time.time, seaLevel);
    else if (worldCamera)
        DrawSky(std::nullopt);

    // See-through things, far to near, over what is solid; they test depth
    // but do not write it.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (!transparent.empty()) {
        std::sort(
            transparent.begin(), transparent.end(),
            [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });
        sorted.clear();
        for (const Transparent& t : transparent)
            sorted.push_back(t.draw);
        glEnable(GL_CULL_FACE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawMeshes(sorted, true);
    }
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (world) {
        DrawParticles(*world, cullingMask);
        DrawTextMeshes(*world, cullingMask);
    }
    if (worldCamera)
        ui.DrawWorldLayers(batch, font, cache, view.viewProjection);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Renderer::Render(Scene& scene, const TimeState& time, const DrawList* extra, int width,
                      int height) {
    stats = {};
    batch.ResetStats();
    dots.ResetStats();
    const std::size_t uploadsBefore = cache.Uploads();
    if (!target.Ensure(width, height, msaa))
        return;
    target.Bind();
    batch.SetIdleTextures(cache.WhiteTexture(), font.Texture());
    dots.SetIdleTextures(cache.WhiteTexture(), font.Texture());
    RenderWorld* world = RenderWorld::Current();
    Light(world);
    ui.Begin();
    // The pictures shown for the first time decode side by side.
    ui.Sprites(frameSprites);
    cache.Prepare(frameSprites);
    // Under a screen picture that hides every pixel (the loading screen)
    // the cameras would draw nothing that shows: the world is neither
    // gathered nor drawn.
    const bool worldHidden = ui.CoversScreen(width, height);
    if (!worldHidden)
        CollectRenderers(world);

    cameras.clear();
    if (world && !(extra && extra->camera) && !worldHidden)
        world->CamerasInDrawOrder(cameras);
    // The world camera clears to the calm sea's colour when it draws the
    // sea (the sky is drawn over what lies above the horizon), else to the
    // horizon's haze.
    const bool seaShown = !extra || extra->drawSea;
    const glm::vec3 worldClear = seaShown ? lighting.sea : lighting.horizon;
    // The world camera draws the sky and the sea: the main camera, or the
    // first one drawn. Its colour is cleared only when its still part is
    // drawn: a kept picture copied in over its whole view leaves nothing of
    // a clear to see (see DrawStaticLayer).
    Camera* main = Camera::Main();
    const Camera* worldCamera =
        cameras.empty() ? nullptr
        : main && std::find(cameras.begin(), cameras.end(), main) != cameras.end()
            ? main
            : cameras.front();
    const bool worldCoversAll =
        worldCamera && MakeView(*worldCamera).viewport == glm::ivec4(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(lighting.horizon.r, lighting.horizon.g, lighting.horizon.b, 1.f);
    glDepthMask(GL_TRUE);
    // Under a full-screen picture that hides the world, the colour is cleared
    // for the picture to lie on.
    glClear(!worldHidden && (cameras.empty() || worldCoversAll)
                ? GL_DEPTH_BUFFER_BIT
                : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (worldHidden) {
        glViewport(0, 0, width, height);
    } else if (cameras.empty()) {
        const View v =
            MakeView(extra && extra->camera ? *extra->camera : CameraPose{}, width, height);
        glViewport(0, 0, width, height);
        pendingClear = worldClear;
        DrawCamera(v, ~0u, true, scene, time, extra, world);
    } else {
        for (Camera* camera : cameras) {
            const View v = MakeView(*camera);
            glViewport(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
            glEnable(GL_SCISSOR_TEST);
            glScissor(v.viewport.x, v.viewport.y, v.viewport.z, v.viewport.w);
            glDepthMask(GL_TRUE);
            if (camera == worldCamera) {
                glClear(GL_DEPTH_BUFFER_BIT);
                pendingClear = worldClear;
            } else if (camera->clearFlags == CameraClearFlags::SolidColor) {
                const Color& c = camera->backgroundColor;
                glClearColor(c.r, c.g, c.b, 1.f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            } else if (camera->clearFlags == CameraClearFlags::Depth) {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            glDisable(GL_SCISSOR_TEST);
            DrawCamera(v, camera->cullingMask, camera == worldCamera, scene, time,
                       camera == worldCamera ? extra : nullptr, world);
        }
        glViewport(0, 0, width, height);
    }

    // Screen-space UI, then the application's items (pixels from the top left).
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Each of the two passes ends in a kept picture of its own where it can.
    auto endUi = [&](UiLayer& layer) {
        if (!uiLayerOn || msaa != 0) {
            batch.End();
            return;
        }
        // Either count moving changes the sum: a texture made or freed, or
        // new glyphs in the font's.
        layer.Present(batch, target.Framebuffer(), width, height,
                      cache.TextureGeneration() + font.Generation());
        stats.uiRedrawn += layer.Redrawn();
        stats.uiReused += layer.Reused();
        stats.uiQuadsDrawn += layer.QuadsDrawn();
        stats.uiPixelsLaid += layer.PixelsLaid();
    };
    ui.DrawScreenLayers(batch, font, cache, width, height);
    endUi(uiLayer);
    if (extra && !extra->ui.empty()) {
        batch.Begin(glm::ortho(0.f, static_cast<float>(width), static_cast<float>(height), 0.f));
        for (const UiDraw& item : extra->ui) {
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
        endUi(extraUiLayer);
    }
    glDisable(GL_BLEND);

    target.Resolve();
    if (time.frameCount % 600 == 0) {
        cache.Sweep();
        ui.Sweep();
    }
    stats.batchDraws = batch.DrawCalls() + dots.DrawCalls();
    stats.uploads = cache.Uploads() - uploadsBefore;
}

}  // namespace engine::sdl
