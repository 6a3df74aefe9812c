// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_probe.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

// Under callgrind a probe counts the instructions up to the first frame and those of a run, each
// in a file of its own (bench/run.sh --instructions); otherwise the requests cost nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
// Expands to nothing, so the calls below need no conditions of their own.
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace bench {

// Looks at the last argument only and removes it, so that neither QApplication nor the mode
// arguments see it. "--spawned-at=5000000000" returns 5000000000; without the option the result is
// 0, which firstFrameDone takes as unknown.
std::int64_t takeSpawnTime(int& argc, char** argv) {
    constexpr std::string_view kPrefix = "--spawned-at=";
    if (argc < 2 || std::string_view(argv[argc - 1]).substr(0, kPrefix.size()) != kPrefix) {
        return 0;
    }
    const std::int64_t spawnedAt = std::strtoll(argv[argc - 1] + kPrefix.size(), nullptr, 10);
    // Shortens the caller's count through the reference and keeps the array ending in a null
    // pointer.
    argv[--argc] = nullptr;
    return spawnedAt;
}

namespace {

std::int64_t microseconds(std::int64_t nanoseconds) {
    return nanoseconds / 1000;
}

// One field of a /proc status file, in its own unit (kB for memory), or -1.
std::int64_t statusField(const QString& path, const QByteArray& field) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The colon makes the whole name match, not just its beginning. For "VmHWM:   51234 kB"
        // the part after the colon is trimmed and cut at the first space, which leaves 51234.
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').front().toLongLong();
        }
    }
    return -1;
}

std::int64_t peakResidentKilobytes() {
    // VmHWM is a high-water mark, so the value read after a run still includes the peak of the
    // start-up.
    return statusField(QStringLiteral("/proc/self/status"), "VmHWM");
}

// The resident memory of the process by what it holds, in kB, from /proc/self/smaps: the probe's
// own program (the program's code linked in), Qt's libraries, the other libraries, the font files
// with fontconfig's caches, the translations, the heap with the other anonymous memory (thread
// stacks among it), and the rest; then the heap in use as malloc counts it, and the threads.
void printResidentByKind(const char* prefix) {
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // The links are resolved because smaps lists mappings by their real path, and the comparison
    // below is on the exact text.
    const QByteArray self =
        QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toUtf8();
    // Each kind starts at 0, so its key is printed even when no mapping falls under it.
    std::map<std::string, std::int64_t> kinds{{"program", 0}, {"qt", 0},           {"libraries", 0},
                                              {"fonts", 0},   {"translations", 0}, {"anonymous", 0},
                                              {"other", 0}};
    // Carries over from a mapping's header line to the Rss line that follows it.
    std::string kind = "other";
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A header starts with an address range, as in "7f10a000-7f10c000 r-xp 00000000 08:01 1234
        // /path"; the detail lines start with a name ending in a colon. An anonymous mapping has
        // only five fields, hence the empty path.
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            const QByteArray path = fields.size() >= 6 ? fields[5] : QByteArray();
            // The order of the tests decides: Qt's libraries contain ".so" as well, so they must
            // be caught before the general library test.
            if (path == self) {
                kind = "program";
            } else if (path.contains("/libQt")) {
                kind = "qt";
            } else if (path.contains(".so")) {
                kind = "libraries";
            } else if (path.contains("/fonts/") || path.contains("/fontconfig/")) {
                kind = "fonts";
            } else if (path.endsWith(".qm")) {
                kind = "translations";
            } else if (path.isEmpty() || path.startsWith('[')) {
                // Names in brackets, such as [heap] and [stack], have no file behind them.
                kind = "anonymous";
            } else {
                kind = "other";
            }
        } else if (line.startsWith("Rss:")) {
            kinds[kind] += fields.value(1).toLongLong();
        }
    }
    for (const auto& [name, kilobytes] : kinds) {
        std::printf("%s_rss_%s_kb=%lld\n", prefix, name.c_str(), static_cast<long long>(kilobytes));
    }
    const struct mallinfo2 heap = mallinfo2();
    // malloc counts blocks from its arenas and blocks mapped directly in separate fields, so both
    // are added: 1572864 + 524288 bytes print as 2048 kB.
    std::printf(
        "%s_heap_in_use_kb=%lld\n%s_threads=%lld\n", prefix,
        static_cast<long long>((heap.uordblks + heap.hblkhd) / 1024), prefix,
        static_cast<long long>(statusField(QStringLiteral("/proc/self/status"), "Threads")));
}

std::int64_t mainThreadSwitches() {
    // gettid() names the calling thread, so this must be called from the main thread, as the timer
    // callbacks here do.
    return statusField(QStringLiteral("/proc/self/task/%1/status").arg(gettid()),
                       "voluntary_ctxt_switches");
}

std::int64_t allThreadSwitches() {
    std::int64_t sum = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A thread can end between the listing and the read. statusField then returns -1, which is
        // raised to 0 so that it does not lower the sum.
        sum +=
            std::max<std::int64_t>(0, statusField(tasks.filePath(task) + QStringLiteral("/status"),
                                                  "voluntary_ctxt_switches"));
    }
    return sum;
}

// The CPU time of the process so far, in the program (user) and in the kernel on its behalf
// (system), in microseconds.
CpuTime cpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micro = [](const timeval& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1'000'000 + t.tv_usec;
    };
    return {micro(usage.ru_utime), micro(usage.ru_stime)};
}

std::int64_t areaOf(const QRegion& region) {
    std::int64_t area = 0;
    // The rectangles of a QRegion do not overlap, so their areas simply add up: 10 by 10 and 5 by
    // 2 give 110.
    for (const QRect& rect : region) {
        area += static_cast<std::int64_t>(rect.width()) * rect.height();
    }
    return area;
}

bool isInside(const QObject* object, const QObject* ancestor) {
    // The walk starts at the object itself, so an object counts as inside itself; a null object is
    // inside nothing.
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

void printValue(const char* key, std::int64_t value) {
    std::printf("%s=%lld\n", key, static_cast<long long>(value));
}

// The mean interval from `from` to the last tick, and the largest interval between neighbours
// (the first one measured from `from`), in microseconds.
void printIntervals(const char* name, std::int64_t from, const std::vector<std::int64_t>& ticks) {
    // With `from` at 0 and ticks at 100, 250 and 300 the largest interval is 150 and the mean 300
    // / 3 = 100. Without ticks both are printed as 0.
    std::int64_t largest = 0;
    std::int64_t previous = from;
    for (const std::int64_t tick : ticks) {
        largest = std::max(largest, tick - previous);
        previous = tick;
    }
    const auto count = static_cast<std::int64_t>(ticks.size());
    std::printf("%s_ticks=%lld\n%s_mean_ns=%lld\n%s_max_us=%lld\n", name,
                static_cast<long long>(count), name,
                static_cast<long long>(count == 0 ? 0 : (previous - from) / count), name,
                static_cast<long long>(microseconds(largest)));
}

}  // namespace

WindowProbe::WindowProbe(Subject subject, std::int64_t spawnedAt, std::int64_t mainAt)
    : subject_(std::move(subject)), spawnedAt_(spawnedAt), mainAt_(mainAt) {
    // Installed on the application to see the events of all widgets and timers, so a QApplication
    // must exist before the probe is constructed.
    qApp->installEventFilter(this);
}

void WindowProbe::ballTicked() {
    ballTicks_.push_back(monotonicNanoseconds());
}

void WindowProbe::stopwatchTicked() {
    stopwatchTicks_.push_back(monotonicNanoseconds());
    // Equality lets finish() run once, on the tick that completes the requested number; ticks that
    // arrive while the loop is ending no longer match.
    if (mode_ == QLatin1String("stopwatch") &&
        static_cast<int>(stopwatchTicks_.size()) == seconds_) {
        finish();
    }
}

void WindowProbe::landed() {
    // A time that is already set means the ball has landed, so only the first landing is timed and
    // only one chain of timers starts.
    if (landedAt_ >= 0) {
        return;
    }
    landedAt_ = monotonicNanoseconds();
    if (mode_ == QLatin1String("session")) {
        // The run stays open for 500 ms so that the frames after the landing still count, then a
        // second passes before the idle measurement. With SECONDS at 5, finish() comes 6.5 s after
        // the landing.
        at(500, [this] {
            endRun();
            at(1000, [this] {
                beginIdle();
                at(seconds_ * 1000, [this] {
                    endIdle("landed");
                    finish();
                });
            });
        });
    }
}

// Checks the mode, shows the window and enters the event loop; the first paint then leads to
// firstFrameDone, which picks the steps for the mode. An unknown mode returns 2 without showing
// anything, and a missing SECONDS reads as 0.
int WindowProbe::run(const QStringList& arguments) {
    mode_ = arguments.value(0);
    seconds_ = arguments.value(1).toInt();
    if (mode_ != QLatin1String("startup") && mode_ != QLatin1String("session") &&
        mode_ != QLatin1String("stopwatch")) {
        std::fprintf(stderr, "usage: startup | session SECONDS | stopwatch SECONDS\n");
        return 2;
    }
    subject_.show();
    return QApplication::exec();
}

void WindowProbe::at(int milliseconds, std::function<void()> action) {
    // The probe is the parent for a second reason besides ownership: eventFilter leaves out timers
    // with this parent, so the probe does not count its own.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [timer, action = std::move(action)] {
        // Deletion waits for the event loop, because the timer is still emitting and its
        // connection holds the action that is about to run.
        timer->deleteLater();
        action();
    });
    timer->start(milliseconds);
}

void WindowProbe::firstFrameDone() {
    // Taken before anything else, so that dumping, reading /proc and printing do not lengthen the
    // first frame.
    firstFrameAt_ = monotonicNanoseconds();
    CALLGRIND_DUMP_STATS_AT("first-frame");
    // Without a spawn time there is nothing to subtract from, and only the figures counted from
    // main are printed.
    if (spawnedAt_ > 0) {
        printValue("first_frame_us", microseconds(firstFrameAt_ - spawnedAt_));
        printValue("first_paint_us", microseconds(firstPaintAt_ - spawnedAt_));
        printValue("main_us", microseconds(mainAt_ - spawnedAt_));
    }
    printValue("built_from_main_us", microseconds(subject_.builtAt - mainAt_));
    printValue("first_paint_from_main_us", microseconds(firstPaintAt_ - mainAt_));
    printValue("first_frame_from_main_us", microseconds(firstFrameAt_ - mainAt_));
    // Read before the breakdown below, whose own buffers could raise the peak.
    printValue("startup_hwm_kb", peakResidentKilobytes());
    printResidentByKind("startup");
    if (mode_ == QLatin1String("startup")) {
        finish();
    } else if (mode_ == QLatin1String("session")) {
        // One second to settle, then SECONDS of idling before Start is pressed. The session goes
        // on from landed().
        at(1000, [this] {
            beginIdle();
            at(seconds_ * 1000, [this] {
                endIdle("ready");
                startRun();
            });
        });
    } else {
        at(500, [this] {
            // Has to come before startRun, since the ball must still be falling when the last
            // requested stopwatch tick arrives.
            subject_.prepareLongRun();
            startRun();
        });
    }
}

void WindowProbe::beginIdle() {
    // The counts are cleared and the switch counters read before counting is turned on; endIdle
    // subtracts these readings from its own.
    idle_ = Idle();
    idleStartSwitchesMain_ = mainThreadSwitches();
    idleStartSwitchesAll_ = allThreadSwitches();
    counting_ = true;
}

void WindowProbe::endIdle(const char* prefix) {
    // Turned off first, so no event is added while the figures are collected.
    counting_ = false;
    const std::int64_t main = mainThreadSwitches() - idleStartSwitchesMain_;
    const std::int64_t all = allThreadSwitches() - idleStartSwitchesAll_;
    std::printf("%s_program_timer_events=%d\n", prefix, idle_.programTimerEvents);
    std::printf("%s_main_thread_switches=%lld\n%s_all_thread_switches=%lld\n%s_paints=%d\n", prefix,
                static_cast<long long>(main), prefix, static_cast<long long>(all), prefix,
                idle_.paints);
    QString receivers;
    // Gives a list such as "QTimer:12,QLabel:3," with a comma after each entry, the last one too.
    for (const auto& [className, count] : idle_.timerEvents) {
        receivers += QStringLiteral("%1:%2,").arg(className).arg(count);
    }
    std::printf("%s_timer_receivers=%s\n", prefix, qPrintable(receivers));
}

void WindowProbe::startRun() {
    frames_ = paintedArea_ = widgetPaintedArea_ = 0;
    // A negative area marks the first frame as still to come; closeFrame replaces it once.
    startFrameArea_ = -1;
    // Must be on before the button is pressed, or paints made during the click would be lost.
    painting_ = true;
    CALLGRIND_ZERO_STATS;
    cpuAtStart_ = cpuTime();
    // Read last before the press, since the landing time, the tick intervals and the drift are all
    // counted from here.
    startAt_ = monotonicNanoseconds();
    subject_.pressStart();
}

void WindowProbe::endRun() {
    painting_ = false;
    // Read before the dump, so that the run's CPU time does not include writing it.
    cpuAtEnd_ = cpuTime();
    CALLGRIND_DUMP_STATS_AT("run");
    runEndAt_ = monotonicNanoseconds();
}

void WindowProbe::closeFrame() {
    frameOpen_ = false;
    // The frame's region is a union, so overlapping paints count once here but repeatedly in
    // widgetPaintedArea_. A 100 by 50 parent with a 20 by 10 child inside it adds 5000 to the one
    // and 5200 to the other.
    const std::int64_t area = areaOf(frame_);
    frame_ = QRegion();
    if (startFrameArea_ < 0) {
        startFrameArea_ = area;
    }
    paintedArea_ += area;
    ++frames_;
}

// Runs before the receiver gets the event and returns false on each path, so it observes without
// holding anything back.
bool WindowProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Paints in other top-level windows, such as a popup list, are not part of the measured
        // window.
        if (widget->window() != subject_.window) {
            return false;
        }
        if (firstPaintAt_ < 0) {
            // Setting the time also keeps firstFrameDone from being queued a second time.
            firstPaintAt_ = monotonicNanoseconds();
            // Widgets paint one frame within one event; what is queued now runs once it is done.
            QMetaObject::invokeMethod(
                this, [this] { firstFrameDone(); }, Qt::QueuedConnection);
        }
        if (counting_) {
            ++idle_.paints;
        }
        if (painting_) {
            // A paint region is in the widget's own coordinates; it is moved to the window's so
            // that regions of different widgets can be united.
            const QRegion region = static_cast<QPaintEvent*>(event)->region().translated(
                widget->mapTo(subject_.window, QPoint()));
            widgetPaintedArea_ += areaOf(region);
            frame_ += region;
            // The first paint of a frame queues the closing call and later paints only add to the
            // region, so closeFrame runs once for all of them.
            if (!frameOpen_) {
                frameOpen_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { closeFrame(); }, Qt::QueuedConnection);
            }
        }
    } else if (event->type() == QEvent::Timer && counting_ && watched->parent() != this) {
        ++idle_.timerEvents[QString::fromLatin1(watched->metaObject()->className())];
        // Counts QTimer objects owned by the window or something in it. Timers that objects start
        // on themselves are delivered to those objects and appear only in the list by class.
        if (watched->inherits("QTimer") && isInside(watched, subject_.window)) {
            ++idle_.programTimerEvents;
        }
    }
    return false;
}

// Reached from the mode's last step. It prints what the mode measured and asks the event loop to
// end, which makes run() return 0.
void WindowProbe::finish() {
    if (mode_ == QLatin1String("session")) {
        printValue("run_hwm_kb", peakResidentKilobytes());
        printResidentByKind("run");
        printValue("start_to_landing_us", microseconds(landedAt_ - startAt_));
        // User and system time at the end minus both at the start; the next line gives the system
        // part alone.
        printValue("run_cpu_us",
                   cpuAtEnd_.user + cpuAtEnd_.system - cpuAtStart_.user - cpuAtStart_.system);
        printValue("run_system_cpu_us", cpuAtEnd_.system - cpuAtStart_.system);
        printValue("run_wall_us", microseconds(runEndAt_ - startAt_));
        printValue("run_frames", frames_);
        printValue("run_painted_px", paintedArea_);
        printValue("run_widget_painted_px", widgetPaintedArea_);
        printValue("start_frame_px", startFrameArea_);
    }
    if (mode_ != QLatin1String("startup")) {
        printIntervals("ball", startAt_, ballTicks_);
        printIntervals("stopwatch", startAt_, stopwatchTicks_);
    }
    if (mode_ == QLatin1String("stopwatch")) {
        // Ten ticks with the last one 10012000 us after Start give a drift of 12000 us; a negative
        // value means the stopwatch ran ahead. back() has an element because this mode finishes
        // only from stopwatchTicked, after it has stored a tick.
        const auto count = static_cast<std::int64_t>(stopwatchTicks_.size());
        printValue("stopwatch_drift_us",
                   microseconds(stopwatchTicks_.back() - startAt_) - count * 1'000'000);
    }
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

}  // namespace bench
