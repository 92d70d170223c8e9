#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// `island sim --seconds S --json` on a new game (a fresh temporary folder);
// the report it prints, or null when it failed.
nlohmann::json SimReport(const std::string& seconds) {
    const std::string command =
        std::string("'") + ISLAND_BINARY + "' sim --seconds " + seconds + " --json 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return nullptr;
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    const int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return nullptr;
    return nlohmann::json::parse(out, nullptr, false);
}

TEST(WavesCliTest, TenMinutesOfANewGameDeliverFloatsWhoseLoadsAndExperienceAddUp) {
    const nlohmann::json j = SimReport("600");
    ASSERT_TRUE(j.is_object());
    const nlohmann::json& s = j["state"];
    EXPECT_EQ(s["log"]["error"], 0);
    int floats = 0;
    // The starting stock (10 wood, 10 stone, 5 sand) grows by exactly what came ashore.
    const std::map<std::string, std::pair<std::string, int>> stock = {
        {"Wood", {"wood", 10}}, {"Stone", {"stone", 10}}, {"Sand", {"sand", 5}}};
    for (const auto& [type, res] : stock) {
        SCOPED_TRACE(type);
        const nlohmann::json& d = s["delivered"][type];
        EXPECT_GT(d["floats"].get<int>(), 0);
        EXPECT_GT(d["amount"].get<int>(), 40 * d["floats"].get<int>() - 1);
        EXPECT_EQ(s["economy"][res.first].get<int>(), res.second + d["amount"].get<int>());
        floats += d["floats"].get<int>();
    }
    EXPECT_EQ(s["economy"]["exp"], 5 * floats);
    EXPECT_EQ(s["economy"]["level"], 1) << "experience gathers until the player levels up";
    // Every float made is delivered, at sea, or the one the worker carries.
    int resourceFloatsAtSea = 0;
    int boxes = 0;
    for (const auto& f : s["floats"]) {
        if (f["type"] == "Diamond") {
            ++boxes;
            EXPECT_EQ(f["state"], "CanCollect") << "boxes wait for a tap";
        } else {
            ++resourceFloatsAtSea;
        }
    }
    EXPECT_EQ(boxes, 9) << "one a minute, the tenth due just after the end";
    EXPECT_EQ(s["floatCount"].get<int>(), floats + resourceFloatsAtSea);
    const std::set<std::string> valid = {"Sleeping", "GoSleep", "GoCollect", "CollectBack"};
    ASSERT_EQ(s["workers"].size(), 1u);
    for (const auto& w : s["workers"]) {
        EXPECT_TRUE(valid.count(w["state"].get<std::string>())) << w.dump();
        const double y = w["position"][1].get<double>();
        EXPECT_TRUE(y == -0.7 || y == -1.2 || y == -1.0) << w.dump();
    }
}

TEST(WavesCliTest, TheFirstFiveFloatsOfANewGameAreSandSandSandStoneWood) {
    // One waits at start, one comes in the first frame, then one every 5 s.
    const nlohmann::json j = SimReport("16");
    ASSERT_TRUE(j.is_object());
    const nlohmann::json& s = j["state"];
    ASSERT_EQ(s["floatCount"], 5);
    std::map<std::string, int> kinds;
    for (const auto& f : s["floats"])
        kinds[f["type"].get<std::string>()] += 1;
    for (const auto& [type, d] : s["delivered"].items())
        kinds[type] += d["floats"].get<int>();
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"Sand", 3}, {"Stone", 1}, {"Wood", 1}}));
}

}  // namespace
