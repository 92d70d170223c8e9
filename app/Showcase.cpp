#include "Showcase.h"

#include "ArtShowcase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameApp.h"
#include "engine/backend/sdl/DrawList.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/runtime/Engine.h"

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
    const float panelTop = h * 0.64f;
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
    // there is one.
    const float margin = 14.f * unit;
    const glm::vec2 panelPos{margin, panelTop};
    const glm::vec2 panelSize{w - 2.f * margin, h - panelPos.y - margin};
    if (const auto* bg = Find(sprites, "UI/WindowBg"))
        out.ui.push_back(Picture(*bg, panelPos, panelSize));
    else
        out.ui.push_back(Picture(nullptr, panelPos, panelSize, {1.f, 0.96f, 0.86f, 0.92f}));
    if (sprites.empty()) {
        out.ui.push_back(Text("no sprites under Atlas/", panelPos, panelSize, 22.f * unit,
                              {0.35f, 0.25f, 0.15f, 1.f}));
        return;
    }

    // A grid whose cells are as large as the panel's inner area allows (the
    // frame of the window background is about a fifteenth of its size).
    const glm::vec2 frame = panelSize * glm::vec2(50.f / 512.f, 50.f / 640.f);
    const glm::vec2 origin = panelPos + frame;
    const glm::vec2 inner = panelSize - frame * glm::vec2(2.f, 2.2f);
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
