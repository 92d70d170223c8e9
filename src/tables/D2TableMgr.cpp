/*
 * Turns tab-separated text into a ParsedTable of rows keyed by their first cell. One pass over the
 * lines reads the column names at fieldLine and rows from contentLine on, so the names must come
 * first. Problems are logged, and what was read so far is still returned.
 */
#include "tables/D2TableMgr.h"

#include <optional>
#include <stdexcept>
#include <vector>

#include "tables/ResetTables.h"

namespace island {

using engine::Log;

ParsedTable D2TableMgr::LoadTable(const engine::TextAsset* resource, int fieldLine,
                                  int contentLine) {
    if (!resource)
        return {};
    return LoadTableByText(resource->name, resource->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText,
                                        int fieldLine, int contentLine) {
    ParsedTable result;
    std::optional<std::vector<std::string>> fields;  // column names, once the field line is read
    int n = 0;
    for (std::string_view piece : TableText::SplitDropEmpty(tableText, '\n')) {
        // Counted before the blank test, so a blank piece still uses up a number. With 2 and 3 as
        // arguments, piece 1 is passed over, piece 2 names the columns and the rest are rows.
        ++n;
        if (TableText::IsBlank(piece))
            continue;
        std::string_view rowKey;
        try {
            if (n == fieldLine) {
                const auto parts = TableText::Split(piece, '\t');
                if (parts.empty()) {
                    Log::ErrorF("ParseTable fieldCnt <= 0, name:{0}", tableName);
                    return result;
                }
                fields.emplace();
                fields->reserve(parts.size());
                for (std::string_view p : parts)
                    fields->emplace_back(TableText::Trim(p));
            } else if (n >= contentLine) {
                // Happens when the field line was blank and thus skipped; no row can be read
                // without names.
                if (!fields) {
                    Log::ErrorF("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine,
                                tableName);
                    return result;
                }
                const auto cells = TableText::Split(piece, '\t');
                // With three columns a lone "5" is skipped, while "5", tab, "A" is kept with an
                // empty third cell. A one-column table accepts single cells.
                if (cells.size() <= 1 && cells.size() < fields->size()) {
                    Log::ErrorF("这是一个空行,表:{0} , 行:{1}", tableName, n);
                    continue;
                }
                rowKey = cells.front();
                TableRow row;
                // Columns drive the loop, so surplus cells are ignored.
                for (std::size_t i = 0; i < fields->size(); ++i) {
                    const std::string_view cell =
                        i < cells.size() ? TableText::Trim(cells[i]) : std::string_view{};
                    // A repeated column name: the later column's cell wins.
                    row.Set((*fields)[i], std::string(cell));
                }
                // The first row with a key stays; the throw sends the repeat to the handler below,
                // which logs it.
                if (!result.TryAdd(std::string(rowKey), std::move(row)))
                    throw std::invalid_argument("a row with the same key is already in the table");
            }
        } catch (const std::exception& e) {
            // Caught inside the loop, so a bad row costs only itself. rowKey is declared outside
            // the try so that it can be named here.
            Log::ErrorF("ParseTable error: {0}, name:{1}, key:{2}, line:{3}", e.what(), tableName,
                        rowKey, n);
        }
    }
    return result;
}

void D2TableMgr::OnRecordMapsChanged() {
    KeepTablesResettable();
}

}  // namespace island
