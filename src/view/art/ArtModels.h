#pragma once

#include <string>

#include "engine/render/Mesh.h"

// The island's models, built in code. Sizes, pivots and facings are listed in
// docs/art.md; every model faces +Z and is flat shaded with a colour per face.
namespace island::art {

// Land tiles: 3 x 3 units, the top at the origin; a meadow's top is grass.
enum class TileLook { Plain, Shells, Grass, Rocks, Meadow };
engine::Mesh LandTile(TileLook look);

// Build objects, standing on their origin.
engine::Mesh PalmTree();
engine::Mesh RoundTree();
engine::Mesh PineTree();
engine::Mesh Arbor();
engine::Mesh Crops();
engine::Mesh Bonfire();
engine::Mesh Bridge();
engine::Mesh Building();
// The marker over the next things to build: an arrow pointing down with its
// tip at the origin, facing +Z, and the spot on the ground under it. Frames
// 1 .. kMarkerBobFrames - 1 ("<name>/bob/<frame>") lift the arrow by up to
// kMarkerBob and swell the spot as it comes down; frame 0 is the model itself.
inline constexpr int kMarkerBobFrames = 8;
inline constexpr float kMarkerBob = 0.2f;
engine::Mesh BuildTip(int frame = 0);
engine::Mesh BuildSpot(int frame = 0);

// Floats, at the water line; drawn at the pool's 0.4 scale.
inline constexpr int kWoodFloatLooks = 6;
engine::Mesh WoodFloat(int look);  // 0 .. kWoodFloatLooks - 1
engine::Mesh StoneFloat();
engine::Mesh SandFloat();
engine::Mesh DiamondBox();

// Workers, standing on their origin (swimming: the origin 0.2 below the sea).
inline constexpr int kWorkerModels = 2;
enum class WorkerPose { Stand, Walk, Swim, Sleep };
// Walking and swimming have a second frame (`frame` 1, "<pose>/1"): the
// other leg or arm forward.
engine::Mesh Worker(int model, WorkerPose pose, int frame = 0);

// Fish, centred on their origin.
enum class FishKind { ChaetodonCollare, Longnose, ZanclusCornutus, Zebrasoma };
engine::Mesh Fish(FishKind kind);

// Boats, at the water line.
engine::Mesh SailBoat();
engine::Mesh RowBoat();

}  // namespace island::art
