// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the probes, reads what they measured and prints the window figures, each against its
// baseline: the main window's controls as stock widgets for start-up, the least Qt Widgets window
// for memory and idle wake-ups, the ball's own box for drawing, the wall time for CPU, the
// nominal intervals for the timers.
//
// usage: bench_driver FORM1_PROBE CONTROLS_PROBE BASELINE_PROBE PLATFORM RUNS IDLE_SECONDS
//                     STOPWATCH_SECONDS

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

struct Startup {
    std::vector<double> firstFrame, fromMain, peakMemory;
};

void runStartup(const std::string& program, std::vector<std::string> arguments, Startup& into) {
    arguments.push_back("startup");
    Probe probe(program, std::move(arguments));
    const Measures m = probe.finish();
    into.firstFrame.push_back(m.at("first_frame_us") / 1000);
    into.fromMain.push_back(m.at("first_frame_from_main_us") / 1000);
    into.peakMemory.push_back(m.at("startup_hwm_kb") / 1024);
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
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: %s FORM1_PROBE CONTROLS_PROBE BASELINE_PROBE PLATFORM RUNS "
                     "IDLE_SECONDS STOPWATCH_SECONDS\n",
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

    // One start of each first, so that all find their libraries in the page cache; then they
    // take turns.
    Startup form1Startup, controlsStartup, baselineStartup, warmUp;
    runStartup(form1, {}, warmUp);
    runStartup(controlsProbe, controls, warmUp);
    runStartup(baseline, {}, warmUp);
    for (int i = 0; i < runs; ++i) {
        runStartup(form1, {}, form1Startup);
        runStartup(controlsProbe, controls, controlsStartup);
        runStartup(baseline, {}, baselineStartup);
    }
    unlink(controlsPath);
    const double ours = median(form1Startup.firstFrame);
    const double stock = median(controlsStartup.firstFrame);
    const double theirs = median(baselineStartup.firstFrame);
    bench::printFigure(bench::atMost(
        "start-up (" + platform + ")", ours / stock, "stock controls", 1.10,
        bench::format("first frame %.1f ms against %.1f ms for its controls as stock widgets "
                      "after the process was started (%.1f against %.1f ms after main), median "
                      "of %d; the one-label window %.1f ms, %.2f x",
                      ours, stock, median(form1Startup.fromMain), median(controlsStartup.fromMain),
                      runs, theirs, ours / theirs)));
    const double memory = median(form1Startup.peakMemory);
    const double baselineMemory = median(baselineStartup.peakMemory);
    bench::printFigure(bench::atMost(
        "memory after start-up (" + platform + ")", memory / baselineMemory, "baseline", 1.10,
        bench::format("peak resident %.1f MiB against %.1f MiB, median of %d", memory,
                      baselineMemory, runs)));

    // The main window's session runs alone, so that on a desktop its window is the active one
    // (an active window shows the blinking text cursor). The baseline's session and the long
    // stopwatch run then go on side by side: each probe measures itself, none keeps a core busy.
    Probe session(form1, {"session", idleSeconds});
    const Measures run = session.finish();
    Probe baselineSession(baseline, {"session", idleSeconds});
    Probe stopwatch(form1, {"stopwatch", stopwatchSeconds});
    const Measures baselineRun = baselineSession.finish();
    const Measures longRun = stopwatch.finish();

    bench::printFigure(bench::atMost(
        "memory after a run (" + platform + ")",
        run.at("run_hwm_kb") / baselineRun.at("run_hwm_kb"), "baseline", 1.10,
        bench::format("peak resident %.1f MiB against %.1f MiB", run.at("run_hwm_kb") / 1024,
                      baselineRun.at("run_hwm_kb") / 1024)));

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
    bench::printFigure(
        {"CPU of a run (" + platform + ")", cpu, "wall time", "< 0.005", cpu < 0.005,
         bench::format("%.1f ms of CPU in %.2f s, %.2f %% of one core; the one-label window, "
                       "changing its text as often, %.2f %%",
                       run.at("run_cpu_us") / 1000, run.at("run_wall_us") / 1e6, cpu * 100,
                       100 * baselineRun.at("run_cpu_us") / baselineRun.at("run_wall_us"))});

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
