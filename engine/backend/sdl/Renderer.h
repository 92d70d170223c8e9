#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/GlResourceCache.h"
#include "engine/backend/sdl/RenderTarget.h"
#include "engine/backend/sdl/Shader.h"
#include "engine/backend/sdl/SpriteBatch.h"

namespace engine {
class Scene;
struct TimeState;
}  // namespace engine

namespace engine::sdl {

// The look of the world: sky, sea and sunlight. The scene's light, when
// there is one, replaces the sun's direction and colour.
struct Environment {
    glm::vec3 zenith{0.30f, 0.62f, 0.90f};
    glm::vec3 horizon{0.78f, 0.90f, 0.93f};
    glm::vec3 seaDeep{0.04f, 0.46f, 0.54f};
    glm::vec3 seaShallow{0.22f, 0.74f, 0.72f};
    glm::vec3 lightDirection{0.35f, -0.80f, 0.48f};  // where the light travels
    glm::vec3 lightColor{1.00f, 0.95f, 0.86f};
    glm::vec3 skyAmbient{0.44f, 0.52f, 0.60f};
    glm::vec3 groundAmbient{0.30f, 0.27f, 0.22f};
    float seaLevel = -1.0f;
    float fogStart = 45.f;
    float fogEnd = 150.f;
};

// What one frame is seen through.
struct View {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::mat4 viewProjection{1.f};
    glm::vec3 eye{0.f};
    int width = 0, height = 0;  // drawable pixels
};

struct FrameStats {
    int meshDraws = 0;     // draw calls of the 3D passes
    int meshesMerged = 0;  // meshes drawn through the merged buffers
    int batchDraws = 0;
    std::size_t uploads = 0;
};

// Draws a frame into its render target, in this order: opaque meshes; the
// sea; the sky where nothing covers it; transparent meshes and particles
// back to front; world-space labels; the screen-space UI; the application's
// overlay.
class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs and buffers; needs a current GL context. A
    // negative sample count picks 4 on a GPU and none on a software rasteriser.
    bool Init(std::string& error, int msaaSamples = -1);
    void Render(Scene& scene, const TimeState& time, const DrawList* extra, int width, int height);

    RenderTarget& Target() { return target; }
    FontAtlas& Font() { return font; }
    GlResourceCache& Cache() { return cache; }
    Environment& GetEnvironment() { return environment; }
    const View& LastView() const { return view; }
    const FrameStats& Stats() const { return stats; }

    static View MakeView(const CameraPose& pose, int width, int height);
    // Mesa's llvmpipe and the like: multisampling is left off there in play.
    static bool IsSoftwareRasteriser();
    int Msaa() const { return msaa; }
    void SetMsaa(int samples) { msaa = samples; }

  private:
    void DrawSky();
    void DrawMeshes(const std::vector<MeshDraw>& draws);
    void DrawMerged(bool flatShading);
    void DrawSea(float time, float seaLevel);
    void DrawUi(const std::vector<UiDraw>& items);
    void SetLighting(const Shader& shader) const;

    Environment environment;
    RenderTarget target;
    GlResourceCache cache;
    FontAtlas font;
    SpriteBatch batch;
    Shader lit, water;
    GpuMesh sea;
    // Small untextured meshes are transformed on the CPU into one buffer per
    // shading mode and drawn in one call: a software rasteriser pays far
    // more per draw than per vertex.
    GpuMesh merged;
    std::vector<MeshVertex> mergedVertices[2];  // [flat]
    std::vector<std::uint32_t> mergedIndices[2];
    float seaCell = 2.f;
    int msaa = 4;
    View view;
    FrameStats stats;
    struct LitLocations {
        int model = -1, normalMatrix = -1, color = -1, useTexture = -1;
    } litLoc;
};

}  // namespace engine::sdl
