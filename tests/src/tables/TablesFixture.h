#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/StaticState.h"
#include "engine/log/Log.h"

namespace island::testing_tables {

// Table tests need no engine: only the table statics and the log start empty.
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

}  // namespace island::testing_tables
