#pragma once

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/EnumHelper.h"
#include "core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/resources/TextAsset.h"
#include "tables/OrderedMap.h"
#include "tables/ParsedTable.h"
#include "tables/RefBase.h"
#include "tables/TableRecordError.h"
#include "tables/TableText.h"

namespace island {

// The table loader. A table is tab-separated text: lines split at LF (empty
// pieces dropped before counting, so numbering starts at 1 and counts only
// non-empty pieces; white-space-only lines are skipped but counted), column
// names on `fieldLine`, rows from `contentLine` on, other lines free text.
// Nothing thrown while loading leaves these functions: bad lines and bad
// rows are logged and skipped.
class D2TableMgr {
  public:
    // A null resource gives an empty table.
    static ParsedTable LoadTable(const engine::TextAsset* resource, int fieldLine, int contentLine);
    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                       int fieldLine, int contentLine);

    // The table a record class reads: its class name without the three-letter
    // prefix, lower-cased (RefBuild -> "build").
    template <class TValue>
    static std::string TableNameOf() {
        const std::string& cls = TypeNameOf<TValue>();
        return TableText::ToLower(cls.size() > 3 ? std::string_view(cls).substr(3) : "");
    }

    // Turns every row of `tableInfo` into a record of `_table`, numbering rows
    // from 3 in table order. Always true.
    template <class TKey, class TValue>
    static bool LoadByTable(OrderedMap<TKey, TValue>& _table, const ParsedTable& tableInfo) {
        const std::string name = TableNameOf<TValue>();
        int r = 3;
        for (const auto& [rowKey, row] : tableInfo) {
            bool failed = true;
            try {
                LoadGenericLineBySelf(_table, row, r);
                failed = false;
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
            } catch (...) {
                engine::Log::Error("unknown failure while loading a record");
            }
            if (failed) {
                RefBase::ClearData();
                engine::Log::ErrorF("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行",
                                    name, r);
            }
            ++r;
        }
        engine::Log::InfoF("LoadTable:<{0}> end !!! cnt:{1}", name, _table.Count());
        OnRecordMapsChanged();
        return true;
    }

    // One row into `_table`: a new record keyed by its key column's cell,
    // replacing any record already under that key. Throws TableRecordError
    // when the key cannot be made (see KeyOf) or the record fails to read.
    template <class TKey, class TValue>
    static void LoadGenericLineBySelf(OrderedMap<TKey, TValue>& _table, const TableRow& _value,
                                      int _line) {
        static_assert(std::is_base_of_v<RefBase, TValue>, "records derive from RefBase");
        TValue record;
        const std::string keyName = record.GetFirstKeyName();
        TKey key = KeyOf<TKey>(_value.Find(keyName), keyName);
        record.LoadByLine(_value, _line);
        RefBase::ClearData();
        _table.Set(std::move(key), std::move(record));
    }

  private:
    // Integer keys: a missing column or a cell that is not a whole number
    // gives 0, silently. String keys: the cell; a missing column fails the
    // row. Enumeration keys: the member by name, letter case ignored; a
    // missing column or an unknown name fails the row. Other key types: T{}.
    template <class TKey>
    static TKey KeyOf(const std::string* cell, const std::string& keyName) {
        if constexpr (std::integral<TKey> && !std::is_same_v<TKey, bool>) {
            return cell ? TableText::ParseInteger<TKey>(*cell).value_or(TKey{}) : TKey{};
        } else if constexpr (std::is_same_v<TKey, std::string>) {
            if (!cell)
                throw TableRecordError("the key column \"" + keyName + "\" is missing");
            return *cell;
        } else if constexpr (NamedEnum<TKey>) {
            if (!cell)
                throw TableRecordError("the key column \"" + keyName + "\" is missing");
            if (auto v = EnumHelper<TKey>::Parse(*cell, true))
                return *v;
            throw TableRecordError("\"" + *cell + "\" is not a member of " +
                                   std::string(EnumHelper<TKey>::TypeName()));
        } else {
            return TKey{};
        }
    }

    // Keeps the record maps resettable by the test harness.
    static void OnRecordMapsChanged();
};

}  // namespace island
