// Runs a windowed app several times and prints how long each took from exec to its first SDL_RenderPresent, then
// the minimum, median and maximum. One run before the counted ones warms the file cache and is not counted; it runs a
// second past its first picture, so that it leaves what a start leaves for the next one (the first pictures' list). The
// clock (CLOCK_MONOTONIC) is read in the child just before execve, and the preloaded shim reads it again when the first
// present returns, so the figure includes dynamic linking.
//
//   startup_probe [--runs N] [--trace] -- APP [ARG ...] [--vs OTHER_APP [ARG ...]]
//
// With --vs the two commands run in turn, A B A B ..., so that both see the same drift of a shared machine, and the
// ratio A/B of each pair is printed beside the two summaries.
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
    std::fprintf(stderr, "usage: startup_probe [--runs N] [--trace] -- APP [ARG ...] [--vs OTHER_APP [ARG ...]]\n");
    return 2;
}

// One start: the milliseconds to the first present, or a negative number when the app showed nothing.
double RunOnce(char** command, bool trace, bool linger = false) {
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
        setenv("STARTUP_PROBE_LINGER_MS", linger ? "1000" : "0", 1);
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

// Prints the minimum, median and maximum of values after what they are.
void PrintSummary(const std::string& what, std::vector<double> values, const char* unit) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    const int digits = unit[0] == '\0' ? 3 : 1;
    std::printf("%s, %zu runs: min %.*f%s, median %.*f%s, max %.*f%s\n", what.c_str(), n, digits, values.front(), unit,
                digits, median, unit, digits, values.back(), unit);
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
    // Splits the rest at --vs into one or two null-terminated commands.
    std::vector<std::vector<char*>> commands(1);
    for (; at < argc; ++at) {
        if (std::strcmp(argv[at], "--vs") == 0 && commands.size() == 1) {
            commands.emplace_back();
            continue;
        }
        commands.back().push_back(argv[at]);
    }
    for (std::vector<char*>& command : commands) {
        if (command.empty()) {
            return Usage();
        }
        command.push_back(nullptr);
    }
    if (!trace) {
        for (std::vector<char*>& command : commands) {
            if (RunOnce(command.data(), false, true) < 0.0) {
                return 1;
            }
        }
    }
    std::vector<std::vector<double>> times(commands.size());
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run) {
        for (size_t c = 0; c < commands.size(); ++c) {
            const double ms = RunOnce(commands[c].data(), trace);
            if (ms < 0.0) {
                return 1;
            }
            std::printf("run %d%s: %.1f ms\n", run + 1, commands.size() > 1 ? (c == 0 ? " A" : " B") : "", ms);
            std::fflush(stdout);
            times[c].push_back(ms);
        }
        if (commands.size() > 1) {
            ratios.push_back(times[0].back() / times[1].back());
        }
    }
    const char* labels[] = {"A: ", "B: "};
    for (size_t c = 0; c < commands.size(); ++c) {
        PrintSummary(std::string(commands.size() > 1 ? labels[c] : "") + "first frame after exec", times[c], " ms");
    }
    if (!ratios.empty()) {
        PrintSummary("A/B of each pair", ratios, "");
    }
    return 0;
}
