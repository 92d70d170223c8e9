#pragma once

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/runtime/EngineSystem.h"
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

    // Rebuilds the draw list (layers sorted, layouts brought in line) and
    // returns it; valid until the UI changes.
    const UiDrawList& BuildDrawList();

  private:
    void SortLayers();
    void WalkLayer(const Canvas& layer);
    void WalkObject(const Transform& t, const Canvas& layer, const Rect& parentRect,
                    const glm::mat4& parentWorld, float alpha, bool clipped, Rect clip,
                    bool isLayerRoot);

    glm::ivec2 screenSize = kDefaultScreenSize;
    std::vector<Canvas*> canvases;
    UiDrawList drawList;
    std::vector<std::vector<int>> orderScratch;  // hierarchy paths while sorting
    std::vector<int> rankScratch;                // the layers' kinds while sorting
    // Layers the sort has room for from the start: a tap never allocates for
    // them (more only grow the scratch).
    static constexpr std::size_t kLayersReserved = 64;
    UiParts scanScratch;  // parts of an object without a RectTransform
};

}  // namespace engine
