/*
 * Fills unit records from their rows and finds them by key; the base LoadByLine runs first because
 * the getters read the row it stores.
 */
#include "tables/RefUnits.h"

#include "engine/log/Log.h"

namespace island {

OrderedMap<int, RefUnits> RefUnits::cacheMap;

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

const RefUnits* RefUnits::GetRef(int taskId) {
    if (const RefUnits* ref = cacheMap.Find(taskId))
        return ref;
    engine::Log::Error("error RefUnits key:" + std::to_string(taskId));
    return nullptr;
}

}  // namespace island
