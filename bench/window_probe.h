// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "bench/monotonic_clock.h"

class QWidget;
class QTimer;

namespace bench {

// The time a probe was started, from its last argument "--spawned-at=NANOSECONDS" (which is then
// removed), or 0 when it has none.
std::int64_t takeSpawnTime(int& argc, char** argv);

struct CpuTime {
    std::int64_t user = 0;
    std::int64_t system = 0;
};

// What a probe program drives in the window it shows: showing it as the program does, pressing
// Start, and for the long stopwatch run a distance long enough for the ball to fall for many
// minutes.
struct Subject {
    QWidget* window = nullptr;
    std::function<void()> show;
    std::int64_t builtAt = 0;  // when the window had been constructed, not yet shown
    std::function<void()> pressStart;
    std::function<void()> prepareLongRun;
};

// Watches one window from outside, through an event filter on the application: its first frame,
// the paint events of its widgets, the timer events of the process. The subject reports its ball
// and stopwatch ticks and the landing; the probe prints what it measured as key=value lines.
class WindowProbe : public QObject {
  public:
    // `spawnedAt` is when the process was started (0 when unknown), `mainAt` when its main()
    // began, both from monotonicNanoseconds().
    WindowProbe(Subject subject, std::int64_t spawnedAt, std::int64_t mainAt);

    void ballTicked();
    void stopwatchTicked();
    void landed();

    // Shows the window and measures as the mode asks; returns the exit status.
    //   startup               until the first frame is on screen
    //   session SECONDS       ready for SECONDS, a whole run from Start to landing, landed for
    //                         SECONDS
    //   stopwatch SECONDS     a run long enough for the stopwatch to count SECONDS
    int run(const QStringList& arguments);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Idle {
        std::map<QString, int> timerEvents;  // by receiver class
        int programTimerEvents = 0;
        std::int64_t mainThreadSwitches = 0;
        std::int64_t allThreadSwitches = 0;
        int paints = 0;
    };

    void firstFrameDone();
    void beginIdle();
    void endIdle(const char* prefix);
    void startRun();
    void endRun();
    void at(int milliseconds, std::function<void()> action);
    void closeFrame();
    void finish();

    Subject subject_;
    std::int64_t spawnedAt_;
    std::int64_t mainAt_;
    QString mode_;
    int seconds_ = 0;
    QElapsedTimer clock_;
    std::vector<QTimer*> ownTimers_;

    std::int64_t firstPaintAt_ = -1;
    std::int64_t firstFrameAt_ = -1;

    bool counting_ = false;
    Idle idle_;
    std::int64_t idleStartSwitchesMain_ = 0;
    std::int64_t idleStartSwitchesAll_ = 0;

    bool painting_ = false;  // accounting the paint events of a run
    bool frameOpen_ = false;
    QRegion frame_;
    std::int64_t frames_ = 0;
    std::int64_t paintedArea_ = 0;        // union of each frame's regions, window coordinates
    std::int64_t widgetPaintedArea_ = 0;  // every widget's region, overlaps counted each time
    std::int64_t startFrameArea_ = -1;    // the first frame after Start

    std::int64_t startAt_ = -1;
    std::int64_t landedAt_ = -1;
    std::vector<std::int64_t> ballTicks_;
    std::vector<std::int64_t> stopwatchTicks_;
    CpuTime cpuAtStart_;
    CpuTime cpuAtEnd_;
    std::int64_t runEndAt_ = 0;
};

}  // namespace bench
