/*
 * Runs the layout tool as a child process and judges it by its wait status and its printed text.
 * One test has the tool check the shipped scene; the other spoils a fresh copy of the shipped
 * description once per case and expects a failure, a message naming the spot, and no scene file
 * under the output root.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace {

struct Result {
    int status = 0;
    std::string out;
};

// The command goes through the shell, so arguments split at spaces, and 2>&1 folds the tool's
// errors into out. status is the raw result of pclose, not a decoded exit code: 0 still means a
// normal exit with code 0, and -1 also stands for a pipe that could not be opened.
Result RunLayout(const std::string& arguments) {
    const std::string command = std::string(ISLAND_LAYOUT_BINARY) + " " + arguments + " 2>&1";
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {-1, "popen failed"};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        r.out += buffer;
    r.status = pclose(pipe);
    return r;
}

// The shipped island is what its description gives: a change to one without
// the other would leave the game playing an island nobody described.
TEST(IslandLayoutTest, TheShippedSceneIsWhatTheDescriptionGives) {
    const Result r = RunLayout("--check");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("steady-player model"), std::string::npos) << r.out;
}

// A broken ground map or zone table is refused with a line that says where,
// and nothing is written.
TEST(IslandLayoutTest, ABrokenGroundMapIsRefusedAndWritesNothing) {
    namespace fs = std::filesystem;
    using Json = nlohmann::json;
    const fs::path shipped = fs::path(ISLAND_RESOURCE_DIR) / ".." / "tools/island/island.json";
    std::ifstream in(shipped);
    const Json original = Json::parse(in);
    struct Case {
        const char* what;
        void (*spoil)(Json&);
        const char* says;
    };
    const Case cases[] = {
        {"an unknown zone", [](Json& d) { d["ground"][3] = std::string("..xwwsssffb.."); },
         "ground row 3 column 2: 'x' is no zone"},
        {"a short row", [](Json& d) { d["ground"][7] = std::string("....."); },
         "ground row 7 column 5: land with no zone"},
        {"a zone of no build type", [](Json& d) { d["zones"]["f"]["types"] = {"Crop"}; },
         "zones.f: \"Crop\" is not a build type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TempDir tmp;
        Json d = original;
        c.spoil(d);
        const fs::path file = tmp.Path() / "island.json";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tool reads it.
        std::ofstream(file) << d.dump(2);
        const fs::path root = tmp.Path() / "resources";
        const Result r = RunLayout(file.string() + " " + root.string());
        EXPECT_NE(r.status, 0) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(root / "scenes/Main.json"));
    }
}

}  // namespace
