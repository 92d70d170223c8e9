// island_balance: plays the island with the autoplay for several seeds and
// checks its balance: when the last land tile is bought, the longest wait
// between purchases early on, and each resource's share of the income
// against its share of the island's costs.
//
//   island_balance [--seeds N] [--seconds S] [--jobs J] [--out DIR] [--island BIN]
//   island_balance --check REPORT.json...
//
// The first form runs `island sim --autoplay --json --timeline` for seeds 1
// to N (default 5, 21600 simulated seconds, 3 at a time), keeps each report
// and timeline in DIR (default build/balance), and checks them. The second
// checks reports made before. Exit status 0 when every run meets every
// target, 1 when one does not, 2 for bad arguments.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Balance.h"

namespace {

namespace fs = std::filesystem;

// The check list decides the form: while it is empty, main makes the reports itself in the out
// folder.
struct Options {
    int seeds = 5;
    double seconds = 21600;
    int jobs = 3;
    fs::path out = fs::path(ISLAND_SOURCE_DIR) / "build/balance";
    std::string island = ISLAND_BINARY;
    std::vector<fs::path> check;  // reports to check instead of running
};

// Returns the exit status for bad arguments, so main can return the call directly.
int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "island_balance: %s\n"
                 "usage: island_balance [--seeds N] [--seconds S] [--jobs J] [--out DIR] "
                 "[--island BIN]\n"
                 "       island_balance --check REPORT.json...\n",
                 why.c_str());
    return 2;
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // end == text catches an empty string and *end a tail, as in 5x. On overflow strtol gives the
    // largest or smallest long, which the range check refuses. A refused text leaves value as it
    // was.
    if (!end || *end || end == text || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Starts `island sim` for one seed, its report going to a file.
pid_t StartRun(const Options& o, int seed) {
    const std::string report = (o.out / fmt::format("seed-{}.json", seed)).string();
    const std::string timeline = (o.out / fmt::format("seed-{}.csv", seed)).string();
    const std::string log = (o.out / fmt::format("seed-{}.log", seed)).string();
    const pid_t pid = fork();
    // The child runs from here and leaves by _exit, so that output still buffered from the parent
    // is not flushed a second time.
    if (pid == 0) {
        // O_TRUNC empties the files first, so a program that cannot be started leaves an empty
        // report, not one from an earlier run.
        const int outFd = open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (outFd < 0 || errFd < 0)
            _exit(126);
        // Standard output becomes the report and standard error the log; both redirections survive
        // execv.
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<std::string> args = {o.island,     "sim",
                                         "--autoplay", "--json",
                                         "--seconds",  fmt::format("{}", o.seconds),
                                         "--seed",     std::to_string(seed),
                                         "--timeline", timeline};
        // execv wants writable pointers and a null at the end. They point into the strings of
        // args, so args must be complete before this loop.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(o.island.c_str(), argv.data());
        // Reached only when execv fails. The parent then sees exit 127, or 126 when a file could
        // not be opened.
        _exit(127);
    }
    return pid;
}

// Runs every seed, `jobs` at a time; false when one could not run.
bool RunAll(const Options& o) {
    // Child process id to seed, since runs can end in any order; the map's size is the number of
    // runs in progress.
    std::map<pid_t, int> running;
    bool ok = true;
    auto reapOne = [&] {
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid <= 0)
            return;
        const int seed = running[pid];
        running.erase(pid);
        // A run ended by a signal has no exit status and counts as -1, so it too makes RunAll
        // return false.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::fprintf(stderr, "island_balance: seed %d finished (exit %d)\n", seed, code);
        if (code != 0)
            ok = false;
    };
    for (int seed = 1; seed <= o.seeds; ++seed) {
        // With 5 seeds and 3 jobs, seeds 1 to 3 start at once and seed 4 waits for the first of
        // them to end.
        while (static_cast<int>(running.size()) >= o.jobs)
            reapOne();
        const pid_t pid = StartRun(o, seed);
        if (pid < 0) {
            std::fprintf(stderr, "island_balance: cannot start a run\n");
            return false;
        }
        running[pid] = seed;
    }
    // The last runs are still going here, and main reads their reports as soon as this function
    // returns.
    while (!running.empty())
        reapOne();
    return ok;
}

bool ReadReport(const fs::path& file, nlohmann::json& report) {
    std::ifstream in(file);
    if (!in)
        return false;
    // The false turns off exceptions: text that is not JSON, an empty file included, gives a
    // discarded value instead.
    report = nlohmann::json::parse(in, nullptr, false);
    return !report.is_discarded();
}

// A report without the needed sections prints no share lines, an empty stage list and the reason
// as a MISS.
void PrintRun(const balance::RunFigures& f) {
    // The strings behind c_str() are temporaries that live until the whole printf call is done.
    std::printf(
        "seed %llu: land done %s, longest early wait %s (at %s), level %d, upgrades "
        "wave %d speed %d survivors %d, %.0fx real time\n",
        static_cast<unsigned long long>(f.seed),
        f.landDoneAt ? balance::FormatSeconds(*f.landDoneAt).c_str() : "never",
        balance::FormatSeconds(f.longestEarlyWait).c_str(),
        balance::FormatSeconds(f.longestEarlyWaitAt).c_str(), f.level, f.upgrades[0], f.upgrades[1],
        f.upgrades[2], f.wallSeconds > 0 ? f.simSeconds / f.wallSeconds : 0.0);
    for (const balance::Share& s : f.shares)
        std::printf("  %-5s income %12lld (%5.1f %%)  island %12lld (%5.1f %%)  %+5.1f %%\n",
                    s.resource.c_str(), s.income, 100 * s.incomeShare, s.cost, 100 * s.costShare,
                    100 * s.Off());
    std::string stages = "  stages done:";
    for (const auto& [stage, at] : f.stageDone)
        stages += fmt::format(" {}@{}", stage, at ? balance::FormatSeconds(*at) : "-");
    std::printf("%s\n", stages.c_str());
    for (const std::string& p : f.problems)
        std::printf("  MISS: %s\n", p.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A flag that needs a value but comes last matches no branch below and ends in the final
        // else.
        const bool hasValue = i + 1 < argc;
        if (a == "--check") {
            // Takes every argument left, so other options have to come before --check.
            for (++i; i < argc; ++i)
                o.check.emplace_back(argv[i]);
            if (o.check.empty())
                return Usage("--check needs at least one report");
        } else if (a == "--seeds" && hasValue) {
            if (!ParseInt(argv[++i], 1, 100, o.seeds))
                return Usage("--seeds must be 1 to 100");
        } else if (a == "--jobs" && hasValue) {
            if (!ParseInt(argv[++i], 1, 64, o.jobs))
                return Usage("--jobs must be 1 to 64");
        } else if (a == "--seconds" && hasValue) {
            // ParseInt fills an int while o.seconds is a double, so the value goes through a
            // local.
            int s = 0;
            if (!ParseInt(argv[++i], 1, 10 * 24 * 3600, s))
                return Usage("--seconds must be a whole number of seconds, 1 to 864000");
            o.seconds = s;
        } else if (a == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (a == "--island" && hasValue) {
            o.island = argv[++i];
        } else {
            return Usage("unknown or incomplete argument " + a);
        }
    }

    std::vector<fs::path> reports = o.check;
    if (reports.empty()) {
        std::error_code ec;
        fs::create_directories(o.out, ec);
        if (ec)
            return Usage("--out: cannot make " + o.out.string() + ": " + ec.message());
        // A failed run does not stop the checking: its report is read below all the same, and
        // counts as a miss if it does not parse.
        if (!RunAll(o))
            std::fprintf(stderr, "island_balance: a run failed; see the logs in %s\n",
                         o.out.string().c_str());
        // These names must match the ones StartRun writes. Going by seed keeps the printed order
        // steady, whichever run ended first.
        for (int seed = 1; seed <= o.seeds; ++seed)
            reports.push_back(o.out / fmt::format("seed-{}.json", seed));
    }

    const balance::Targets targets;
    int missed = 0;
    for (const fs::path& file : reports) {
        nlohmann::json report;
        if (!ReadReport(file, report)) {
            std::printf("%s: not a readable report\n", file.string().c_str());
            ++missed;
            continue;
        }
        const balance::RunFigures f = balance::Measure(report, targets);
        PrintRun(f);
        // Counts runs, not problems: a run with three misses adds 1.
        missed += f.problems.empty() ? 0 : 1;
    }
    std::printf("%s: %d of %zu runs miss a target\n", missed ? "UNBALANCED" : "balanced", missed,
                reports.size());
    return missed ? 1 : 0;
}
