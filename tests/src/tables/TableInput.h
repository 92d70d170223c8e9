#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "game/EnumBuildType.h"
#include "tables/D2TableMgr.h"
#include "tables/OrderedMap.h"
#include "tables/RefBase.h"
#include "tables/RefBuild.h"
#include "tables/RefLanguage.h"
#include "tables/RefUnits.h"
#include "tables/TableRecordError.h"

namespace island::testing_tables {

// A record that reads the first columns of its row with every getter, so
// any cell there goes through each conversion (a few columns are enough:
// reading all of a wide table only floods the log).
class RefEvery : public RefBase {
  public:
    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const TableRow& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        int columns = 0;
        for (const auto& [column, cell] : _value) {
            if (++columns > 6)
                break;
            sum += GetInt(column) + GetFloat(column) + GetDouble(column);
            sum += GetBool(column) ? 1 : 0;
            sum += static_cast<double>(GetString(column).size());
            sum += static_cast<int>(GetEnum<EnumBuildType>(column));
            sum += static_cast<double>(GetList<std::string>(column).size());
            if (columns == 1)  // every element of an unknown type is a log line
                sum += static_cast<double>(GetList<unsigned>(column).size());
            // These throw on a bad element, which fails the record: read
            // them last, as a record would.
            if (cell.size() % 2 == 0) {
                sum += static_cast<double>(GetList<int>(column).size());
                sum += static_cast<double>(GetList<float>(column).size());
            } else {
                sum += static_cast<double>(GetList<std::int64_t>(column).size());
                sum += static_cast<double>(GetList<bool>(column).size());
                sum += static_cast<double>(GetList<EnumBuildType>(column).size());
            }
        }
    }
    double sum = 0;
};

// Runs one table text through the loader and every record class: the text
// as the game reads it (columns on line 2, rows from line 3) and with field
// and content lines taken from its first byte. Checks what must hold for any
// input; a broken text may only cost rows and log lines.
inline bool RunTableInput(std::string_view text) {
    bool ok = true;
    const ParsedTable table = D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
    const int first = text.empty() ? 0 : static_cast<unsigned char>(text.front());
    const ParsedTable other = D2TableMgr::LoadTableByText("fuzz", text, first % 5, (first / 5) % 6);

    for (const ParsedTable* t : {&table, &other}) {
        OrderedMap<int, RefBuild> builds;
        OrderedMap<int, RefUnits> units;
        OrderedMap<std::string, RefLanguage> words;
        OrderedMap<int, RefEvery> every;
        OrderedMap<EnumBuildType, RefEvery> byKind;
        // The log keeps its recent lines in a list that is slow to trim once
        // full; a broken table fills it quickly, so empty it between loads.
        D2TableMgr::LoadByTable(builds, *t);
        engine::Log::ClearMemory();
        D2TableMgr::LoadByTable(units, *t);
        engine::Log::ClearMemory();
        D2TableMgr::LoadByTable(words, *t);
        engine::Log::ClearMemory();
        D2TableMgr::LoadByTable(every, *t);
        engine::Log::ClearMemory();
        D2TableMgr::LoadByTable(byKind, *t);
        engine::Log::ClearMemory();
        ok = ok && RefBase::lineValue == nullptr;
        ok = ok && builds.Count() <= t->Count() && units.Count() <= t->Count() &&
             words.Count() <= t->Count();
        for (const auto& [key, ref] : builds)
            ok = ok && EnumHelper<EnumBuildType>::IsDefined(ref.BuildType);
    }
    try {
        RefBase::GetList<int>(text, ';');
    } catch (const TableRecordError&) {
        // a list element of the wrong form: the caller's record fails
    }
    return ok;
}

}  // namespace island::testing_tables
