#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/backend/sdl/CoastField.h"
#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/FontAtlas.h"
#include "engine/backend/sdl/FrameStats.h"
#include "engine/backend/sdl/GlResourceCache.h"
#include "engine/backend/sdl/RenderTarget.h"
#include "engine/backend/sdl/SeaGrid.h"
#include "engine/backend/sdl/Shader.h"
#include "engine/backend/sdl/SpriteBatch.h"
#include "engine/backend/sdl/StaticBatch.h"
#include "engine/backend/sdl/StaticLayer.h"
#include "engine/backend/sdl/UiLayer.h"
#include "engine/backend/sdl/UiPass.h"

namespace engine {
class Camera;
class Scene;
class RenderWorld;
struct TimeState;
}  // namespace engine

namespace engine::sdl {

// The look of the world by day: sky, sea, sunlight and ambient. The scene's
// directional light replaces the sun's direction and colour; a dim light (the
// night look) darkens sky, sea and ambient with it.
struct Environment {
    glm::vec3 zenith{0.30f, 0.62f, 0.90f};
    glm::vec3 horizon{0.78f, 0.90f, 0.93f};
    glm::vec3 seaDeep{0.04f, 0.46f, 0.54f};
    glm::vec3 seaShallow{0.22f, 0.74f, 0.72f};
    glm::vec3 lightDirection{0.35f, -0.80f, 0.48f};  // where the light travels
    glm::vec3 lightColor{1.00f, 0.95f, 0.86f};
    glm::vec3 skyAmbient{0.44f, 0.52f, 0.60f};
    glm::vec3 groundAmbient{0.30f, 0.27f, 0.22f};
    glm::vec3 shallow{0.30f, 0.80f, 0.76f};  // water over sand along the shore
    glm::vec3 foam{0.94f, 0.98f, 0.97f};
    glm::vec3 nightTint{0.22f, 0.28f, 0.48f};  // what the sky keeps of itself in the dark
    float seaLevel = -1.0f;
    float fogStart = 45.f;
    float fogEnd = 150.f;
};

// What one camera sees the frame through.
struct View {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::mat4 viewProjection{1.f};
    glm::vec3 eye{0.f};
    glm::vec3 right{1.f, 0.f, 0.f};  // world directions of the screen's axes
    glm::vec3 up{0.f, 1.f, 0.f};
    glm::vec3 forward{0.f, 0.f, 1.f};
    glm::ivec4 viewport{0};      // pixels: x, y from the lower left, width, height
    glm::vec2 fog{45.f, 150.f};  // haze from, to (distances from the eye)
};

// Draws a frame into its render target. With no scene camera (or a DrawList
// camera) one default view draws everything. Otherwise each camera, in
// draw order, over its viewport:
//   clear as its flags say (the world camera, the main one, draws the sky
//   instead of its background colour);
//   the world camera: the still sea (with the shallow water along the coast)
//   and the sky; then opaque meshes of its culling mask, what lies under the
//   sea blended into it; then the water's moving surface (foam, glints).
//   Without a sea, the sky after the opaque meshes where nothing covers it;
//   transparent meshes, particles and world labels, back to front;
//   world-space canvases (the world camera).
// Then the screen-space UI in its layer order, then the DrawList's UI items.
class Renderer {
  public:
    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds the programs and buffers; needs a current GL context. A
    // negative sample count picks 4 on a GPU and none on a software rasteriser.
    bool Init(std::string& error, int msaaSamples = -1);
    // Finds and reads the font on another thread (no GL there), so it
    // overlaps opening the window; Init waits for it. Call before Init.
    void PrepareFont();
    void Render(Scene& scene, const TimeState& time, const DrawList* extra, int width, int height);

    RenderTarget& Target() { return target; }
    FontAtlas& Font() { return font; }
    GlResourceCache& Cache() { return cache; }
    Environment& GetEnvironment() { return environment; }
    const FrameStats& Stats() const { return stats; }

    static View MakeView(const CameraPose& pose, int width, int height);
    static View MakeView(const Camera& camera);
    // Mesa's llvmpipe and the like: multisampling is left off there in play.
    static bool IsSoftwareRasteriser();
    int Msaa() const { return msaa; }
    void SetMsaa(int samples) { msaa = samples; }
    // Settled opaque meshes drawn from cached world-space chunks (on by
    // default); off, every mesh is gathered and merged each frame.
    void SetStaticBatching(bool on);
    bool StaticBatching() const { return staticBatching; }
    const StaticBatch& GetStaticBatch() const { return staticBatch; }
    // Without multisampling (a software rasteriser), the world camera keeps
    // the picture of its static chunks and copies it in while the camera,
    // the light and the chunks stay as they were (on by default).
    void SetStaticLayer(bool on);
    bool StaticLayerOn() const { return staticLayerOn; }
    // Chunks holding fewer vertices than this are drawn: copying their
    // picture in would cost more (docs/rendering.md, Frame cost).
    void SetStaticLayerMinVertices(std::size_t n) { staticLayerMinVertices = n; }
    // Without multisampling, the screen-space UI is drawn into a kept
    // picture of its own, drawn again only when it changed, and laid over
    // the frame where it covers it (on by default); off, it is drawn
    // straight into the frame every frame.
    void SetUiLayer(bool on);
    bool UiLayerOn() const { return uiLayerOn; }
    // The sea's grid blocks out of the camera's view are left out (on by default).
    void SetSeaCulling(bool on) { seaCulling = on; }

  private:
    struct Lighting {
        glm::vec3 direction, color, skyAmbient, groundAmbient, zenith, horizon, seaDeep, seaShallow,
            shore, sea;
    };
    struct Transparent {
        MeshDraw draw;
        float distance;
    };
    // A renderer to draw this frame, as every camera sees it.
    struct Item {
        MeshPtr mesh;
        glm::mat4 model;
        Bounds bounds;  // world
        Color color;
        SpritePtr texture;
        int layer;
        bool batched;  // drawn from a static chunk
    };

    void Light(const RenderWorld* world);
    void DrawCamera(const View& v, std::uint32_t cullingMask, bool worldCamera, Scene& scene,
                    const TimeState& time, const DrawList* extra, RenderWorld* world);
    void CollectRenderers(RenderWorld* world);
    void UploadChunks();
    void GatherMeshes(std::uint32_t cullingMask);
    struct Shown {
        int meshes = 0;
        std::size_t vertices = 0;
    };
    Shown DrawStatic(std::uint32_t cullingMask);
    void DrawStaticLayer(std::uint32_t cullingMask, bool worldCamera, bool drawSea, float seaLevel);
    Shown DrawStillPart(std::uint32_t cullingMask, bool drawSea, float seaLevel);
    glm::ivec4 ChunksOnScreen(std::uint32_t cullingMask) const;
    void GatherShores(RenderWorld& world, float seaLevel);
    const Bounds& Footprint(const Mesh& mesh, float sea);
    void UpdateCoast();
    struct LitProgram {
        Shader shader;
        int model = -1, normalMatrix = -1, color = -1;
    };
    void DrawMeshes(std::vector<MeshDraw>& draws, bool blended);
    void UseLit(LitProgram& program);
    void DrawOne(const MeshDraw& d, const LitProgram& program);
    void MergeOne(const MeshDraw& d);
    void DrawMerged();
    // With the sea's height, the sky's lowest band also covers the water
    // beyond the sea's grid.
    void DrawSky(std::optional<float> seaLevel);
    glm::vec2 SeaCenter(float seaLevel) const;
    void SetSeaUniforms(const Shader& shader, float seaLevel) const;
    void DrawSeaBody(float seaLevel);
    void DrawSeaBlocks(glm::vec2 center, float seaLevel);
    void DrawSeaSurface(float time, float seaLevel);
    void UnderwaterBlend(bool on) const;
    void DrawParticles(RenderWorld& world, std::uint32_t cullingMask);
    void DrawTextMeshes(RenderWorld& world, std::uint32_t cullingMask);
    void SetFrameUniforms(const Shader& shader) const;
    bool InView(const glm::vec3& center, const glm::vec3& extents) const;
    float PixelsAcross(const Bounds& box) const;
    bool SeenAlong(const glm::vec3& side, const Item& item) const;

    Environment environment;
    Lighting lighting{};
    RenderTarget target;
    GlResourceCache cache;
    FontAtlas font;
    std::string fontError;
    std::future<bool> fontReady;  // PrepareFont's lookup: after what it fills, so gone first
    SpriteBatch batch;
    SpriteBatch dots;  // the particles
    UiPass ui;
    std::vector<SpritePtr> frameSprites;  // the UI's pictures this frame
    UiLayer uiLayer;                      // the canvases
    UiLayer extraUiLayer;                 // the DrawList's UI items, above them
    bool uiLayerOn = true;
    LitProgram lit, litPlain;  // textured, and not
    Shader seaShader, shallowShader, foamShader, glintShader;
    GpuMesh sea, glints, shallow, foam;  // shallow, foam: the coast's bands of water
    std::uint64_t coastGeneration = 0;   // counts the coast's rebuilds
    std::vector<glm::vec4> coastLand;    // the land the coast was built for
    struct FootprintEntry {
        const Mesh* mesh;
        std::uint64_t version;
        float sea;
        Bounds box;
    };
    std::vector<FootprintEntry> footprints;  // of the land's meshes, by mesh and version
    std::vector<SeaGrid::Block> seaBlocks;
    std::vector<SeaGrid::Range> seaRanges;  // scratch
    bool seaCulling = true;
    float seaCell = 5.f;
    float seaReach = 0.f;  // from the grid's centre to its edge
    // The height of the sea the current camera draws, for the lit programs:
    // what lies under it shows through. Far below everything otherwise.
    float seaLevelForLit = -1e9f;
    // The world camera's clear colour, until its still part is drawn or
    // copied in over the whole view.
    std::optional<glm::vec3> pendingClear;
    int msaa = 4;
    View view;
    FrameStats stats;

    // Per-frame scratch, kept to avoid allocating every frame.
    std::vector<Camera*> cameras;
    std::vector<Item> items;
    struct VisibleChunk {
        float distance;
        const StaticBatch::Chunk* chunk;
        bool facingDown;  // its triangles facing down are drawn (some face the eye)
    };
    std::vector<VisibleChunk> visibleChunks;
    std::vector<MeshDraw> opaque;
    std::vector<MeshDraw> opaqueUnder;  // opaque ones reaching under the sea
    std::vector<Transparent> transparent;
    std::vector<MeshDraw> sorted;
    std::vector<glm::vec4> shores;  // land standing out of the sea: x, z, half x, half z
    // Small untextured opaque meshes are carried to world space on the CPU
    // into one buffer and drawn in one call: a software rasteriser pays far
    // more per draw than per vertex.
    GpuMesh merged;
    std::vector<GpuVertex> mergedVertices;
    std::vector<std::uint32_t> mergedIndices;
    std::vector<glm::vec3> mergedPositions;  // scratch: one mesh's, in world space
    std::vector<std::uint32_t> mergedRemap;  // scratch: where its vertices went
    static constexpr std::uint32_t kUnplaced = ~0u;
    struct Billboard {
        glm::vec3 position;
        float size;
        Color color;
        float distance;
    };
    std::vector<Billboard> billboards;
    StaticBatch staticBatch;
    bool staticBatching = true;
    StaticLayer staticLayer;
    StaticLayerPolicy layerPolicy;
    bool staticLayerOn = true;
    std::size_t staticLayerMinVertices = 12000;
    Shown kept;  // what the kept picture shows, for the stats of a reuse
    int keptSeaTriangles = 0;
    glm::ivec4 keptRect{0};       // the pixels kept: x, y, width, height
    glm::ivec4 keptDepthRect{0};  // those whose depth is kept
};

}  // namespace engine::sdl
