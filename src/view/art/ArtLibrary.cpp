#include "view/art/ArtLibrary.h"

#include <memory>
#include <utility>

#include "engine/render/RenderWorld.h"
#include "view/art/ArtModels.h"

namespace island::art {
namespace {

struct Builder {
    std::vector<ArtEntry>& out;
    // The mesh's own name is the registered one, so a mesh always says what
    // it is (in logs, in the renderer's cache).
    void Add(std::string group, ArtPivot pivot, engine::Mesh mesh) {
        std::string name = mesh.name;
        out.push_back({std::move(name), std::move(group), pivot,
                       std::make_shared<const engine::Mesh>(std::move(mesh))});
    }
    // A second name for a model already added.
    void Alias(std::string name, std::string_view of) {
        for (const ArtEntry& e : out) {
            if (e.name == of) {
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

}  // namespace

ArtLibrary ArtLibrary::Build() {
    ArtLibrary lib;
    Builder b{lib.entries};
    b.Add("Land", ArtPivot::TileTop, LandTile(TileLook::Plain));
    b.Add("Land", ArtPivot::TileTop, LandTile(TileLook::Shells));
    b.Add("Land", ArtPivot::TileTop, LandTile(TileLook::Grass));
    b.Add("Land", ArtPivot::TileTop, LandTile(TileLook::Rocks));
    b.Add("Land", ArtPivot::TileTop, LandTile(TileLook::Meadow));

    b.Add("Tree", ArtPivot::Ground, PalmTree());
    b.Add("Tree", ArtPivot::Ground, RoundTree());
    b.Add("Tree", ArtPivot::Ground, PineTree());
    b.Add("Build", ArtPivot::Ground, Arbor());
    b.Add("Build", ArtPivot::Ground, Crops());
    b.Add("Build", ArtPivot::Ground, Bonfire());
    b.Add("Build", ArtPivot::Shore, Bridge());
    b.Add("Build", ArtPivot::Ground, Building());
    // The marker bobs through the frames of its "bob" pose, the spot swelling
    // under it; the pose's first frame is the model at rest, as a mesh of
    // its own (the renderer tells a model and its poses apart by mesh).
    b.Add("Marker", ArtPivot::Tip, BuildTip());
    b.Add("Marker", ArtPivot::Ground, BuildSpot());
    b.Add("Marker", ArtPivot::Tip, Renamed(BuildTip(), "Art/BuildTip/bob"));
    b.Add("Marker", ArtPivot::Ground, Renamed(BuildSpot(), "Art/BuildSpot/bob"));
    for (int frame = 1; frame < kMarkerBobFrames; ++frame) {
        b.Add("Marker", ArtPivot::Tip, BuildTip(frame));
        b.Add("Marker", ArtPivot::Ground, BuildSpot(frame));
    }

    for (int look = 0; look < kWoodFloatLooks; ++look)
        b.Add("Float", ArtPivot::WaterLine, WoodFloat(look));
    b.Add("Float", ArtPivot::WaterLine, StoneFloat());
    b.Add("Float", ArtPivot::WaterLine, SandFloat());
    b.Add("Float", ArtPivot::WaterLine, DiamondBox());

    for (int model = 0; model < kWorkerModels; ++model) {
        b.Add("Worker", ArtPivot::Ground, Worker(model, WorkerPose::Stand));
        b.Add("Worker", ArtPivot::Ground, Worker(model, WorkerPose::Walk));
        b.Add("Worker", ArtPivot::Ground, Worker(model, WorkerPose::Walk, 1));
        b.Add("Worker", ArtPivot::Swimmer, Worker(model, WorkerPose::Swim));
        b.Add("Worker", ArtPivot::Swimmer, Worker(model, WorkerPose::Swim, 1));
        b.Add("Worker", ArtPivot::Ground, Worker(model, WorkerPose::Sleep));
    }

    b.Add("Fish", ArtPivot::Centre, Fish(FishKind::ChaetodonCollare));
    b.Add("Fish", ArtPivot::Centre, Fish(FishKind::Longnose));
    b.Add("Fish", ArtPivot::Centre, Fish(FishKind::ZanclusCornutus));
    b.Add("Fish", ArtPivot::Centre, Fish(FishKind::Zebrasoma));
    // The scene's single fish ask for one plain name.
    b.Alias("Art/Fish", "Art/Fish_zebrasoma");

    b.Add("Boat", ArtPivot::WaterLine, SailBoat());
    b.Add("Boat", ArtPivot::WaterLine, RowBoat());
    return lib;
}

const ArtLibrary& ArtLibrary::Shared() {
    static const ArtLibrary library = Build();
    return library;
}

const ArtEntry* ArtLibrary::Find(std::string_view name) const {
    for (const ArtEntry& e : entries) {
        if (e.name == name)
            return &e;
    }
    return nullptr;
}

void ArtLibrary::RegisterInto(engine::RenderWorld& world) const {
    for (const ArtEntry& e : entries)
        world.RegisterMesh(e.name, e.mesh);
}

}  // namespace island::art
