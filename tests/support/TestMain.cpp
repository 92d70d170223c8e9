#include <gtest/gtest.h>

#include "engine/log/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the in-memory log; keep the terminal quiet unless asked.
    if (!std::getenv("ISLAND_TEST_LOG"))
        engine::Log::SetStderrEnabled(false);
    return RUN_ALL_TESTS();
}
