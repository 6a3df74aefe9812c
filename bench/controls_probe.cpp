// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls as Qt's stock widgets: its menu bar, labels, text boxes, combo
// boxes and buttons in their boxes, fonts and texts, as `form1_probe describe` wrote them, with
// nothing drawn of its own, watched by the same WindowProbe. Its "run" lasts as long as the
// ball's fall, a 62 ms timer ticking 146 times, and changes nothing in the window: the memory
// the stock widgets hold after a run is what the main window's is measured against.
//
// usage: controls_probe DESCRIPTION startup | session SECONDS

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

#include "bench/stock_controls.h"
#include "bench/window_probe.h"

int main(int argc, char* argv[]) {
    const std::int64_t mainAt = bench::monotonicNanoseconds();
    const std::int64_t spawnedAt = bench::takeSpawnTime(argc, argv);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QMainWindow window;
    if (!bench::buildStockControls(window, arguments.value(1))) {
        std::fprintf(stderr, "no description of the controls in %s\n",
                     qPrintable(arguments.value(1)));
        return 1;
    }
    bench::Subject subject;
    subject.window = &window;
    subject.show = [&window] { window.show(); };
    subject.builtAt = bench::monotonicNanoseconds();
    constexpr int kTicks = 146;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(62);
    int ticks = 0;
    subject.pressStart = [&timer] { timer.start(); };
    subject.prepareLongRun = [] {};
    bench::WindowProbe probe(subject, spawnedAt, mainAt);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        probe.ballTicked();
        if (++ticks == kTicks) {
            timer.stop();
            probe.landed();
        }
    });
    return probe.run(arguments.mid(2));
}
