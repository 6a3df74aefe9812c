// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt Widgets program shows: a main window with one label, as large as the client
// area of the main window, watched by the same WindowProbe. Its "run" changes the label's text
// on a 62 ms timer as often as the ball ticks in a default run.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>

#include "bench/window_probe.h"

int main(int argc, char* argv[]) {
    const std::int64_t mainAt = bench::monotonicNanoseconds();
    const std::int64_t spawnedAt = bench::takeSpawnTime(argc, argv);
    QApplication application(argc, argv);
    QMainWindow window;
    auto* label = new QLabel(QStringLiteral("0"));
    label->setFixedSize(628, 488);
    window.setCentralWidget(label);

    constexpr int kTicks = 146;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(62);
    int ticks = 0;

    bench::Subject subject;
    subject.window = &window;
    subject.show = [&window] { window.show(); };
    subject.builtAt = bench::monotonicNanoseconds();
    subject.pressStart = [&timer] { timer.start(); };
    subject.prepareLongRun = [] {};
    bench::WindowProbe probe(subject, spawnedAt, mainAt);
    QObject::connect(&timer, &QTimer::timeout, &window, [&] {
        label->setNum(++ticks);
        probe.ballTicked();
        if (ticks == kTicks) {
            timer.stop();
            probe.landed();
        }
    });
    return probe.run(QApplication::arguments().mid(1));
}
