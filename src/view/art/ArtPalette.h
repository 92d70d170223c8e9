#pragma once

#include "engine/object/Color.h"

// The island's colours, shared by every model so the scene reads as one
// picture: warm sand, teal sea, green foliage, warm woods, grey stones, and a
// few bright accents for people, boats and rewards. Values are in the colour
// space the renderer draws in (as given, no gamma conversion).
namespace island::art::palette {

using engine::Color;

// Sand and earth, light to dark: a tile's top, its bevel, the beach slope.
inline constexpr Color kSandLight{0.98f, 0.90f, 0.70f, 1.f};
inline constexpr Color kSand{0.96f, 0.85f, 0.62f, 1.f};
inline constexpr Color kSandShade{0.91f, 0.77f, 0.53f, 1.f};
inline constexpr Color kSandWet{0.80f, 0.64f, 0.43f, 1.f};
inline constexpr Color kEarth{0.62f, 0.45f, 0.30f, 1.f};
inline constexpr Color kEarthDark{0.47f, 0.33f, 0.22f, 1.f};
inline constexpr Color kSoil{0.50f, 0.34f, 0.22f, 1.f};

// Sea accents (the water itself is the renderer's).
inline constexpr Color kTeal{0.16f, 0.66f, 0.67f, 1.f};
inline constexpr Color kTealDark{0.10f, 0.47f, 0.52f, 1.f};
inline constexpr Color kSeaFoam{0.86f, 0.96f, 0.95f, 1.f};

// Foliage.
inline constexpr Color kLeafLight{0.58f, 0.80f, 0.33f, 1.f};
inline constexpr Color kLeaf{0.40f, 0.71f, 0.29f, 1.f};
inline constexpr Color kLeafDark{0.24f, 0.55f, 0.25f, 1.f};
inline constexpr Color kPalmLeaf{0.36f, 0.70f, 0.30f, 1.f};
inline constexpr Color kPine{0.18f, 0.48f, 0.32f, 1.f};
inline constexpr Color kPineDark{0.13f, 0.38f, 0.27f, 1.f};
inline constexpr Color kGrass{0.50f, 0.76f, 0.32f, 1.f};
inline constexpr Color kMeadow{0.55f, 0.78f, 0.34f, 1.f};  // a grassy tile's top
inline constexpr Color kMeadowEdge{0.42f, 0.62f, 0.27f, 1.f};

// Woods, light to dark, and straw.
inline constexpr Color kWoodLight{0.82f, 0.60f, 0.37f, 1.f};
inline constexpr Color kWood{0.68f, 0.45f, 0.26f, 1.f};
inline constexpr Color kWoodDark{0.49f, 0.31f, 0.18f, 1.f};
inline constexpr Color kWoodCut{0.93f, 0.77f, 0.52f, 1.f};  // the end of a sawn log
inline constexpr Color kBark{0.55f, 0.36f, 0.22f, 1.f};
inline constexpr Color kPalmBark{0.72f, 0.55f, 0.36f, 1.f};
inline constexpr Color kStraw{0.91f, 0.76f, 0.43f, 1.f};
inline constexpr Color kStrawDark{0.78f, 0.60f, 0.31f, 1.f};
// Roof thatch: darker and warmer than the sand, so huts stand out on it.
inline constexpr Color kThatch{0.84f, 0.56f, 0.24f, 1.f};
inline constexpr Color kThatchDark{0.64f, 0.39f, 0.17f, 1.f};
inline constexpr Color kRope{0.86f, 0.74f, 0.52f, 1.f};
inline constexpr Color kBurlap{0.84f, 0.70f, 0.48f, 1.f};

// Stones.
inline constexpr Color kStoneLight{0.76f, 0.75f, 0.72f, 1.f};
inline constexpr Color kStone{0.62f, 0.61f, 0.60f, 1.f};
inline constexpr Color kStoneDark{0.45f, 0.45f, 0.47f, 1.f};
inline constexpr Color kCharcoal{0.22f, 0.19f, 0.18f, 1.f};
inline constexpr Color kEmber{0.98f, 0.45f, 0.16f, 1.f};

// People.
inline constexpr Color kSkin{0.96f, 0.76f, 0.60f, 1.f};
inline constexpr Color kSkinTan{0.80f, 0.56f, 0.40f, 1.f};
inline constexpr Color kHairDark{0.28f, 0.18f, 0.12f, 1.f};
inline constexpr Color kHairAuburn{0.62f, 0.30f, 0.16f, 1.f};
inline constexpr Color kEye{0.12f, 0.10f, 0.10f, 1.f};

// Accents: cloth, paint, rewards.
inline constexpr Color kWhite{0.97f, 0.96f, 0.92f, 1.f};
inline constexpr Color kCream{0.97f, 0.93f, 0.82f, 1.f};
inline constexpr Color kRed{0.88f, 0.33f, 0.25f, 1.f};
inline constexpr Color kRedDark{0.68f, 0.22f, 0.18f, 1.f};
inline constexpr Color kOrange{0.97f, 0.58f, 0.22f, 1.f};
inline constexpr Color kYellow{0.98f, 0.82f, 0.28f, 1.f};
inline constexpr Color kBlue{0.25f, 0.50f, 0.80f, 1.f};
inline constexpr Color kNavy{0.20f, 0.29f, 0.50f, 1.f};
inline constexpr Color kKhaki{0.72f, 0.64f, 0.44f, 1.f};
inline constexpr Color kGold{0.99f, 0.78f, 0.24f, 1.f};
inline constexpr Color kGoldDark{0.84f, 0.58f, 0.14f, 1.f};
inline constexpr Color kGem{0.38f, 0.88f, 0.98f, 1.f};
inline constexpr Color kGemDeep{0.18f, 0.58f, 0.92f, 1.f};
inline constexpr Color kBlack{0.14f, 0.14f, 0.16f, 1.f};

// The build marker: a green that stands out on sand and sea alike.
inline constexpr Color kBuildGreen{0.32f, 0.84f, 0.36f, 1.f};
inline constexpr Color kBuildGreenDark{0.20f, 0.64f, 0.28f, 1.f};
inline constexpr Color kBuildPale{0.86f, 1.00f, 0.80f, 1.f};

// The bonfire's flame, for its particles: bright core to dying smoke-red.
inline constexpr Color kFlameCore{1.00f, 0.86f, 0.40f, 1.f};
inline constexpr Color kFlame{1.00f, 0.58f, 0.18f, 1.f};
inline constexpr Color kFlameTip{0.90f, 0.24f, 0.08f, 0.f};

}  // namespace island::art::palette
