#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/LocalAssetMgr.h"
#include "core/Singleton.h"
#include "engine/log/Log.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Routine.h"
#include "tables/D2TableMgr.h"
#include "tables/OrderedMap.h"
#include "tables/RefBase.h"
#include "tables/ResetTables.h"

namespace island {

// Base of the table managers: loads one table per record class into that
// class's record map. T is the concrete manager.
template <class T>
class BaseRefDataMgr : public Singleton<T> {
  public:
    // Tables requested and not stored yet, for this manager class.
    static inline int pendings = 0;

    // Loads the table of record class TValue ("refdata/" + its table name)
    // into `_table`; the records are stored when this returns. A missing
    // table is logged and leaves the map as it was.
    template <class TKey, class TValue>
    static void LoadGeneric(OrderedMap<TKey, TValue>& _table) {
        Request(_table, true);
    }

    // The same load as a routine: it loads on its first step, then waits a
    // frame at a time while any table of this manager is still pending.
    // `_table` is a record map, which lives for the whole run.
    template <class TKey, class TValue>
    static engine::Routine Co_LoadGeneric(OrderedMap<TKey, TValue>& _table) {
        Request(_table, false);
        while (pendings > 0)
            co_await engine::NextFrame();
    }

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

  private:
    template <class TKey, class TValue>
    static void Request(OrderedMap<TKey, TValue>& _table, bool logStart) {
        KeepTablesResettable();
        pendings = pendings + 1;
        const std::string name = D2TableMgr::TableNameOf<TValue>();
        if (logStart)
            engine::Log::InfoF("LoadTable:<{0}> start ...", name);
        LocalAssetMgr::Instance().Load_RefData(
            name, [&_table](const engine::TextAsset* resource) { StoreRefData(_table, resource); });
    }
};

}  // namespace island
