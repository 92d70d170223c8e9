#pragma once

#include <string>

#include "tables/OrderedMap.h"
#include "tables/RefBase.h"

namespace island {

// A magnitude suffix for large numbers (table "units"): key 0 is thousands,
// key k the (k+1)-th power of 1000.
class RefUnits : public RefBase {
  public:
    int UnitsID = 0;   // record key, column "UnitsID"
    std::string Part;  // suffix shown after the divided number

    static OrderedMap<int, RefUnits> cacheMap;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const TableRow& _value, int _line) override;

    // Null (with an error logged) when no record has that key.
    static const RefUnits* GetRef(int taskId);
};

}  // namespace island
