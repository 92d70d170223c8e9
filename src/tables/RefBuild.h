#pragma once

#include <string>

#include "game/EnumBuildType.h"
#include "tables/OrderedMap.h"
#include "tables/RefBase.h"

namespace island {

// A kind of build object's description and icon for the HUD's build panel
// (table "build", one row per build type).
class RefBuild : public RefBase {
  public:
    int UnitsID = 0;                                // record key, column "Id"
    EnumBuildType BuildType = EnumBuildType::Sand;  // column "BuildType", by member name
    std::string Content;                            // description shown in the build panel
    std::string Icon;                               // sprite name in the "UI" atlas

    // Every record by key, in table order.
    static OrderedMap<int, RefBuild> cacheMap;

    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const TableRow& _value, int _line) override;

    // Null (with an error logged) when no record has that key.
    static const RefBuild* GetRef(int taskId);
    // The first record in table order of that build type; null (with an
    // error logged) when there is none.
    static const RefBuild* GetRef(EnumBuildType build);
};

}  // namespace island
