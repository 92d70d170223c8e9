/*
 * Registers the island's components by type name, so that JSON with a "type" can name them, and
 * gives two of them loaders that copy fields into the component. The loaders go on after bad data:
 * an unknown build type or a negative cost is reported through the load context and replaced by a
 * usable value. Types registered without a loader take no fields from here.
 */
#include "game/WorldComponents.h"

#include <string>

#include <fmt/format.h>

#include "core/EnumHelper.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonFields.h"
#include "game/BoatProxy.h"
#include "game/BuildObj.h"
#include "game/BuildTip.h"
#include "game/FishAi.h"
#include "game/FishMgr.h"
#include "game/GroundGrid.h"
#include "game/GroundMgr.h"
#include "game/ResAddEffect.h"
#include "game/SceneMgr.h"
#include "game/World.h"

namespace island {

namespace {

using Json = nlohmann::json;

// A member name ("Tree") or its number; anything else keeps the default.
EnumBuildType ReadBuildType(const Json& j, EnumBuildType def, engine::LoadContext& ctx) {
    auto it = j.find("buildType");
    // A missing key is normal and keeps the default without a warning.
    if (it == j.end())
        return def;
    if (it->is_string()) {
        if (auto t = EnumHelper<EnumBuildType>::Parse(it->get<std::string>(), false))
            return *t;
    } else if (it->is_number_integer()) {
        // The cast alone would accept a number that names no member, so IsDefined decides before
        // the value is used.
        const auto t = static_cast<EnumBuildType>(it->get<int>());
        if (EnumHelper<EnumBuildType>::IsDefined(t))
            return t;
    }
    ctx.Warn(fmt::format("\"buildType\" {} is no build type; {} used", it->dump(),
                         EnumHelper<EnumBuildType>::Name(def)));
    return def;
}

// An absent cost counts as 0, and a negative one such as -5 is warned about and becomes 0.
int ReadCost(const Json& j, const char* key, engine::LoadContext& ctx) {
    const int value = engine::json::ReadInt(j, key, 0, &ctx);
    if (value >= 0)
        return value;
    ctx.Warn(fmt::format("\"{}\" {} is below 0; 0 used", key, value));
    return 0;
}

// {"type": "BuildObj", "buildType": "Tree", "unlockIndex": 3, "defaultUnlock": false,
//  "woodNeed": 120, "stoneNeed": 0, "sandNeed": 40}
void LoadBuildObj(BuildObj& b, const Json& j, engine::LoadContext& ctx) {
    // The component's current values serve as the defaults, so a field left out of the JSON keeps
    // what the class set.
    b.BuildType = ReadBuildType(j, b.BuildType, ctx);
    b.UnlockIndex = engine::json::ReadInt(j, "unlockIndex", b.UnlockIndex, &ctx);
    b.DefaultUnlock = engine::json::ReadBool(j, "defaultUnlock", b.DefaultUnlock, &ctx);
    b.WoodNeed = ReadCost(j, "woodNeed", ctx);
    b.StoneNeed = ReadCost(j, "stoneNeed", ctx);
    b.SandNeed = ReadCost(j, "sandNeed", ctx);
}

// {"type": "BoatProxy", "offsetXYZ": [0.2, 0.1, 0.2]}
void LoadBoatProxy(BoatProxy& b, const Json& j, engine::LoadContext& ctx) {
    b.offsetXYZ = engine::json::ReadVec3(j, "offsetXYZ", b.offsetXYZ, &ctx);
}

}  // namespace

void RegisterWorldComponents(engine::ComponentRegistry& registry) {
    registry.Register<SceneMgr>("SceneMgr");
    registry.Register<World>("World");
    registry.Register<BuildObj>("BuildObj", LoadBuildObj);
    registry.Register<BuildTip>("BuildTip");
    registry.Register<GroundMgr>("GroundMgr");
    registry.Register<GroundGrid>("GroundGrid");
    registry.Register<BoatProxy>("BoatProxy", LoadBoatProxy);
    registry.Register<ResAddEffect>("ResAddEffect");
    registry.Register<FishMgr>("FishMgr");
    registry.Register<FishAi>("FishAi");
}

}  // namespace island
