/*
 * Turns one simulation report into figures and a list of missed targets. Measure first checks that
 * the needed sections are there, then works through land, purchase waits, resource shares and
 * stages, filling one RunFigures as it goes. A missed target adds a sentence to problems and the
 * measuring goes on, so one run can miss several. FormatSeconds words the times in those
 * sentences.
 */
#include "Balance.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace balance {

namespace {

// What a new game owns before anything is gathered.
constexpr long long StartWood = 10, StartStone = 10, StartSand = 5;

// A missing key or a value that is not a number counts as 0; find also gives end() when j is not
// an object.
long long Int(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<long long>() : 0;
}

}  // namespace

// Rounding comes before the choice of form, so 3599.6 becomes 3600 and prints as 1:00:00; 75
// prints as 1:15.
std::string FormatSeconds(double seconds) {
    const long long s = std::llround(seconds);
    if (s < 3600)
        return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

RunFigures Measure(const nlohmann::json& report, const Targets& targets) {
    RunFigures f;
    f.seed = report.value("seed", std::uint64_t{0});
    f.simSeconds = report.value("simSeconds", 0.0);
    f.wallSeconds = report.value("wallSeconds", 0.0);
    const nlohmann::json state = report.value("state", nlohmann::json::object());
    const nlohmann::json autoplay = state.value("autoplay", nlohmann::json());
    const nlohmann::json economy = state.value("economy", nlohmann::json());
    if (!autoplay.is_object() || !economy.is_object()) {
        f.problems.push_back("the report has no autoplay or economy section (run with --autoplay)");
        return f;
    }
    f.level = static_cast<int>(Int(economy, "level"));
    if (const auto u = state.find("upgrades"); u != state.end() && u->is_array()) {
        for (const auto& up : *u) {
            const long long id = Int(up, "id");
            // f.upgrades has three slots, so other ids are passed over.
            if (id >= 0 && id < 3)
                f.upgrades[id] = static_cast<int>(Int(up, "level"));
        }
    }

    // 1. The last land tile.
    if (const auto land = autoplay.find("landDoneAt"); land != autoplay.end() && land->is_number())
        f.landDoneAt = land->get<double>();
    if (!f.landDoneAt)
        f.problems.push_back(
            fmt::format("the land is not finished after {}", FormatSeconds(f.simSeconds)));
    else if (*f.landDoneAt < targets.landDoneFrom || *f.landDoneAt > targets.landDoneBy)
        f.problems.push_back(fmt::format(
            "the last land tile came at {}, outside {} to {}", FormatSeconds(*f.landDoneAt),
            FormatSeconds(targets.landDoneFrom), FormatSeconds(targets.landDoneBy)));

    // 2. Waits between purchases in the early game, from the start on; a wait
    // that begins inside the window counts whole.
    double previous = 0;
    const nlohmann::json purchases = autoplay.value("purchases", nlohmann::json::array());
    // With purchases at 100, 3500 and 3900 and a window of 3600, the waits are 100, 3400 and 400;
    // the last counts because it began at 3500. Equal waits keep the earlier start.
    auto wait = [&](double until) {
        if (previous < targets.earlyWindow && until - previous > f.longestEarlyWait) {
            f.longestEarlyWait = until - previous;
            f.longestEarlyWaitAt = previous;
        }
        previous = until;
    };
    for (const auto& p : purchases)
        wait(p.value("time", 0.0));
    // The stretch up to the end of the run is a wait too; max keeps it from being negative.
    if (previous < targets.earlyWindow)
        wait(std::max(f.simSeconds, previous));  // nothing more was bought
    if (f.longestEarlyWait > targets.longestEarlyWait)
        f.problems.push_back(fmt::format("a wait of {} between purchases at {}",
                                         FormatSeconds(f.longestEarlyWait),
                                         FormatSeconds(f.longestEarlyWaitAt)));

    // 3. What the waves brought against what the island asks, by resource.
    const nlohmann::json spent = autoplay.value("spent", nlohmann::json::object());
    const nlohmann::json cost = autoplay.value("islandCost", nlohmann::json::object());
    const struct {
        const char* name;
        long long start;
    } resources[] = {{"wood", StartWood}, {"stone", StartStone}, {"sand", StartSand}};
    // Both sums must be complete before a share can be taken, hence two loops.
    long long incomeSum = 0, costSum = 0;
    for (const auto& r : resources) {
        Share s;
        s.resource = r.name;
        // With 40 left, 170 spent and 10 at the start, 200 were gathered.
        s.income = Int(economy, r.name) + Int(spent, r.name) - r.start;
        s.cost = Int(cost, r.name);
        incomeSum += s.income;
        costSum += s.cost;
        f.shares.push_back(s);
    }
    for (Share& s : f.shares) {
        s.incomeShare = incomeSum > 0 ? static_cast<double>(s.income) / incomeSum : 0.0;
        s.costShare = costSum > 0 ? static_cast<double>(s.cost) / costSum : 0.0;
        // Off() is 0 when the cost share is 0, so that case needs its own test. Shares of 0.5 and
        // 0.4 give +25 %, past a tolerance of 0.15.
        if (std::fabs(s.Off()) > targets.shareTolerance || s.costShare == 0)
            f.problems.push_back(fmt::format(
                "{} is {:.1f} % of the income and {:.1f} % of the island's costs ({:+.0f} %)",
                s.resource, 100 * s.incomeShare, 100 * s.costShare, 100 * s.Off()));
    }

    for (const auto& st : autoplay.value("stages", nlohmann::json::array())) {
        // A stage without a numeric doneAt still gets an entry, with no time.
        const auto done = st.find("doneAt");
        f.stageDone.emplace_back(static_cast<int>(Int(st, "stage")),
                                 done != st.end() && done->is_number()
                                     ? std::optional<double>(done->get<double>())
                                     : std::nullopt);
    }
    return f;
}

}  // namespace balance
