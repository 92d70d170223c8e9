/*
 * Runs the balance tool's --check on hand-made reports and looks at its exit status and its text.
 * One report meets the targets and must pass with 0; the table then spoils a fresh copy in one way
 * per row, and each must end with 1 and a phrase saying what was missed. Check writes the report
 * to a file, starts the tool through the shell and collects what it prints. The rows rely on the
 * numbers in BalancedReport, so a change there can shift what they trip.
 */
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"

namespace {

// A report as `island sim --autoplay --json` writes it, cut down to what the
// balance check reads: a run whose land is done at 3 h, with purchases every
// two minutes through the first hour, and income shares equal to the
// island's (wood 20 %, stone 20 %, sand 60 %).
nlohmann::json BalancedReport() {
    nlohmann::json purchases = nlohmann::json::array();
    // Gives 31 purchases at 10, 130 and so on to 3610, so the last lies just past the first hour
    // and leaves no long gap at its end.
    for (int t = 10; t <= 3700; t += 120)
        purchases.push_back({{"time", t}, {"kind", "Land"}});
    purchases.push_back({{"time", 10800}, {"kind", "Land"}});
    return {{"seed", 1},
            {"simSeconds", 21600.0},
            {"wallSeconds", 10.0},
            {"state",
             {{"economy", {{"wood", 10}, {"stone", 10}, {"sand", 5}, {"level", 30}}},
              {"upgrades", nlohmann::json::array()},
              {"autoplay",
               {{"landDoneAt", 10800.0},
                {"purchases", purchases},
                {"spent", {{"wood", 2000}, {"stone", 2000}, {"sand", 6000}}},
                {"islandCost", {{"wood", 200}, {"stone", 200}, {"sand", 600}}},
                {"stages", nlohmann::json::array()}}}}}};
}

struct CheckResult {
    int status = -1;
    std::string out;
};

CheckResult Check(const nlohmann::json& report, const testing_support::TempDir& dir) {
    const auto file = dir.Path() / "report.json";
    // The temporary stream closes at the end of this statement, so the whole report is written out
    // before the tool opens it.
    std::ofstream(file) << report.dump();
    const std::string command =
        std::string(ISLAND_BALANCE_BINARY) + " --check " + file.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    CheckResult r;
    if (!pipe)
        return r;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        r.out += buffer;
    const int status = pclose(pipe);
    // pclose returns a wait status, not an exit code, so it is decoded here; -1 stands for a
    // command that did not exit normally.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(BalanceToolTest, ABalancedRunPassesAndEachMissedTargetIsNamed) {
    testing_support::TempDir dir;
    const CheckResult ok = Check(BalancedReport(), dir);
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_NE(ok.out.find("balanced"), std::string::npos) << ok.out;

    const struct {
        const char* what;
        void (*spoil)(nlohmann::json& autoplay, nlohmann::json& economy);
        const char* says;
    } cases[] = {
        {"land too soon", [](auto& a, auto&) { a["landDoneAt"] = 3600.0; }, "last land tile"},
        {"land too late", [](auto& a, auto&) { a["landDoneAt"] = 30000.0; }, "last land tile"},
        {"land never done", [](auto& a, auto&) { a["landDoneAt"] = nullptr; }, "not finished"},
        {"a long early wait",
         [](auto& a, auto&) {
             // Purchase 4 is at 490 s, so purchase 5 moves from 610 to 690: a gap of 200 s,
             // reported as 3:20, and still ahead of the next one at 730.
             a["purchases"][5]["time"] = a["purchases"][4]["time"].template get<int>() + 200;
         },
         "a wait of 3:20"},
        {"nothing bought after the first minutes",
         [](auto& a, auto&) {
             a["purchases"] = nlohmann::json::array({{{"time", 60}}, {{"time", 10800}}});
         },
         "a wait of"},
        // 2 000 more stone gathered and left unspent: stone is 33 % of the
        // income for 20 % of the costs.
        {"stone piles up", [](auto&, auto& e) { e["stone"] = 2010; }, "stone is"},
        {"no autoplay section", [](auto& a, auto&) { a = nullptr; }, "no autoplay"},
    };
    for (const auto& c : cases) {
        nlohmann::json report = BalancedReport();
        c.spoil(report["state"]["autoplay"], report["state"]["economy"]);
        const CheckResult r = Check(report, dir);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
    }
}

}  // namespace
