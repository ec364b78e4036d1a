// Start-up benchmark: runs Orlix's start-up probe and the two reference windows in turn,
// each as a whole process that ends right after the frame it measures, and reports the
// median wall time and peak memory of each, and Orlix's ratios to the references.
//
//   startup_compare <folder with the programs> [rounds]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One run of a program: wall time from just before fork until the child is reaped, its peak
// resident memory in MiB, and all it wrote to standard output.
struct Sample {
    double wallMs;
    double peakMiB;
    std::string output;
};

// Starts the command as a child with its standard output on a pipe, reads the pipe to its end,
// then reaps the child with wait4 so its resource usage comes back with the status. command[0]
// goes to execv as a path, with no PATH search. Returns true only for a normal exit with code 0; a
// failed exec shows as exit code 127.
bool run(const std::vector<std::string>& command, Sample& sample)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    // The clock starts before fork, so process creation, loading and exit all count in the wall
    // time.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // In the child, the pipe's write end becomes standard output and both original descriptors
        // are closed, so the reader sees end of file once the child exits.
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const auto& part : command)
            argv.push_back(const_cast<char*>(part.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv failed; _exit avoids running the parent's exit handlers and
        // flushing stdio buffers copied by fork.
        _exit(127);
    }
    // The parent must close its own write end, or read never returns 0 and the loop below waits
    // forever.
    close(pipeFds[1]);
    std::string output;
    char buffer[512];
    ssize_t got;
    // Draining the pipe before waiting keeps a child with much output from blocking on a full
    // pipe.
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    sample.wallMs = std::chrono::duration<double, std::milli>(end - start).count();
    // ru_maxrss is taken as kilobytes: 51200 becomes 50.0 MiB.
    sample.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    sample.output = output;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Takes a copy, so sorting leaves the caller's series in run order. {5,1,3} gives 3; {4,1,3,2}
// sorts to {1,2,3,4} and gives (2+3)/2 = 2.5; an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

struct Series {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> wall, peak, reported;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <folder with the programs> [rounds]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // Defaults to 15 rounds; the count is read with atoi.
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 15;
    // Set only if the caller chose no platform, and before any child starts, so every child
    // inherits the same value.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    // The order is fixed: the ratios below read the entries by index 0 to 3.
    std::vector<Series> series {
        {"minimal window (3 labels + combo)", {folder + "/bench_minimal_window"}, {}, {}, {}},
        {"150 widgets, one app style sheet", {folder + "/bench_widgets150_window"}, {}, {}, {}},
        {"orlix_host: splash first frame", {folder + "/orlix_startup_probe", "splash"}, {}, {}, {}},
        {"orlix_host: calculator built + drawn", {folder + "/orlix_startup_probe", "calculator"}, {}, {}, {}},
    };
    // Interleaved rounds, so that drift of the machine affects every program alike.
    for (int round = 0; round < rounds; ++round) {
        for (auto& entry : series) {
            Sample sample;
            // Any failing run stops the whole benchmark with exit code 1 and no table.
            if (!run(entry.command, sample)) {
                std::fprintf(stderr, "%s failed\n", entry.command[0].c_str());
                return 1;
            }
            entry.wall.push_back(sample.wallMs);
            entry.peak.push_back(sample.peakMiB);
        }
    }
    // The switch from splash to calculator is measured inside the probe; fewer rounds,
    // as each waits for the whole splash time.
    std::vector<double> switchMs;
    // At least three rounds: 15 rounds give 5, 6 give 3.
    for (int round = 0; round < std::max(3, rounds / 3); ++round) {
        Sample sample;
        if (!run({folder + "/orlix_startup_probe", "switch"}, sample)) {
            std::fprintf(stderr, "switch probe failed\n");
            return 1;
        }
        // The probe prints the milliseconds as one number on a line; atof reads the leading number
        // and gives 0 if there is none.
        switchMs.push_back(std::atof(sample.output.c_str()));
    }

    std::printf("platform: %s, rounds: %d\n\n", std::getenv("QT_QPA_PLATFORM"), rounds);
    std::printf("%-40s %12s %12s\n", "program", "wall ms", "peak MiB");
    for (const auto& entry : series)
        std::printf("%-40s %12.1f %12.1f\n", entry.name.c_str(), median(entry.wall), median(entry.peak));
    const double minimal = median(series[0].wall), widgets = median(series[1].wall);
    const double widgetsPeak = median(series[1].peak);
    // Each ratio is one median over another: a splash median of 115 ms over a minimal window of
    // 100 ms prints 1.15x.
    std::printf("\nsplash first frame / minimal window:      %.2fx (aim 1.15x)\n", median(series[2].wall) / minimal);
    std::printf("calculator / 150-widget window, time:     %.2fx (aim 1.1x)\n", median(series[3].wall) / widgets);
    std::printf("calculator / 150-widget window, memory:   %.2fx (aim 1.15x)\n", median(series[3].peak) / widgetsPeak);
    std::printf("switch splash -> calculator drawn:        %.1f ms median (aim two frames, 33 ms)\n", median(switchMs));
    return 0;
}
