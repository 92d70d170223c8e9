// Costs of the UI's per-frame work on a HUD-sized tree: the draw list, a hit
// test, and a frame with the mouse hovering (which must not touch the heap).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/backend/headless/HeadlessDriver.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/HeapCount.h"

namespace {

// Four canvases of windows, each window a panel with rows of an icon, a
// label and a button: `windows` x (1 + 6 x 3) graphics in all.
struct Hud {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    explicit Hud(int windows) {
        engine::Log::SetStderrEnabled(false);
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{});
        driver = std::make_unique<engine::HeadlessDriver>(*engine, 60.f);
        driver->SetScreenSize(1080, 1920);
        std::vector<engine::Canvas*> canvases;
        for (int c = 0; c < 4; ++c) {
            auto* rt = engine::CreateUiObject("Canvas" + std::to_string(c));
            auto* canvas = rt->gameObject().AddComponent<engine::Canvas>();
            canvas->SetSortingOrder(c);
            rt->gameObject().AddComponent<engine::CanvasScaler>();
            canvases.push_back(canvas);
        }
        for (int w = 0; w < windows; ++w) {
            auto* win =
                engine::CreateUiObject("Win" + std::to_string(w), &canvases[w % 4]->transform());
            win->SetAnchors({0, 0}, {1, 1});
            win->SetSizeDelta({-100, -200});
            win->gameObject().AddComponent<engine::CanvasGroup>();
            win->gameObject().AddComponent<engine::Image>();
            for (int r = 0; r < 6; ++r) {
                auto* row = engine::CreateUiObject("Row", win);
                row->SetSizeDelta({500, 80});
                row->SetAnchoredPosition({0, 300.f - 100.f * r});
                engine::CreateUiObject("Icon", row)->gameObject().AddComponent<engine::Image>();
                engine::CreateUiObject("Label", row)->gameObject().AddComponent<engine::Text>();
                auto* btn = engine::CreateUiObject("Btn", row);
                btn->gameObject().AddComponent<engine::Image>();
                btn->gameObject().AddComponent<engine::Button>();
            }
        }
        driver->Step(2);
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    auto* ui = hud.engine->GetSystem<engine::UiSystem>();
    std::size_t items = 0;
    for (auto _ : state)
        items = ui->BuildDrawList().items.size();
    state.counters["graphics"] = static_cast<double>(items);
}
BENCHMARK(BM_BuildDrawList)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The draw list asked again with nothing changed (a tap on a steady UI):
// each layer is checked against the UI and kept, none is walked.
void BM_KeptDrawList(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    auto* ui = hud.engine->GetSystem<engine::UiSystem>();
    ui->BuildDrawList();
    const std::uint64_t walks = ui->LayerWalks();
    for (auto _ : state)
        benchmark::DoNotOptimize(ui->BuildDrawList().items.data());
    state.counters["walks"] = static_cast<double>(ui->LayerWalks() - walks);
}
BENCHMARK(BM_KeptDrawList)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// One row of one window moving between calls (a tweened badge): its three
// graphics are placed again, the rest is kept.
void BM_KeptDrawListOneRowMoving(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    auto* ui = hud.engine->GetSystem<engine::UiSystem>();
    engine::Transform& row = hud.engine->GetScene().Find("Canvas0/Win0/Row")->transform();
    float x = 0.f;
    for (auto _ : state) {
        x = x > 100.f ? 0.f : x + 1.f;
        row.SetLocalPosition({x, 300.f, 0.f});
        benchmark::DoNotOptimize(ui->BuildDrawList().items.data());
    }
}
BENCHMARK(BM_KeptDrawListOneRowMoving)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// A frame of a steady HUD with no pointer: the UI's share is checking that
// no canvas needs a layout.
void BM_SteadyUiFrame(benchmark::State& state) {
    Hud hud(16);
    for (auto _ : state)
        hud.driver->Step(1);
}
BENCHMARK(BM_SteadyUiFrame)->Unit(benchmark::kMicrosecond);

void BM_RaycastAll(benchmark::State& state) {
    Hud hud(static_cast<int>(state.range(0)));
    auto* events = hud.engine->GetSystem<engine::EventSystem>();
    std::vector<engine::RaycastResult> hits;
    for (auto _ : state) {
        events->RaycastAll({540, 960}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// The mouse resting over the UI: every frame lays out, hit-tests and tracks
// the hover; none of it may allocate.
void BM_SteadyHoverFrameAllocations(benchmark::State& state) {
    Hud hud(8);
    hud.driver->MovePointer({540, 960});
    hud.driver->Step(5);
    bench::StepFramesCountingAllocations(state, *hud.driver,
                                         "a steady UI frame allocated on the heap");
}
BENCHMARK(BM_SteadyHoverFrameAllocations)->Unit(benchmark::kMicrosecond);

// A panel whose rectangle changes every frame (a window opening with a
// scale tween does this to every panel in it): the mesh is built again,
// nine quads when sliced (arg 1) or one when simple (arg 0).
void BM_ResizedPanelMesh(benchmark::State& state) {
    Hud hud(1);
    auto* rt = engine::CreateUiObject("Panel", &engine::CreateUiObject("Canvas")
                                                    ->gameObject()
                                                    .AddComponent<engine::Canvas>()
                                                    ->transform());
    auto* img = rt->gameObject().AddComponent<engine::Image>();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = 192;
    sprite->height = 192;
    sprite->border = glm::vec4(36.f, 40.f, 36.f, 36.f);
    img->SetSprite(sprite);
    img->SetType(state.range(0) ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
    float w = 300.f;
    std::size_t vertices = 0;
    for (auto _ : state) {
        w = w > 600.f ? 300.f : w + 1.f;
        rt->SetSizeDelta({w, 200.f});
        vertices = img->Mesh().vertices.size();
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_ResizedPanelMesh)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
