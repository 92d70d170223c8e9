#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "core/EnumHelper.h"
#include "tables/ParsedTable.h"
#include "tables/TableRecordError.h"
#include "tables/TableText.h"

namespace island {

// Base of every table record. A record reads its columns in LoadByLine with
// the typed getters, which look only at the row being loaded (lineValue):
// outside LoadByLine they find no columns. Bad cells are logged with the
// table, line and column and give the type's default; the record is still
// stored.
class RefBase {
  public:
    virtual ~RefBase() = default;

    int line = 0;  // the record's row number, counted from 3 in table order

    // The row being loaded; set by LoadByLine, null again after ClearData.
    static inline const TableRow* lineValue = nullptr;

    // Name of the column that holds the record's key.
    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Keeps the row and its number; records call this first, then read their columns.
    // `_value` must outlive the call.
    virtual void LoadByLine(const TableRow& _value, int _line) {
        lineValue = &_value;
        line = _line;
    }

    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;

    // The member named by the cell, letter case ignored; value 0 when the
    // cell is empty, the column is missing or the name is unknown.
    template <NamedEnum E>
    E GetEnum(std::string_view key) const {
        const std::string* cell = Cell(key);
        if (!cell) {
            LogCellError(key, "");
            LogUnknownMember(key, EnumHelper<E>::TypeName(), "");
            return E{};
        }
        if (cell->empty())
            return E{};
        if (auto v = EnumHelper<E>::Parse(*cell, true))
            return *v;
        LogUnknownMember(key, EnumHelper<E>::TypeName(), *cell);
        return E{};
    }

    // The elements of a ";"-separated cell. An element of a type ParseValue
    // does not know is logged and kept as T{}; one of the wrong form throws
    // TableRecordError, failing the record.
    template <class T>
    std::vector<T> GetList(std::string_view key) const {
        std::vector<T> result;
        const std::string* cell = Cell(key);
        if (!cell) {
            LogCellError(key, "");
            return result;
        }
        if (cell->empty())
            return result;
        for (std::string_view piece : TableText::Split(*cell, ';')) {
            if (auto v = ParseValue<T>(piece)) {
                result.push_back(std::move(*v));
            } else {
                LogCellError(key, *cell);
                result.push_back(T{});
            }
        }
        return result;
    }

    // The elements of any text split at `separator`, with the same element
    // rules as the column form.
    template <class T>
    static std::vector<T> GetList(std::string_view text, char separator) {
        std::vector<T> result;
        if (text.empty()) {
            LogEmptyListText(text);
            return result;
        }
        for (std::string_view piece : TableText::Split(text, separator)) {
            if (auto v = ParseValue<T>(piece)) {
                result.push_back(std::move(*v));
            } else {
                LogListElementError(text);
                result.push_back(T{});
            }
        }
        return result;
    }

    // One list element. Exactly "" gives the type's default; otherwise the
    // trimmed text is read as T (enumeration by member name in any letter
    // case, std::string, float, int, bool, 64-bit integer). A text of the
    // wrong form throws TableRecordError; a type outside that list gives
    // nullopt.
    template <class T>
    static std::optional<T> ParseValue(std::string_view text) {
        if (text.empty())
            return T{};
        const std::string_view s = TableText::Trim(text);
        if constexpr (NamedEnum<T>) {
            if (auto v = EnumHelper<T>::Parse(s, true))
                return *v;
            throw ParseFailure(text, EnumHelper<T>::TypeName());
        } else if constexpr (std::is_same_v<T, std::string>) {
            return std::string(s);
        } else if constexpr (std::is_same_v<T, float>) {
            if (s.empty() || s == "0")
                return 0.f;
            return Required(TableText::ParseDecimal<float>(s), text, "float");
        } else if constexpr (std::is_same_v<T, int>) {
            if (s.empty())
                return 0;
            return Required(TableText::ParseInteger<int>(s), text, "int");
        } else if constexpr (std::is_same_v<T, bool>) {
            return Required(TableText::ParseBool(s), text, "bool");
        } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, long long>) {
            return Required(TableText::ParseInteger<T>(s), text, "int64");
        } else {
            return std::nullopt;
        }
    }

    // Forgets the row being loaded.
    static void ClearData() { lineValue = nullptr; }

  protected:
    // The record's class name as the error lines show it.
    std::string ClassName() const;

  private:
    // The cell of `key` in the row being loaded, null when there is no such column.
    const std::string* Cell(std::string_view key) const;
    void LogCellError(std::string_view key, std::string_view cell) const;
    static void LogUnknownMember(std::string_view key, std::string_view enumName,
                                 std::string_view cell);
    static void LogEmptyListText(std::string_view text);
    static void LogListElementError(std::string_view text);
    static TableRecordError ParseFailure(std::string_view text, std::string_view typeName);

    template <class T>
    static T Required(std::optional<T> v, std::string_view text, std::string_view typeName) {
        if (!v)
            throw ParseFailure(text, typeName);
        return *v;
    }
};

}  // namespace island
