#pragma once

#include <optional>
#include <string_view>

#include "core/Singleton.h"
#include "engine/resources/TextAsset.h"
#include "tables/D2TableMgr.h"
#include "tables/OrderedMap.h"
#include "tables/RefBase.h"

namespace island {

// Base of the table managers: loads one table per record class into that
// class's record map. T is the concrete manager.
template <class T>
class BaseRefDataMgr : public Singleton<T> {
  public:
    // Tables requested and not stored yet.
    static inline int pendings = 0;

    // What a table load does with the text resource it got (null when the
    // table is missing): parse it (column names on line 2, rows from line 3)
    // and store its records in `_table`, then count the load as done.
    template <class TKey, class TValue>
    static void StoreRefData(OrderedMap<TKey, TValue>& _table, const engine::TextAsset* resource) {
        const ParsedTable table = D2TableMgr::LoadTable(resource, 2, 3);
        if (D2TableMgr::LoadByTable(_table, table))
            pendings = pendings - 1;
    }

    template <class U>
    static std::optional<U> ParseValue(std::string_view text) {
        return RefBase::ParseValue<U>(text);
    }
};

}  // namespace island
