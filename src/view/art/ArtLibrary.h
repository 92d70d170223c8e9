#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
class RenderWorld;
}

namespace island::art {

// Where a model's origin is, which is how templates place it.
enum class ArtPivot {
    TileTop,    // the land tile's top surface (at the floor height, -0.7)
    Ground,     // standing on the ground at its foot
    Shore,      // its foot on the shore at the origin, reaching out along +Z over the sea
    WaterLine,  // at sea level, partly under it
    Swimmer,    // a swimming worker's position: 0.2 below sea level
    Centre,     // the middle of the model (fish)
    Tip,        // the point it marks (the build marker's arrow tip)
};

// A model built the first time something reads it, then kept: a game that
// draws nothing (headless) builds none. Copies share the one built mesh. It
// reads like the mesh pointer it stands for.
class LazyMesh {
  public:
    LazyMesh() = default;
    explicit LazyMesh(std::function<engine::Mesh()> make);

    const engine::MeshPtr& Get() const;
    bool Built() const { return cell && cell->mesh; }

    const engine::Mesh* get() const { return Get().get(); }
    const engine::Mesh* operator->() const { return Get().get(); }
    const engine::Mesh& operator*() const { return *Get(); }
    operator const engine::MeshPtr&() const { return Get(); }
    friend bool operator==(const LazyMesh& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const engine::MeshPtr& a, const LazyMesh& b) { return a == b.Get(); }

  private:
    struct Cell {
        std::function<engine::Mesh()> make;  // dropped once built
        engine::MeshPtr mesh;
    };
    std::shared_ptr<Cell> cell;
};

struct ArtEntry {
    std::string name;   // the name templates use: "Art/LandTile", "Art/Worker0/walk"
    std::string group;  // for listings: "Land", "Build", "Tree", "Float", ...
    ArtPivot pivot;
    LazyMesh mesh;  // its own name is `name` (an alias keeps its model's)
};

// Every model of the game, built in code from the shapes of ArtShapes and
// the colours of ArtPalette, by the names docs/art.md lists. Posed forms of a
// model are registered as "<name>/<pose>" (RenderWorld::MeshFor picks them).
// Each model is built when it is first read (a renderer draws it).
class ArtLibrary {
  public:
    // The list of every model, each to be built afresh when first read.
    static ArtLibrary Build();
    // The models of this process. Meshes are immutable once built, so every
    // engine of the process shares them.
    static const ArtLibrary& Shared();

    const std::vector<ArtEntry>& Entries() const { return entries; }
    const ArtEntry* Find(std::string_view name) const;

    // Registers every model by its name with the renderer's mesh registry,
    // to be built when the registry is first asked for it.
    void RegisterInto(engine::RenderWorld& world) const;

  private:
    std::vector<ArtEntry> entries;
};

}  // namespace island::art
