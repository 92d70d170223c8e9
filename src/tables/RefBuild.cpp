/*
 * Fills build records from table rows and finds them in cacheMap, by key through its index or by
 * build type through a scan. Returned pointers hold until the map is cleared.
 */
#include "tables/RefBuild.h"

#include "engine/log/Log.h"

namespace island {

OrderedMap<int, RefBuild> RefBuild::cacheMap;

void RefBuild::LoadByLine(const TableRow& _value, int _line) {
    // Must come first: the getters below read the row it stores.
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("Id");
    Content = GetString("Content");
    Icon = GetString("Icon");
    BuildType = GetEnum<EnumBuildType>("BuildType");
}

const RefBuild* RefBuild::GetRef(int taskId) {
    if (const RefBuild* ref = cacheMap.Find(taskId))
        return ref;
    engine::Log::Error("error RefBuild key:" + std::to_string(taskId));
    return nullptr;
}

const RefBuild* RefBuild::GetRef(EnumBuildType build) {
    for (const auto& [key, ref] : cacheMap) {
        if (ref.BuildType == build)
            return &ref;
    }
    engine::Log::Error("not exit: " + EnumHelper<EnumBuildType>::ToString(build));
    return nullptr;
}

}  // namespace island
