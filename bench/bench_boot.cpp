// Boot time of the real executable: how long after it is started `island sim`
// runs its first frame and `island play` draws its first frame, counted from
// just before the process is spawned, so the dynamic loader, the static
// constructors and the whole boot are in the figure.
//
//   bench_boot [--runs N] [--island PATH] [--versus PATH] [--only sim|play]
//              [--frame K]
//
// --frame K times play to its K-th drawn frame as well (the first frame is
// the loading screen; what its frame leaves undone falls on the next ones).
//
// With --versus, a second build's executable is timed in turns with the
// first (one run of each, then the next), so a change in the machine's load
// falls on both alike: the way to set a change beside the build before it.
//
// Play needs a display: run it under `xvfb-run -a -s "-screen 0 1920x2160x24"`.
// Without one only the sim is timed. Prints the load average beside the
// figures (they move with the machine's load).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/BootClock.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Options {
    int runs = 60;
    std::string island = ISLAND_BINARY;
    std::string versus;  // a second executable, timed in turns with the first
    std::string only;    // "sim", "play" or empty for both
    int frame = 1;       // play is also timed to this drawn frame when above 1
};

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Reads the child's report line from the pipe, waiting at most `timeoutMs`.
std::optional<std::string> ReadLine(int fd, int timeoutMs) {
    std::string line;
    const std::int64_t deadline = engine::BootClock::MonotonicNs() + timeoutMs * 1'000'000LL;
    while (line.find('\n') == std::string::npos) {
        const auto left = (deadline - engine::BootClock::MonotonicNs()) / 1'000'000;
        if (left <= 0)
            return std::nullopt;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0)
            return std::nullopt;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;  // the child closed it without a report
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line;
}

std::optional<std::int64_t> FrameNs(const std::string& line) {
    for (const char* key : {"\"firstFrameNs\":", "\"frameNs\":"}) {
        if (const auto at = line.find(key); at != std::string::npos)
            return std::strtoll(line.c_str() + at + std::strlen(key), nullptr, 10);
    }
    return std::nullopt;
}

// One run: milliseconds from spawning to the first frame, or nothing (with
// the reason on stderr) when the game reported none.
std::optional<double> TimeOnce(const std::vector<std::string>& args, bool stopAfterFrame,
                               int frame) {
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    char tmpl[] = "/tmp/island-boot-XXXXXX";
    const char* data = mkdtemp(tmpl);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ISLAND_BOOT_REPORT=", 19) != 0 &&
            std::strncmp(*e, "ISLAND_BOOT_FRAME=", 18) != 0)
            env.emplace_back(*e);
    }
    env.push_back("ISLAND_BOOT_REPORT=/dev/fd/" + std::to_string(fds[1]));
    if (frame > 1)
        env.push_back("ISLAND_BOOT_FRAME=" + std::to_string(frame));
    if (!std::getenv("SDL_AUDIODRIVER"))
        env.emplace_back("SDL_AUDIODRIVER=dummy");
    std::vector<std::string> argv = args;
    if (data) {
        argv.emplace_back("--data-dir");
        argv.emplace_back(data);
    }
    std::vector<char*> cargv, cenv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const std::int64_t start = engine::BootClock::MonotonicNs();
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::optional<double> ms;
    if (spawned != 0) {
        std::fprintf(stderr, "bench_boot: cannot start %s: %s\n", cargv[0], std::strerror(spawned));
    } else {
        const auto line = ReadLine(fds[0], 20000);
        const auto at = line ? FrameNs(*line) : std::nullopt;
        if (at)
            ms = static_cast<double>(*at - start) / 1e6;
        else
            std::fprintf(stderr, "bench_boot: %s reported no first frame\n", args[1].c_str());
        if (stopAfterFrame || !at)
            kill(pid, SIGTERM);  // SDL turns it into a quit: the game saves and exits
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    if (data) {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    return ms;
}

void Report(const char* what, std::vector<double> ms, int runs) {
    if (ms.empty()) {
        std::printf("%-40s no run reported a first frame\n", what);
        return;
    }
    std::sort(ms.begin(), ms.end());
    // Nearest rank: the smallest figure at least p of the runs reach.
    auto rank = [&](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(ms.size())));
        return ms[std::clamp<std::size_t>(k, 1, ms.size()) - 1];
    };
    std::printf("%-40s runs %3zu/%-3d median %7.2f ms  p99 %7.2f ms  min %7.2f  max %7.2f\n", what,
                ms.size(), runs, rank(0.5), rank(0.99), ms.front(), ms.back());
}

// Times `args` (the command after the executable) for each executable, in
// turns; one report line each.
void Time(const std::string& what, const std::vector<std::string>& executables,
          const std::vector<std::string>& args, bool stopAfterFrame, int runs, int frame = 1) {
    auto command = [&](const std::string& executable) {
        std::vector<std::string> c{executable};
        c.insert(c.end(), args.begin(), args.end());
        return c;
    };
    for (const std::string& e : executables)
        TimeOnce(command(e), stopAfterFrame,
                 frame);  // warm-up: files and libraries into the page cache
    std::vector<std::vector<double>> ms(executables.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t e = 0; e < executables.size(); ++e) {
            if (auto t = TimeOnce(command(executables[e]), stopAfterFrame, frame))
                ms[e].push_back(*t);
        }
    }
    for (std::size_t e = 0; e < executables.size(); ++e) {
        const std::string label =
            executables.size() > 1 ? what + (e == 0 ? " (island)" : " (versus)") : what;
        Report(label.c_str(), std::move(ms[e]), runs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            o.runs = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--island" && i + 1 < argc) {
            o.island = argv[++i];
        } else if (a == "--versus" && i + 1 < argc) {
            o.versus = argv[++i];
        } else if (a == "--frame" && i + 1 < argc) {
            o.frame = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--only" && i + 1 < argc) {
            o.only = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: bench_boot [--runs N] [--island PATH] [--versus PATH] "
                         "[--only sim|play] [--frame K]\n");
            return 2;
        }
    }
    std::vector<std::string> executables{o.island};
    std::printf("island: %s\n", o.island.c_str());
    if (!o.versus.empty()) {
        executables.push_back(o.versus);
        std::printf("versus: %s (in turns)\n", o.versus.c_str());
    }
    std::printf("load average before: %s\n", LoadAverage().c_str());
    if (o.only.empty() || o.only == "sim")
        Time("sim --seconds 1, first frame", executables, {"sim", "--seconds", "1"}, false, o.runs);
    if (o.only.empty() || o.only == "play") {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            Time("play, first frame drawn", executables, {"play", "--size", "540x960"}, true,
                 o.runs);
            if (o.frame > 1)
                Time("play, frame " + std::to_string(o.frame) + " drawn", executables,
                     {"play", "--size", "540x960"}, true, o.runs, o.frame);
        } else
            std::printf("play: no display (run under xvfb-run)\n");
    }
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return 0;
}
