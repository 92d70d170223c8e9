#pragma once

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

struct ArtEntry {
    std::string name;   // the name templates use: "Art/LandTile", "Art/Worker0/walk"
    std::string group;  // for listings: "Land", "Build", "Tree", "Float", ...
    ArtPivot pivot;
    engine::MeshPtr mesh;
};

// Every model of the game, built in code from the shapes of ArtShapes and
// the colours of ArtPalette, by the names docs/art.md lists. Posed forms of a
// model are registered as "<name>/<pose>" (RenderWorld::MeshFor picks them).
class ArtLibrary {
  public:
    // Builds every model afresh.
    static ArtLibrary Build();
    // The models of this process, built on first use. Meshes are immutable,
    // so every engine of the process shares them.
    static const ArtLibrary& Shared();

    const std::vector<ArtEntry>& Entries() const { return entries; }
    const ArtEntry* Find(std::string_view name) const;

    // Registers every model by its name with the renderer's mesh registry.
    void RegisterInto(engine::RenderWorld& world) const;

  private:
    std::vector<ArtEntry> entries;
};

}  // namespace island::art
