// Runs a windowed app several times and prints how long each took from exec to its first SDL_RenderPresent, then
// the minimum, median and maximum. One run before the counted ones warms the file cache and is not counted. The clock
// (CLOCK_MONOTONIC) is read in the child just before execve, and the preloaded shim reads it again when the first
// present returns, so the figure includes dynamic linking.
//
//   startup_probe [--runs N] [--trace] -- APP [ARG ...]
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

int Usage() {
    std::fprintf(stderr, "usage: startup_probe [--runs N] [--trace] -- APP [ARG ...]\n");
    return 2;
}

// One start: the milliseconds to the first present, or a negative number when the app showed nothing.
double RunOnce(char** command, bool trace) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("startup_probe: pipe");
        return -1.0;
    }
    const pid_t child = fork();
    if (child < 0) {
        std::perror("startup_probe: fork");
        return -1.0;
    }
    if (child == 0) {
        close(pipeFds[0]);
        setenv("STARTUP_PROBE_FD", std::to_string(pipeFds[1]).c_str(), 1);
        setenv("STARTUP_PROBE_TRACE", trace ? "1" : "0", 1);
        std::string preload = STARTUP_PROBE_SHIM;
        if (const char* existing = std::getenv("LD_PRELOAD"); existing != nullptr && existing[0] != '\0') {
            preload += std::string(":") + existing;
        }
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("STARTUP_PROBE_T0_NS", std::to_string(NowNs()).c_str(), 1);
        execvp(command[0], command);
        std::fprintf(stderr, "startup_probe: cannot run %s: %s\n", command[0], std::strerror(errno));
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[64];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) {
            output.append(buffer, static_cast<size_t>(got));
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (output.empty()) {
        std::fprintf(stderr, "startup_probe: the app ended without showing a frame (status %d)\n", status);
        return -1.0;
    }
    return std::strtod(output.c_str(), nullptr);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10;
    bool trace = false;
    int at = 1;
    for (; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--") {
            ++at;
            break;
        }
        if (argument == "--trace") {
            trace = true;
        } else if (argument == "--runs" && at + 1 < argc) {
            runs = std::atoi(argv[++at]);
        } else {
            return Usage();
        }
    }
    if (at >= argc || runs < 1 || runs > 1000) {
        return Usage();
    }
    if (!trace && RunOnce(argv + at, false) < 0.0) {
        return 1;
    }
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = RunOnce(argv + at, trace);
        if (ms < 0.0) {
            return 1;
        }
        std::printf("run %d: %.1f ms\n", run + 1, ms);
        std::fflush(stdout);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    const double median = n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
    std::printf("first frame after exec, %zu runs: min %.1f ms, median %.1f ms, max %.1f ms\n", n, times.front(),
                median, times.back());
    return 0;
}
