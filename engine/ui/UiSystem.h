#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/runtime/EngineSystem.h"
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class Transform;

// One graphic to draw, in draw order.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    const Canvas* layer = nullptr;  // the canvas layer it is drawn with
    glm::mat4 localToWorld{1.f};    // the graphic's own space to world space
    Rect rect;                      // the graphic's rectangle in its own space
    float alpha = 1.f;              // canvas groups' alpha over it
    bool clipped = false;           // clipRect applies
    Rect clipRect;                  // screen pixels, from the masks above it
};

// The whole UI in draw order: layers back to front, and within each layer
// every visible graphic, each after its parent and before its later
// siblings. Hit tests read it from the back.
struct UiDrawList {
    std::vector<const Canvas*> layers;
    std::vector<UiDrawItem> items;        // grouped by layer, in layer order
    std::vector<std::size_t> layerFirst;  // index of each layer's first item
    std::size_t LayerEnd(std::size_t layer) const {
        return layer + 1 < layerFirst.size() ? layerFirst[layer + 1] : items.size();
    }
};

// The engine's UI service: the screen size the UI lays out for, the enabled
// canvases, their layout for the screen at the start of every frame, and the
// draw list that the renderer draws and the event system hit-tests.
class UiSystem : public EngineSystem {
  public:
    static constexpr glm::ivec2 kDefaultScreenSize{750, 1334};

    UiSystem();

    // The UI system of the current engine, or null.
    static UiSystem* Current();

    Phase GetPhase() const override { return Phase::FrameStart; }
    void Advance(const TimeState& time) override;

    // Pixels of the screen the UI is laid out for. The backend sets it from
    // its window (the headless one from its settings); until the engine's
    // screen service exists this is where the size lives.
    glm::ivec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(glm::ivec2 size);

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    const std::vector<Canvas*>& Canvases() const { return canvases; }
    // Lays every root screen-space canvas out for the screen and its camera.
    void RefreshCanvases();

    // Brings the draw list in line with the UI (layouts too) and returns it;
    // valid until the UI changes. The list is kept between calls: a layer
    // is walked again only where something it depends on changed, and the
    // list is the one a walk of the whole UI would give, item for item.
    const UiDrawList& BuildDrawList();
    // The camera through which the pointer sees layer `i` of the list the
    // last BuildDrawList returned, and whether pointer events reach it (as
    // Canvas::EventCamera and Canvas::ReceivesPointer of its canvas).
    const ICanvasCamera* LayerCamera(std::size_t i) const { return kept[i].camera; }
    bool LayerTakesPointer(std::size_t i) const { return kept[i].takesPointer; }
    // Layers walked from the start by BuildDrawList so far (tests and
    // benchmarks tell a kept list from a rebuilt one by it).
    std::uint64_t LayerWalks() const { return layerWalks; }
    // Lets go of what the draw list kept: the next BuildDrawList walks the
    // whole UI (what a kept list is checked against).
    void ForgetDrawList();

  private:
    // Where the walk puts one object: its rectangle in its own space, its
    // matrix to world space, the groups' alpha over it and the masks' clip.
    struct Placement {
        Rect rect;
        glm::mat4 world{1.f};
        float alpha = 1.f;
        bool clipped = false;
        Rect clip;  // screen pixels
        bool operator==(const Placement&) const = default;
    };
    // What the walk found at one object of a layer, in walk order (each
    // object before its children), so the next call can check that the
    // layer is still made of the same things and redo only what moved.
    struct KeptNode {
        enum class Kind : std::uint8_t { Skipped, Hidden, Drawn };
        const Transform* transform = nullptr;
        std::uint64_t id = 0;             // the transform's instance id (never reused)
        const UiParts* parts = nullptr;   // its RectTransform's parts (Drawn, Hidden)
        std::size_t components = 0;       // the object's component count then
        std::uint64_t lastComponent = 0;  // and its last component's id
        std::uint32_t enabledParts = 0;   // which graphics, groups, masks counted
        std::uint32_t children = 0;
        std::uint32_t firstItem = 0;
        Kind kind = Kind::Skipped;  // Skipped: inactive or being destroyed;
                                    // Hidden: a nested canvas off or sorting alone
        Placement placed;           // Drawn
    };
    struct KeptLayer {
        const Canvas* canvas = nullptr;
        std::uint64_t canvasId = 0;
        bool walked = false;           // nodes and items hold a walk of it
        bool keep = true;              // false: walked every time (a plain transform in it)
        bool aboveKnown = false;       // what is above it is as at the walk (no new sort since)
        std::uint64_t stamp = 0;       // Transform::GlobalChangeStamp() after the walk
        std::uint64_t alphaStamp = 0;  // CanvasGroup::AlphaStamp() then
        const ICanvasCamera* camera = nullptr;  // its event camera at the sort
        bool takesPointer = true;               // and whether it received pointer events
        ICanvasCamera::Lens lens;
        // What its root stands on: its parent's rectangle and matrix, and
        // the alpha of the groups above it (never clipped).
        Placement above;
        std::vector<KeptNode> nodes;
        std::vector<UiDrawItem> items;
    };

    // The walk's step at one object, from its parent's placement; `rt` is
    // the object's RectTransform or null (a plain transform: no rectangle).
    static Placement Place(const Transform& t, const RectTransform* rt, const UiParts& parts,
                           const Canvas& layer, const Placement& parent);
    // Which of an object's groups, masks and graphics count, a bit each in
    // that order (masks only on a RectTransform): what a kept node holds.
    static std::uint32_t CountingParts(const UiParts& parts, bool rectTransform);
    // A graphic's item, drawn with `layer` where `placed` puts it.
    static UiDrawItem ItemOf(Graphic* g, const Canvas* layer, const Placement& placed) {
        return {g, layer, placed.world, placed.rect, placed.alpha, placed.clipped, placed.clip};
    }
    bool LayersHold() const;
    void SortLayers();
    void MatchKeptLayers();
    void WalkLayer(KeptLayer& kept);
    void WalkObject(const Transform& t, KeptLayer& kept, const Placement& parent, bool isLayerRoot);
    // Checks a kept layer against the UI and redoes what moved; false when
    // its make-up changed (it must be walked again). `changed` tells whether
    // any item changed.
    bool RefreshLayer(KeptLayer& kept, bool& changed);
    struct Refresh {
        KeptLayer& kept;
        std::size_t next = 0;         // the node to check next
        bool alphaMayChange = false;  // a group changed somewhere since the layer's last look
        bool changed = false;         // an item changed
    };
    bool RefreshObject(const Transform& t, Refresh& r, const Placement& parent, bool moved);

    glm::ivec2 screenSize = kDefaultScreenSize;
    std::vector<Canvas*> canvases;
    // What the last refresh of every canvas saw: while it holds, only the
    // canvases laid out for the screen are asked.
    struct Refreshed {
        bool done = false;
        glm::ivec2 screen{0};
        std::uint64_t epoch = 0;      // Canvas::LayoutEpoch()
        std::uint64_t hierarchy = 0;  // Transform::HierarchyStamp()
        std::uint64_t stamp = 0;      // Transform::GlobalChangeStamp() once all held
    } refreshed;
    std::vector<Canvas*> screenCanvases;  // laid out for the screen at that refresh
    // Not laid out then, but not world-space: each may have become a root
    // canvas when transforms change parents.
    std::vector<Canvas*> placedCanvases;
    // The layers the chains of those canvases are watched for (their
    // objects' layers): nothing watched for them moved, no chain moved.
    std::uint32_t screenWatch = 0;
    bool screenCameras = false;  // one of them is a camera canvas (its lens may change)
    UiDrawList drawList;
    std::vector<KeptLayer> kept;       // one per layer of drawList, in its order
    std::vector<KeptLayer> keptSpare;  // the kept layers of canvases no longer layers
    std::vector<KeptLayer> keptScratch;
    bool layersSorted = false;
    std::uint64_t sortedLayerStamp = 0;  // Canvas::LayerStamp() at the sort
    std::uint64_t sortedHierarchy = 0;   // Transform::HierarchyStamp() then
    std::uint64_t layerWalks = 0;
    std::vector<std::vector<int>> orderScratch;       // hierarchy paths while sorting
    std::vector<int> rankScratch;                     // the layers' kinds while sorting
    std::vector<const ICanvasCamera*> cameraScratch;  // and their event cameras
    std::vector<char> pointerScratch;                 // and whether the pointer reaches them
    // Layers the sort has room for from the start: a tap never allocates for
    // them (more only grow the scratch).
    static constexpr std::size_t kLayersReserved = 64;
    // What a canvas's kept layer has room for from the start (a pop-up's
    // few objects; a bigger layer grows once).
    static constexpr std::size_t kNodesReserved = 16;
    static constexpr std::size_t kItemsReserved = 8;
    UiParts scanScratch;  // parts of an object without a RectTransform
};

}  // namespace engine
