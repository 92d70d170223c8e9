/*
 * Lists the game's models by name, each with a group, a pivot and a mesh that is built on first
 * use. Build fills the list through Builder, and Shared keeps one such list for the whole program.
 * Find and RegisterInto only read it. Copies of an entry's LazyMesh share one cell, so a mesh
 * built through one of them is there for the others.
 */
#include "view/art/ArtLibrary.h"

#include <memory>
#include <utility>

#include "engine/render/RenderWorld.h"
#include "view/art/ArtModels.h"

namespace island::art {
namespace {

// Writes straight into the caller's vector by reference, so it must not outlive that vector.
struct Builder {
    std::vector<ArtEntry>& out;
    // `name` is the name the model gives its mesh (a test holds the two
    // together), known here without building it.
    void Add(std::string group, ArtPivot pivot, std::string name,
             std::function<engine::Mesh()> make) {
        out.push_back({std::move(name), std::move(group), pivot, LazyMesh(std::move(make))});
    }
    // A second name for a model already added.
    void Alias(std::string name, std::string_view of) {
        // The model must have been added before its alias; a name not found adds nothing.
        for (const ArtEntry& e : out) {
            if (e.name == of) {
                // The copy is taken before push_back, which may move the vector's storage and
                // leave e dangling; the return then ends the loop before its iterators are used
                // again. The copy shares the mesh cell, so both names yield the same mesh, which
                // keeps the name its model gave it.
                ArtEntry copy = e;
                copy.name = std::move(name);
                out.push_back(std::move(copy));
                return;
            }
        }
    }
};

engine::Mesh Renamed(engine::Mesh mesh, std::string name) {
    mesh.name = std::move(name);
    return mesh;
}

std::string Numbered(const char* base, int n) {
    return std::string(base) + std::to_string(n);
}

// The names BuildTip and BuildSpot give their frames.
std::string BobFrame(const char* base, int frame) {
    // Frame 0 is the plain base name; frame 2 of "Art/BuildTip" is "Art/BuildTip/bob/2".
    return frame == 0 ? std::string(base) : std::string(base) + "/bob/" + std::to_string(frame);
}

// The names Worker gives its poses and frames.
std::string WorkerName(int model, WorkerPose pose, int frame) {
    // Indexed by the pose's numeric value, so this order must match WorkerPose.
    const char* suffix[] = {"", "/walk", "/swim", "/sleep"};
    // Only odd frames of walking and swimming get the extra "/1": model 2 walking is
    // "Art/Worker2/walk" at frame 0 and "Art/Worker2/walk/1" at frame 1.
    return Numbered("Art/Worker", model) + suffix[static_cast<int>(pose)] +
           (frame % 2 == 1 && (pose == WorkerPose::Walk || pose == WorkerPose::Swim) ? "/1" : "");
}

}  // namespace

LazyMesh::LazyMesh(std::function<engine::Mesh()> make)
    : cell(std::make_shared<Cell>(Cell{std::move(make), nullptr})) {}

// The first call builds the mesh and keeps it in the shared cell; later calls, through this handle
// or a copy, return that same pointer. A handle without a cell, or with an empty maker, yields
// null.
const engine::MeshPtr& LazyMesh::Get() const {
    static const engine::MeshPtr none;
    if (!cell)
        return none;
    if (!cell->mesh && cell->make) {
        cell->mesh = std::make_shared<const engine::Mesh>(cell->make());
        // The maker is not needed again, so it and whatever it captured are released.
        cell->make = nullptr;
    }
    return cell->mesh;
}

ArtLibrary ArtLibrary::Build() {
    ArtLibrary lib;
    Builder b{lib.entries};
    b.Add("Land", ArtPivot::TileTop, "Art/LandTile", [] { return LandTile(TileLook::Plain); });
    b.Add("Land", ArtPivot::TileTop, "Art/LandTile_Shells",
          [] { return LandTile(TileLook::Shells); });
    b.Add("Land", ArtPivot::TileTop, "Art/LandTile_Grass",
          [] { return LandTile(TileLook::Grass); });
    b.Add("Land", ArtPivot::TileTop, "Art/LandTile_Rocks",
          [] { return LandTile(TileLook::Rocks); });
    b.Add("Land", ArtPivot::TileTop, "Art/LandTile_Meadow",
          [] { return LandTile(TileLook::Meadow); });

    b.Add("Tree", ArtPivot::Ground, "Art/PalmTree", PalmTree);
    b.Add("Tree", ArtPivot::Ground, "Art/Tree", RoundTree);
    b.Add("Tree", ArtPivot::Ground, "Art/PineTree", PineTree);
    b.Add("Build", ArtPivot::Ground, "Art/Arbor", Arbor);
    b.Add("Build", ArtPivot::Ground, "Art/Crops", Crops);
    b.Add("Build", ArtPivot::Ground, "Art/Bonfire", Bonfire);
    b.Add("Build", ArtPivot::Shore, "Art/Bridge", Bridge);
    b.Add("Build", ArtPivot::Ground, "Art/Building", Building);
    // The marker bobs through the frames of its "bob" pose, the spot swelling
    // under it; the pose's first frame is the model at rest, as a mesh of
    // its own (the renderer tells a model and its poses apart by mesh).
    b.Add("Marker", ArtPivot::Tip, "Art/BuildTip", [] { return BuildTip(); });
    b.Add("Marker", ArtPivot::Ground, "Art/BuildSpot", [] { return BuildSpot(); });
    b.Add("Marker", ArtPivot::Tip, "Art/BuildTip/bob",
          [] { return Renamed(BuildTip(), "Art/BuildTip/bob"); });
    b.Add("Marker", ArtPivot::Ground, "Art/BuildSpot/bob",
          [] { return Renamed(BuildSpot(), "Art/BuildSpot/bob"); });
    // Starts at 1 because the resting frame is already listed, under the plain name and under
    // "/bob".
    for (int frame = 1; frame < kMarkerBobFrames; ++frame) {
        b.Add("Marker", ArtPivot::Tip, BobFrame("Art/BuildTip", frame),
              [frame] { return BuildTip(frame); });
        b.Add("Marker", ArtPivot::Ground, BobFrame("Art/BuildSpot", frame),
              [frame] { return BuildSpot(frame); });
    }

    // Looks count from 0, so the first is "Art/Float_Wood0".
    for (int look = 0; look < kWoodFloatLooks; ++look)
        b.Add("Float", ArtPivot::WaterLine, Numbered("Art/Float_Wood", look),
              [look] { return WoodFloat(look); });
    b.Add("Float", ArtPivot::WaterLine, "Art/Float_Stone0", StoneFloat);
    b.Add("Float", ArtPivot::WaterLine, "Art/Float_Sand0", SandFloat);
    b.Add("Float", ArtPivot::WaterLine, "Art/Float_DiamondBox", DiamondBox);

    for (int model = 0; model < kWorkerModels; ++model) {
        auto add = [&](ArtPivot pivot, WorkerPose pose, int frame) {
            // The inner lambda captures by value because it runs long after this loop; references
            // to model, pose or frame would dangle by then.
            b.Add("Worker", pivot, WorkerName(model, pose, frame),
                  [=] { return Worker(model, pose, frame); });
        };
        add(ArtPivot::Ground, WorkerPose::Stand, 0);
        add(ArtPivot::Ground, WorkerPose::Walk, 0);
        add(ArtPivot::Ground, WorkerPose::Walk, 1);
        // Swimming frames take the Swimmer pivot, unlike the model's other poses, which stand on
        // Ground.
        add(ArtPivot::Swimmer, WorkerPose::Swim, 0);
        add(ArtPivot::Swimmer, WorkerPose::Swim, 1);
        add(ArtPivot::Ground, WorkerPose::Sleep, 0);
    }

    b.Add("Fish", ArtPivot::Centre, "Art/Fish_chaetodon_collare",
          [] { return Fish(FishKind::ChaetodonCollare); });
    b.Add("Fish", ArtPivot::Centre, "Art/Fish_longnose", [] { return Fish(FishKind::Longnose); });
    b.Add("Fish", ArtPivot::Centre, "Art/Fish_zanclus_cornutus",
          [] { return Fish(FishKind::ZanclusCornutus); });
    b.Add("Fish", ArtPivot::Centre, "Art/Fish_zebrasoma", [] { return Fish(FishKind::Zebrasoma); });
    // The scene's single fish ask for one plain name.
    b.Alias("Art/Fish", "Art/Fish_zebrasoma");

    b.Add("Boat", ArtPivot::WaterLine, "Art/Boat", SailBoat);
    b.Add("Boat", ArtPivot::WaterLine, "Art/RowBoat", RowBoat);
    return lib;
}

const ArtLibrary& ArtLibrary::Shared() {
    // The list is made on the first call and lives until the program ends, so pointers Find
    // returns from it stay valid. Making it builds no meshes.
    static const ArtLibrary library = Build();
    return library;
}

// A linear search in which the earliest entry wins if a name occurs twice; null means the name is
// unknown.
const ArtEntry* ArtLibrary::Find(std::string_view name) const {
    for (const ArtEntry& e : entries) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

void ArtLibrary::RegisterInto(engine::RenderWorld& world) const {
    // The callback holds its own copy of the mesh handle, so it does not depend on this library
    // staying alive. The mesh is built when the callback first needs it, unless another user of
    // the same cell already did so.
    for (const ArtEntry& e : entries)
        world.RegisterMesh(e.name, [mesh = e.mesh] { return mesh.Get(); });
}

}  // namespace island::art
