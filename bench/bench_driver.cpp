// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the probes, reads what they measured and prints the window figures, each against its
// baseline: the main window's controls as stock widgets for start-up and memory, the least Qt
// Widgets window beside them and for idle wake-ups and the CPU of a run, the ball's own box for
// drawing, the wall time for CPU, the nominal intervals for the timers.
//
// usage: bench_driver FORM1_PROBE CONTROLS_PROBE BASELINE_PROBE PLATFORM RUNS IDLE_SECONDS
//                     STOPWATCH_SECONDS [PINNED_RUNS CORE]
//   With PINNED_RUNS the start-ups are taken again that many times on the one core CORE.

#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "bench/monotonic_clock.h"

extern char** environ;

namespace {

using Measures = std::map<std::string, double>;

// A probe started with its output on a pipe; the clock is read right before it is spawned.
class Probe {
  public:
    Probe(const std::string& program, std::vector<std::string> arguments) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
        arguments.insert(arguments.begin(), program);
        const std::int64_t now = bench::monotonicNanoseconds();
        arguments.push_back("--spawned-at=" + std::to_string(now));
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            std::perror(program.c_str());
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        output_ = pipeEnds[0];
    }

    // Waits for the probe to end and returns its key=value lines.
    Measures finish() {
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(output_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(output_);
        int status = 0;
        waitpid(pid_, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a probe failed; its output:\n%s\n", text.c_str());
            std::exit(1);
        }
        Measures measures;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos) {
                const std::string value = line.substr(equals + 1);
                measures[line.substr(0, equals)] = std::strtod(value.c_str(), nullptr);
                if (line.find("receivers") != std::string::npos) {
                    texts_[line.substr(0, equals)] = value;
                }
            }
            start = end + 1;
        }
        return measures;
    }
    const std::string& text(const std::string& key) { return texts_[key]; }

  private:
    pid_t pid_ = 0;
    int output_ = -1;
    std::map<std::string, std::string> texts_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bench::Figure within(std::string name, double ratio, std::string against, double tolerance,
                     std::string detail) {
    return {std::move(name),
            ratio,
            std::move(against),
            bench::format("1 +- %.4f", tolerance),
            std::fabs(ratio - 1) <= tolerance,
            std::move(detail)};
}

// What each start of one probe measured.
struct Startup {
    std::vector<Measures> runs;

    double median(const std::string& key, double unit = 1) const {
        std::vector<double> values;
        for (const Measures& run : runs) {
            values.push_back(run.at(key) / unit);
        }
        return ::median(values);
    }
};

void runStartup(const std::string& program, std::vector<std::string> arguments, Startup& into) {
    arguments.push_back("startup");
    Probe probe(program, std::move(arguments));
    into.runs.push_back(probe.finish());
}

// `runs` starts of each of the three probes, taking turns, after one start of each so that all
// find their libraries in the page cache.
void runStartups(const std::string& form1, const std::string& controlsProbe,
                 const std::vector<std::string>& controls, const std::string& baseline, int runs,
                 Startup& form1Startup, Startup& controlsStartup, Startup& baselineStartup) {
    Startup warmUp;
    runStartup(form1, {}, warmUp);
    runStartup(controlsProbe, controls, warmUp);
    runStartup(baseline, {}, warmUp);
    for (int i = 0; i < runs; ++i) {
        runStartup(form1, {}, form1Startup);
        runStartup(controlsProbe, controls, controlsStartup);
        runStartup(baseline, {}, baselineStartup);
    }
}

void printStartup(const std::string& name, const Startup& form1, const Startup& controls,
                  const Startup& baseline) {
    const double ours = form1.median("first_frame_us", 1000);
    const double stock = controls.median("first_frame_us", 1000);
    const double theirs = baseline.median("first_frame_us", 1000);
    bench::printFigure(bench::atMost(
        name, ours / stock, "stock controls", 1.10,
        bench::format("first frame %.1f ms against %.1f ms for its controls as stock widgets "
                      "after the process was started (%.1f against %.1f ms after main), median "
                      "of %zu; the one-label window %.1f ms, %.2f x",
                      ours, stock, form1.median("first_frame_from_main_us", 1000),
                      controls.median("first_frame_from_main_us", 1000), form1.runs.size(), theirs,
                      ours / theirs)));
}

// Peak resident memory against the stock-controls window, and the one-label window's beside it.
void printMemory(const std::string& name, double ours, double stock, double label,
                 const std::string& count) {
    bench::printFigure(bench::atMost(
        name, ours / stock, "stock controls", 1.05,
        bench::format("peak resident %.1f MiB against %.1f MiB for its controls as stock "
                      "widgets%s; the one-label window %.1f MiB, %.2f x",
                      ours / 1024, stock / 1024, count.c_str(), label / 1024, ours / label)));
}

// What the main window holds resident over its stock controls, by kind, in kB.
void printMemoryByKind(const std::string& name, const std::string& prefix,
                       const std::function<double(const std::string&)>& ours,
                       const std::function<double(const std::string&)>& stock) {
    std::string detail;
    const std::pair<const char*, const char*> kinds[] = {{"program", "the program's code"},
                                                         {"qt", "Qt's libraries"},
                                                         {"libraries", "other libraries"},
                                                         {"fonts", "font files"},
                                                         {"translations", "translations"},
                                                         {"anonymous", "heap and anonymous"},
                                                         {"other", "other"}};
    for (const auto& [key, label] : kinds) {
        const std::string field = prefix + "_rss_" + key + "_kb";
        detail += bench::format("%s%s %+.0f", detail.empty() ? "" : ", ", label,
                                ours(field) - stock(field));
    }
    const std::string heap = prefix + "_heap_in_use_kb";
    const std::string threads = prefix + "_threads";
    detail += bench::format(" (heap in use %+.0f); threads %.0f against %.0f",
                            ours(heap) - stock(heap), ours(threads), stock(threads));
    std::printf("%-34s kB resident over the stock controls: %s\n", name.c_str(), detail.c_str());
    std::fflush(stdout);
}

void printIdle(const std::string& platform, const char* state, const Measures& form1,
               const Measures& baseline, const std::string& receivers, int seconds) {
    const std::string prefix = state;
    const double wakeups = form1.at(prefix + "_main_thread_switches");
    const double baselineWakeups = baseline.at(prefix + "_main_thread_switches");
    const double ownTimers = form1.at(prefix + "_program_timer_events");
    bench::printFigure(
        {"idle " + prefix + " wake-ups (" + platform + ")",
         wakeups / std::max(1.0, baselineWakeups), "baseline", "0 own timer events", ownTimers == 0,
         bench::format("%.0f against %.0f main-thread wake-ups in %d s, %.0f own timer "
                       "events, %.0f paints; timer events by receiver: %s",
                       wakeups, baselineWakeups, seconds, ownTimers, form1.at(prefix + "_paints"),
                       receivers.empty() ? "none" : receivers.c_str())});
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 8 && argc != 10) {
        std::fprintf(stderr,
                     "usage: %s FORM1_PROBE CONTROLS_PROBE BASELINE_PROBE PLATFORM RUNS "
                     "IDLE_SECONDS STOPWATCH_SECONDS [PINNED_RUNS CORE]\n",
                     argv[0]);
        return 2;
    }
    const std::string form1 = argv[1];
    const std::string controlsProbe = argv[2];
    const std::string baseline = argv[3];
    const std::string platform = argv[4];
    const int runs = std::atoi(argv[5]);
    const std::string idleSeconds = argv[6];
    const std::string stopwatchSeconds = argv[7];
    const int pinnedRuns = argc == 10 ? std::atoi(argv[8]) : 0;
    const int pinnedCore = argc == 10 ? std::atoi(argv[9]) : 0;

    // The main window's stock widgets, as the main window itself tells them on this platform.
    char controlsPath[] = "/tmp/stokes-stock-controls-XXXXXX";
    const int controlsFile = mkstemp(controlsPath);
    if (controlsFile < 0) {
        std::perror("mkstemp");
        return 1;
    }
    close(controlsFile);
    Probe(form1, {"describe", controlsPath}).finish();
    const std::vector<std::string> controls{controlsPath};

    Startup form1Startup, controlsStartup, baselineStartup;
    runStartups(form1, controlsProbe, controls, baseline, runs, form1Startup, controlsStartup,
                baselineStartup);
    printStartup("start-up (" + platform + ")", form1Startup, controlsStartup, baselineStartup);
    if (pinnedRuns > 0) {
        // The same on one core of its own, so that the other load on the machine moves the
        // figure less: no thread of a probe waits for a core to become free.
        cpu_set_t all;
        sched_getaffinity(0, sizeof all, &all);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(pinnedCore, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) {
            std::perror("sched_setaffinity");
            return 1;
        }
        Startup form1Pinned, controlsPinned, baselinePinned;
        runStartups(form1, controlsProbe, controls, baseline, pinnedRuns, form1Pinned,
                    controlsPinned, baselinePinned);
        sched_setaffinity(0, sizeof all, &all);
        printStartup(bench::format("start-up, core %d (%s)", pinnedCore, platform.c_str()),
                     form1Pinned, controlsPinned, baselinePinned);
    }
    printMemory("memory after start-up (" + platform + ")", form1Startup.median("startup_hwm_kb"),
                controlsStartup.median("startup_hwm_kb"), baselineStartup.median("startup_hwm_kb"),
                bench::format(", median of %d", runs));
    printMemoryByKind(
        "by kind, start-up (" + platform + ")", "startup",
        [&](const std::string& key) { return form1Startup.median(key); },
        [&](const std::string& key) { return controlsStartup.median(key); });

    // The main window's session runs alone, so that on a desktop its window is the active one
    // (an active window shows the blinking text cursor); the one-label window's session, whose
    // CPU time the main window's is compared with, runs alone after it. The stock controls'
    // session and the long stopwatch run then go on side by side: each probe measures itself,
    // none keeps a core busy.
    Probe session(form1, {"session", idleSeconds});
    const Measures run = session.finish();
    Probe baselineSession(baseline, {"session", idleSeconds});
    const Measures baselineRun = baselineSession.finish();
    Probe controlsSession(controlsProbe, {controlsPath, "session", idleSeconds});
    Probe stopwatch(form1, {"stopwatch", stopwatchSeconds});
    const Measures controlsRun = controlsSession.finish();
    const Measures longRun = stopwatch.finish();
    unlink(controlsPath);

    printMemory("memory after a run (" + platform + ")", run.at("run_hwm_kb"),
                controlsRun.at("run_hwm_kb"), baselineRun.at("run_hwm_kb"), "");
    printMemoryByKind(
        "by kind, after a run (" + platform + ")", "run",
        [&](const std::string& key) { return run.at(key); },
        [&](const std::string& key) { return controlsRun.at(key); });

    constexpr double kBallBox = 17 * 9;  // 255 × 135 twips
    const double ballTicks = run.at("ball_ticks");
    const double perTick = run.at("run_painted_px") / ballTicks;
    bench::printFigure(bench::atMost(
        "painted per ball tick (" + platform + ")", perTick / kBallBox, "ball's box", 2.5,
        bench::format("%.0f px per tick over %.0f ticks and %.0f frames, Start's frame %.0f px "
                      "included; %.0f px per tick summed over widgets",
                      perTick, ballTicks, run.at("run_frames"), run.at("start_frame_px"),
                      run.at("run_widget_painted_px") / ballTicks)));
    const double cpu = run.at("run_cpu_us") / run.at("run_wall_us");
    const double labelCpu = baselineRun.at("run_cpu_us") / baselineRun.at("run_wall_us");
    const std::string cpuDetail = bench::format(
        "%.1f ms of CPU in %.2f s (%.1f ms of it in the kernel), %.2f %% of one core; the "
        "one-label window, changing its text as often, %.2f %%",
        run.at("run_cpu_us") / 1000, run.at("run_wall_us") / 1e6,
        run.at("run_system_cpu_us") / 1000, cpu * 100, 100 * labelCpu);
    // Offscreen the share of a core has a goal of its own; on X, where the X server's round
    // trips take their part, only the one against the one-label window.
    if (platform == "offscreen") {
        bench::printFigure({"CPU of a run (" + platform + ")", cpu, "wall time", "< 0.005",
                            cpu < 0.005, cpuDetail});
    } else {
        std::printf("%-34s %8.3f x %-22s %s\n", ("CPU of a run (" + platform + ")").c_str(), cpu,
                    "wall time", cpuDetail.c_str());
    }
    bench::printFigure(bench::atMost(
        "CPU of a run, one label (" + platform + ")", cpu / labelCpu, "one-label window", 0.9,
        bench::format("%.2f %% against %.2f %% of one core", cpu * 100, labelCpu * 100)));

    constexpr double kBallInterval = 62e6;  // ns
    bench::printFigure(within(
        "ball tick (" + platform + ")", run.at("ball_mean_ns") / kBallInterval, "62 ms", 0.002,
        bench::format("mean %.3f ms, largest %.3f ms over %.0f ticks; over the long run mean "
                      "%.3f ms, largest %.3f ms over %.0f ticks",
                      run.at("ball_mean_ns") / 1e6, run.at("ball_max_us") / 1e3, ballTicks,
                      longRun.at("ball_mean_ns") / 1e6, longRun.at("ball_max_us") / 1e3,
                      longRun.at("ball_ticks"))));
    bench::printFigure(
        within("stopwatch tick (" + platform + ")", longRun.at("stopwatch_mean_ns") / 1e9,
               "1000 ms", 0.002,
               bench::format("mean %.3f ms, largest %.3f ms over %.0f ticks",
                             longRun.at("stopwatch_mean_ns") / 1e6,
                             longRun.at("stopwatch_max_us") / 1e3, longRun.at("stopwatch_ticks"))));
    constexpr double kNominalLanding = 146 * 62e3;  // µs
    const double landing = run.at("start_to_landing_us");
    bench::printFigure(
        within("Start to landing (" + platform + ")", landing / kNominalLanding, "146 x 62 ms",
               62e3 / kNominalLanding,
               bench::format("%.1f ms against %.1f ms, %+.1f ms, %.0f ball ticks", landing / 1e3,
                             kNominalLanding / 1e3, (landing - kNominalLanding) / 1e3, ballTicks)));
    const double drift = longRun.at("stopwatch_drift_us") / 1e6;
    bench::printFigure(
        {"stopwatch drift (" + platform + ")", std::fabs(drift), "1 s", "< 1", std::fabs(drift) < 1,
         bench::format("%+.1f ms after %.0f s", drift * 1e3, longRun.at("stopwatch_ticks"))});

    printIdle(platform, "ready", run, baselineRun, session.text("ready_timer_receivers"),
              std::atoi(idleSeconds.c_str()));
    printIdle(platform, "landed", run, baselineRun, session.text("landed_timer_receivers"),
              std::atoi(idleSeconds.c_str()));
    return 0;
}
