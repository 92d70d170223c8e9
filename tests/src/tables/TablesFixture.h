#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/StaticState.h"
#include "engine/log/Log.h"
#include "tables/ParsedTable.h"

namespace island::testing_tables {

// Table tests need no engine: only the table statics and the log start empty.
// A test that fills a record map by hand (not through a load) calls
// KeepTablesResettable() so that the map is emptied after it.
class TablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StaticState::ResetAll();
        engine::Log::ClearMemory();
    }
    void TearDown() override { StaticState::ResetAll(); }

    // Every line logged at `level` since the test began, oldest first.
    static std::vector<std::string> Lines(engine::LogLevel level) {
        std::vector<std::string> out;
        for (const auto& r : engine::Log::Recent()) {
            if (r.level == level)
                out.push_back(r.text);
        }
        return out;
    }
    static std::vector<std::string> Errors() { return Lines(engine::LogLevel::Error); }
};

// A parsed table as plain values: rows in order, each its key and its cells
// (column name, text) in column order. Compares and prints well in gtest.
using TableDump =
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>;

inline TableDump Dump(const ParsedTable& table) {
    TableDump out;
    for (const auto& [key, row] : table) {
        std::vector<std::pair<std::string, std::string>> cells;
        for (const auto& [column, text] : row)
            cells.emplace_back(column, text);
        out.emplace_back(key, std::move(cells));
    }
    return out;
}

}  // namespace island::testing_tables
