#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// The shipped island is what its description gives: a change to one without
// the other would leave the game playing an island nobody described.
TEST(IslandLayoutTest, TheShippedSceneIsWhatTheDescriptionGives) {
    const std::string command = std::string(ISLAND_LAYOUT_BINARY) + " --check 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("steady-player model"), std::string::npos) << out;
}

}  // namespace
