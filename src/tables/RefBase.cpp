/*
 * Turns cells of the row that lineValue points at into typed values, and words the errors for
 * cells that cannot be read. The getters all go through Cell, so a missing column and a call with
 * no row loaded end alike: an error with an empty cell text, then the type's default.
 */
#include "tables/RefBase.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/log/Log.h"

namespace island {

using engine::Log;

// The class is virtual, so typeid sees the derived record: "island::RefBuild" comes out as
// "RefBuild". If demangling fails, the raw name is used.
std::string RefBase::ClassName() const {
    int status = 0;
    const char* raw = typeid(*this).name();
    char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string full = status == 0 && d ? d : raw;
    // The demangler's buffer is malloc'd and the caller's to free; full already holds a copy, and
    // free accepts null.
    std::free(d);
    // Searching back from the first '<' ignores any "::" inside template arguments.
    const auto lt = full.find('<');
    const auto colon = full.rfind("::", lt);
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

const std::string* RefBase::Cell(std::string_view key) const {
    return lineValue ? lineValue->Find(key) : nullptr;
}

void RefBase::LogCellError(std::string_view key, std::string_view cell) const {
    Log::ErrorF("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}", ClassName(), line, key, cell);
}

void RefBase::LogUnknownMember(std::string_view key, std::string_view enumName,
                               std::string_view cell) {
    Log::ErrorF("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", key, enumName, cell);
}

void RefBase::LogEmptyListText(std::string_view text) {
    Log::ErrorF("原字符串{0}：为空", text);
}

void RefBase::LogListElementError(std::string_view text) {
    Log::ErrorF("字符串转换失败,原字符串为{0}", text);
}

TableRecordError RefBase::ParseFailure(std::string_view text, std::string_view typeName) {
    return TableRecordError(fmt::format("ParseValue: \"{0}\" is not a valid {1}", text, typeName));
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0;
    }
    // A cell that is present but yields no number gives 0 without a log, unlike a missing column.
    return TableText::ParseInteger<int>(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0.f;
    }
    return TableText::ParseDecimal<float>(*cell).value_or(0.f);
}

double RefBase::GetDouble(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return 0.0;
    }
    return TableText::ParseDecimal<double>(*cell).value_or(0.0);
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return false;
    }
    // Must precede ParseBool, which has no value for an empty cell and would get it logged. A cell
    // of spaces is not empty here, so it is logged.
    if (cell->empty())
        return false;
    if (auto v = TableText::ParseBool(*cell))
        return *v;
    LogCellError(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) {
        LogCellError(key, "");
        return {};
    }
    return *cell;
}

}  // namespace island
