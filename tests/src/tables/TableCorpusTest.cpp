#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/tables/TableInput.h"
#include "src/tables/TablesFixture.h"

namespace island {
namespace {

// Broken and odd tables kept from fuzzing the loader (tests/fuzz): each must
// load without a crash or a sanitizer report, and leave the loader's
// invariants standing. Run under the asan preset too.
class TableCorpusTest : public testing_tables::TablesTest {};

TEST_F(TableCorpusTest, EveryKeptInputLoadsSafely) {
    const std::filesystem::path folder =
        std::filesystem::path(ISLAND_TEST_DATA_DIR) / "tables-corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 20u) << "the corpus is missing from " << folder;
    engine::Log::SetStderrEnabled(false);
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_TRUE(testing_tables::RunTableInput(ss.str())) << file.filename();
    }
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace island
