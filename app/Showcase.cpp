#include "Showcase.h"

#include "ArtShowcase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "boot/GameApp.h"
#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace island::app {

namespace fs = std::filesystem;

namespace {

struct NamedSprite {
    std::string label;  // path under Atlas/, without extension
    engine::SpritePtr sprite;
};

// Every picture under Atlas/, loaded as the game loads its sprites.
std::vector<NamedSprite> AtlasSprites(engine::Engine& engine, const fs::path& resources) {
    std::vector<NamedSprite> out;
    const fs::path root = resources / "Atlas";
    std::error_code ec;
    if (!fs::is_directory(root, ec))
        return out;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".png")
            continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        if (auto s = engine.GetResources().LoadSprite("Atlas/" + rel.generic_string()))
            out.push_back({rel.generic_string(), std::move(s)});
    }
    std::sort(out.begin(), out.end(),
              [](const NamedSprite& a, const NamedSprite& b) { return a.label < b.label; });
    return out;
}

engine::sdl::UiDraw Text(const std::string& text, glm::vec2 pos, glm::vec2 size, float fontSize,
                         engine::Color color, glm::vec2 align = {0.5f, 0.5f}) {
    engine::sdl::UiDraw t;
    t.kind = engine::sdl::UiDraw::Kind::Text;
    t.text = text;
    t.position = pos;
    t.size = size;
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

engine::sdl::UiDraw Picture(engine::SpritePtr sprite, glm::vec2 pos, glm::vec2 size,
                            engine::Color color = engine::Color{1.f}) {
    engine::sdl::UiDraw d;
    d.sprite = std::move(sprite);
    d.position = pos;
    d.size = size;
    d.color = color;
    return d;
}

const engine::SpritePtr* Find(const std::vector<NamedSprite>& sprites, const std::string& label) {
    for (const auto& s : sprites) {
        if (s.label == label)
            return &s.sprite;
    }
    return nullptr;
}

// The panels drawn by the engine's UI (nine-sliced), under the showcase's
// own items: an overlay canvas whose unit is as large as on a phone laid out
// for 750 points across, placed in pixels from the top left.
class SlicedPanels {
  public:
    SlicedPanels(int width, int height, float unit) : height(static_cast<float>(height)) {
        engine::RectTransform* rt = engine::CreateUiObject("ShowcaseCanvas");
        canvas = rt->gameObject().AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(-100);
        scale = 0.72f * unit;
        canvas->SetScaleFactor(scale);
        canvas->LayoutForScreen({width, height});
    }
    // A sliced image whose top-left corner is `pos` pixels from the picture's.
    engine::Image* Add(engine::SpritePtr sprite, glm::vec2 pos, glm::vec2 sizePixels,
                       engine::Transform* parent = nullptr) {
        engine::RectTransform* rt = engine::CreateUiObject(sprite ? sprite->name : "Panel",
                                                           parent ? parent : &canvas->transform());
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetPivot({0.f, 0.f});
        rt->SetSizeDelta(sizePixels / scale);
        rt->SetAnchoredPosition(glm::vec2(pos.x, height - pos.y - sizePixels.y) / scale);
        auto* img = rt->gameObject().AddComponent<engine::Image>();
        img->SetSprite(std::move(sprite));
        img->SetType(engine::Image::Type::Sliced);
        img->SetRaycastTarget(false);
        return img;
    }
    // Pixels of the picture per canvas unit.
    float Scale() const { return scale; }

  private:
    engine::Canvas* canvas = nullptr;
    float height;
    float scale = 1.f;
};

engine::SpritePtr SpriteOf(const std::vector<NamedSprite>& sprites, const std::string& name) {
    const engine::SpritePtr* s = Find(sprites, "UI/" + name);
    return s ? *s : nullptr;
}

// Panels, buttons and bars of several sizes from one sprite each, along a
// strip `size` pixels large: each keeps its corners, smaller ones shrink them.
void AddSlicedSamples(SlicedPanels& panels, const std::vector<NamedSprite>& sprites, glm::vec2 pos,
                      glm::vec2 size) {
    const float k = panels.Scale();  // canvas units to pixels
    const struct {
        const char* sprite;
        glm::vec2 units;
    } items[] = {{"Panel", {110, 100}},
                 {"BtnYellow", {200, 96}},
                 {"BtnBlue", {110, 96}},
                 {"button00", {64, 52}},
                 {"BarBg", {110, 30}}};
    float width = 0.f;
    for (const auto& item : items)
        width += item.units.x * k;
    const float gap = std::max(0.f, (size.x - width) / static_cast<float>(std::size(items) - 1));
    float x = pos.x;
    for (const auto& item : items) {
        const glm::vec2 px = item.units * k;
        const glm::vec2 at{x, pos.y + (size.y - px.y) * 0.5f};
        engine::Image* img = panels.Add(SpriteOf(sprites, item.sprite), at, px);
        const std::string name = item.sprite;
        if (name == "Panel") {
            panels.Add(SpriteOf(sprites, "PanelDark"), at + glm::vec2(12, 56) * k,
                       glm::vec2(86, 30) * k);
        } else if (name == "BarBg") {
            // A fill of 60 %, sized rather than filled so its ends stay round.
            engine::RectTransform* fill =
                panels.Add(SpriteOf(sprites, "BarFill"), {}, {}, &img->transform())
                    ->rectTransform();
            fill->SetAnchors({0.f, 0.f}, {0.6f, 1.f});
            fill->SetOffsetMin({3.f, 3.f});
            fill->SetOffsetMax({0.f, -3.f});
        }
        x += px.x + gap;
    }
}

}  // namespace

std::unique_ptr<engine::Engine> MakeShowcaseEngine(const fs::path& resources, std::uint64_t seed) {
    engine::EngineConfig config;
    config.resourceRoot = resources;
    config.seed = seed;
    auto e = std::make_unique<engine::Engine>(std::move(config));
    GameApp::RegisterComponents(e->Registry());
    GameApp::RegisterArt(*e);
    return e;
}

void BuildShowcase(engine::Engine& engine, const fs::path& resources, int width, int height,
                   engine::sdl::DrawList& out) {
    out.Clear();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float unit = std::min(w / 540.f, h / 960.f);  // layout scale against the phone size

    // Every model over the sea in the upper part, as the game's camera
    // sees the island; the sprites on a panel below.
    const float panelTop = h * 0.6f;
    const int models =
        AddArtShowcase(engine, width, height, 96.f * unit, panelTop - 6.f * unit, out);

    const std::vector<NamedSprite> sprites = AtlasSprites(engine, resources);
    out.ui.push_back(Text("Island art", {0.f, 14.f * unit}, {w, 44.f * unit}, 34.f * unit,
                          {1.f, 1.f, 1.f, 1.f}));
    out.ui.back().outline = {0.05f, 0.25f, 0.32f, 0.9f};
    out.ui.push_back(
        Text(std::to_string(models) + " models, " + std::to_string(sprites.size()) + " sprites",
             {0.f, 52.f * unit}, {w, 26.f * unit}, 18.f * unit, {1.f, 1.f, 1.f, 0.95f}));
    out.ui.back().outline = {0.05f, 0.25f, 0.32f, 0.8f};

    // The panel the sprites sit on: the atlas's own window background when
    // there is one, sliced so its frame keeps its size.
    const float margin = 14.f * unit;
    const glm::vec2 panelPos{margin, panelTop};
    const glm::vec2 panelSize{w - 2.f * margin, h - panelPos.y - margin};
    SlicedPanels panels(width, height, unit);
    if (const auto* bg = Find(sprites, "UI/WindowBg"))
        panels.Add(*bg, panelPos, panelSize);
    else
        out.ui.push_back(Picture(nullptr, panelPos, panelSize, {1.f, 0.96f, 0.86f, 0.92f}));
    if (sprites.empty()) {
        out.ui.push_back(Text("no sprites under Atlas/", panelPos, panelSize, 22.f * unit,
                              {0.35f, 0.25f, 0.15f, 1.f}));
        return;
    }

    // Inside the frame (the window background's cream starts 37 of its
    // pixels in): a strip of sliced pieces at the bottom, above it a grid
    // whose cells are as large as the rest allows.
    const glm::vec2 frame = glm::vec2(44.f * panels.Scale());
    const glm::vec2 strip{panelSize.x - 2.f * frame.x, 112.f * panels.Scale()};
    AddSlicedSamples(panels, sprites,
                     {panelPos.x + frame.x, panelPos.y + panelSize.y - frame.y - strip.y}, strip);
    const glm::vec2 origin = panelPos + frame;
    const glm::vec2 inner = panelSize - frame * 2.f - glm::vec2(0.f, strip.y + 6.f * unit);
    const float labelHeight = 16.f * unit;
    const auto n = static_cast<int>(sprites.size());
    int columns = 1;
    float cell = 0.f;
    for (int c = 1; c <= n; ++c) {
        const int rows = (n + c - 1) / c;
        const float side = std::min(inner.x / static_cast<float>(c),
                                    inner.y / static_cast<float>(rows) - labelHeight);
        if (side > cell) {
            cell = side;
            columns = c;
        }
    }
    const int rows = (n + columns - 1) / columns;
    const glm::vec2 pitch{inner.x / static_cast<float>(columns), cell + labelHeight};
    const float top = origin.y + (inner.y - pitch.y * static_cast<float>(rows)) * 0.5f;
    for (int i = 0; i < n; ++i) {
        const NamedSprite& s = sprites[static_cast<std::size_t>(i)];
        const glm::vec2 cellPos{origin.x + pitch.x * static_cast<float>(i % columns),
                                top + pitch.y * static_cast<float>(i / columns)};
        const float box = cell * 0.86f;
        const float aspect =
            static_cast<float>(s.sprite->width) / static_cast<float>(s.sprite->height);
        const glm::vec2 size =
            aspect >= 1.f ? glm::vec2(box, box / aspect) : glm::vec2(box * aspect, box);
        const glm::vec2 pos =
            cellPos + glm::vec2((pitch.x - size.x) * 0.5f, (cell - size.y) * 0.5f);
        out.ui.push_back(Picture(s.sprite, pos, size));
        std::string label = s.label;
        if (label.rfind("UI/", 0) == 0)
            label = label.substr(3);
        out.ui.push_back(Text(label, {cellPos.x, cellPos.y + cell}, {pitch.x, labelHeight},
                              std::min(12.f * unit, pitch.x / 9.f), {0.36f, 0.24f, 0.13f, 1.f}));
    }
}

}  // namespace island::app
