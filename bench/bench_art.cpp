// Cost of building the game's models at boot (every one, once per process),
// of registering them with an engine, and of choosing a posed mesh per frame.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "view/art/ArtLibrary.h"

namespace island {
namespace {

// Builds a fresh library on every pass, since the shared one is built once and would leave nothing
// to time.
void BM_BuildEveryModel(benchmark::State& state) {
    std::size_t triangles = 0;
    for (auto _ : state) {
        const art::ArtLibrary lib = art::ArtLibrary::Build();
        // Reset on each pass, so the counter reports the triangles of one build and not a sum that
        // grows with the number of iterations.
        triangles = 0;
        for (const auto& e : lib.Entries())
            triangles += e.mesh->TriangleCount();
        benchmark::DoNotOptimize(triangles);
    }
    // The shared library is touched only after the timed loop, so building it does not add to the
    // figure.
    state.counters["models"] = static_cast<double>(art::ArtLibrary::Shared().Entries().size());
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_BuildEveryModel)->Unit(benchmark::kMillisecond);

// Fetches the shared library before the loop, which keeps model building out of the time. Each
// pass registers into a new RenderWorld, so creating and destroying that world is part of the
// figure.
void BM_RegisterWithAnEngine(benchmark::State& state) {
    const art::ArtLibrary& lib = art::ArtLibrary::Shared();
    for (auto _ : state) {
        engine::RenderWorld world;
        lib.RegisterInto(world);
        benchmark::DoNotOptimize(world.FindMesh("Art/LandTile"));
    }
}
BENCHMARK(BM_RegisterWithAnEngine)->Unit(benchmark::kMicrosecond);

// Forty workers under animators, as a late game has, asked for their mesh
// every frame: no allocation once warm.
void BM_PosedMeshForFortyWorkers(benchmark::State& state) {
    engine::EngineConfig config;
    engine::Engine eng(std::move(config));
    auto* world = eng.GetSystem<engine::RenderWorld>();
    // The meshes must be registered before the workers below look them up by name.
    art::ArtLibrary::Shared().RegisterInto(*world);
    std::vector<std::string> warnings;
    auto controller = std::make_shared<const engine::AnimatorController>(
        *engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
          "defaultState": "Sleep",
          "states": [{"name": "Sleep", "pose": "sleep"}, {"name": "Walk", "pose": "walk"},
                     {"name": "Swim", "pose": "swim"}]})"),
                                              warnings));
    std::vector<engine::MeshRenderer*> renderers;
    const char* states[] = {"Sleep", "Walk", "Swim"};
    // The state changes every worker modulo 3 and the mesh modulo 2, so all six pairings occur.
    // Forty workers give 14 asleep, 13 walking and 13 swimming, with 20 on each mesh.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* worker = engine::GameObject::Create("Worker");
        engine::GameObject* model = engine::GameObject::Create("model", &worker->transform());
        auto* anim = model->AddComponent<engine::Animator>();
        anim->controller = controller;
        anim->Play(states[i % 3]);
        auto* r = model->AddComponent<engine::MeshRenderer>();
        r->mesh = world->FindMesh(i % 2 ? "Art/Worker1" : "Art/Worker0");
        renderers.push_back(r);
    }
    // One iteration asks for all forty meshes, so the time is per frame and not per worker. The
    // engine is never stepped here, which leaves animation updates out of the figure.
    for (auto _ : state) {
        for (engine::MeshRenderer* r : renderers)
            benchmark::DoNotOptimize(world->MeshFor(*r).get());
    }
}
BENCHMARK(BM_PosedMeshForFortyWorkers)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace island

BENCHMARK_MAIN();
