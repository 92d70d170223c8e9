#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Engine;
}
namespace engine::sdl {
struct DrawList;
}

namespace island::app {

// An engine over the packaged resources with the game's component types
// registered but no game booted: the stage of the art showcase.
std::unique_ptr<engine::Engine> MakeShowcaseEngine(const std::filesystem::path& resources,
                                                   std::uint64_t seed);

// Lays out every sprite under resources/Atlas (named, in a grid on a panel)
// and every procedural mesh over the sea, for a picture of width x height.
void BuildShowcase(engine::Engine& engine, const std::filesystem::path& resources, int width,
                   int height, engine::sdl::DrawList& out);

}  // namespace island::app
