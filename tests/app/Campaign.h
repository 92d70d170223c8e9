#pragma once

// Runs many copies of the `island` executable side by side, each bounded in
// time, and sorts how each ended: for the seeded damage campaigns.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace campaign {

// The last flush number a save probe reported on stderr ("probe flushed N"),
// 0 when it reported none.
inline int LastFlushed(const std::string& err) {
    int last = 0;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        int n = 0;
        if (std::sscanf(line.c_str(), "probe flushed %d", &n) == 1)
            last = n;
    }
    return last;
}

struct Run {
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> env;  // set in the child only
    std::filesystem::path outFile;
    std::filesystem::path errFile;
};

struct Outcome {
    bool crashed = false;  // ended by a signal
    bool hung = false;     // killed at the time limit
    int exitCode = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

inline std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// In a forked child: becomes `program` with `args`, its output already set
// up by the caller; a program that cannot be started exits 127.
[[noreturn]] inline void Exec(const std::string& program, const std::vector<std::string>& args) {
    std::string bin = program;
    std::vector<std::string> copy = args;
    std::vector<char*> argv{bin.data()};
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
}

inline pid_t Start(const Run& run) {
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : run.env)
            setenv(k.c_str(), v.c_str(), 1);
        int out = open(run.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(run.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        Exec(ISLAND_BINARY, run.args);
    }
    return pid;
}

// Runs every case with at most `parallel` at a time: `prepare(i)` makes the
// run for case i, `judge(i, outcome)` looks at how it ended.
inline void RunAll(int cases, int parallel, std::chrono::seconds limit,
                   const std::function<Run(int)>& prepare,
                   const std::function<void(int, const Outcome&)>& judge) {
    struct Live {
        int index;
        pid_t pid;
        Run run;
        std::chrono::steady_clock::time_point started;
    };
    std::vector<Live> live;
    int next = 0;
    while (next < cases || !live.empty()) {
        while (next < cases && static_cast<int>(live.size()) < parallel) {
            Run run = prepare(next);
            live.push_back({next, Start(run), run, std::chrono::steady_clock::now()});
            ++next;
        }
        for (std::size_t i = 0; i < live.size();) {
            int status = 0;
            pid_t done = waitpid(live[i].pid, &status, WNOHANG);
            Outcome o;
            if (done == 0) {
                if (std::chrono::steady_clock::now() - live[i].started < limit) {
                    ++i;
                    continue;
                }
                kill(live[i].pid, SIGKILL);
                waitpid(live[i].pid, &status, 0);
                o.hung = true;
            } else if (WIFSIGNALED(status)) {
                o.crashed = true;
                o.signal = WTERMSIG(status);
            } else {
                o.exitCode = WEXITSTATUS(status);
            }
            o.out = Slurp(live[i].run.outFile);
            o.err = Slurp(live[i].run.errFile);
            judge(live[i].index, o);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// How many cases a campaign runs: `full` in a plain build, a fifth of it
// under the sanitizers (each run is several times slower there), or what
// ISLAND_CAMPAIGN_CASES says.
inline int Cases(int full) {
    if (const char* v = std::getenv("ISLAND_CAMPAIGN_CASES"); v && *v)
        return std::max(1, std::atoi(v));
#if defined(__SANITIZE_ADDRESS__)
    return std::max(1, full / 5);
#else
    return full;
#endif
}

}  // namespace campaign
