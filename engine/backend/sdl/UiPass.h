#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/resources/Sprite.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {
class Graphic;
class Text;
struct UiDrawItem;
}  // namespace engine

namespace engine::sdl {

class FontAtlas;
class GlResourceCache;
class SpriteBatch;

// Draws the engine's canvases from UiSystem's draw list: every graphic in
// order, each after its parent and before its later siblings. Images,
// raw images and plain graphics draw their own meshes; texts are laid out
// here with the font atlas (and passed through the object's mesh effects,
// so an Outline works on them too), cached until the text changes. Colours
// are the mesh's times the graphic's tint and the canvas groups' alpha; a
// RectMask2D clips by scissor.
class UiPass {
  public:
    // Reads the frame's draw list; call once a frame before the layers.
    void Begin();
    // Overlay and camera canvases, in screen pixels: begins a pass of the
    // batch (which must not be in one) and leaves it open for the caller to
    // end (drawn, or laid over from the UI's kept picture).
    void DrawScreenLayers(SpriteBatch& batch, FontAtlas& font, GlResourceCache& cache, int width,
                          int height);
    // World-space canvases through the world camera.
    void DrawWorldLayers(SpriteBatch& batch, FontAtlas& font, GlResourceCache& cache,
                         const glm::mat4& viewProjection);
    // Whether a screen graphic of this frame hides every pixel of the
    // width x height screen (the loading screen's backdrop): a plain opaque
    // rectangle, upright, reaching past every edge, on an overlay canvas.
    // Whatever is drawn before the screen layers cannot show under it.
    bool CoversScreen(int width, int height) const;
    // The pictures of this frame's images and raw images, in draw order,
    // into `out` (cleared first).
    void Sprites(std::vector<SpritePtr>& out) const;
    // Forgets cached text layouts of graphics that were not drawn lately.
    void Sweep();

  private:
    struct CachedText {
        std::uint64_t version = 0;
        Rect rect;
        UiMesh mesh;
        std::uint64_t lastFrame = 0;
    };
    void DrawItem(const UiDrawItem& item, SpriteBatch& batch, FontAtlas& font,
                  GlResourceCache& cache, bool screen);
    const UiMesh& TextMesh(Text& text, FontAtlas& font);

    bool hasList = false;
    std::uint64_t frame = 0;
    std::unordered_map<std::uint64_t, CachedText> texts;  // by the Text's instance id
    std::vector<glm::vec3> projected;                     // a mesh's vertices on screen
};

}  // namespace engine::sdl
