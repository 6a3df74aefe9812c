// SPDX-License-Identifier: GPL-3.0-or-later
// Opens and closes the About window over and over in a real window, as a user does with "?" and
// the window manager's close, and prints the memory of the process as it goes: the resident set
// and the bytes the heap has handed out and not taken back. A growing heap means something is
// kept per opening (ours or a cache of Qt's); a flat heap under a growing resident set means
// fragmentation. The last column returns freed memory to the system first (a probe only).
//
// usage: about_cycles [CYCLES] [REPORT_EVERY] [--no-teardown]
//   Needs a display: run it under Xvfb and openbox. With --no-teardown the process ends at once
//   after the last cycle, so that a heap profiler (heaptrack) lists all that is still held as
//   leaked, by where it was allocated.
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "experiment/form1.h"
#include "ui/form1_window.h"

namespace {

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLong();
        }
    }
    return -1;
}

long heapInUseKilobytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

QWidget* openAbout(QMenuBar* menu) {
    menu->actions().front()->trigger();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("about") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// One opening and closing: shown, exposed, closed through its window as the window manager
// closes it, then deleted as the event loop deletes it.
bool cycle(QMenuBar* menu) {
    QWidget* about = openAbout(menu);
    if (about == nullptr || !QTest::qWaitForWindowExposed(about)) {
        return false;
    }
    about->windowHandle()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return true;
}

void report(int cycles) {
    const long resident = residentKilobytes();
    const long heap = heapInUseKilobytes();
    malloc_trim(0);
    std::printf("%7d %12ld %12ld %16ld\n", cycles, resident, heap, residentKilobytes());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int every = argc > 2 ? std::atoi(argv[2]) : 100;

    experiment::Form1 form;
    ui::Form1Window window(form);
    form.form1_Load();
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    auto* menu = window.findChild<QMenuBar*>();

    // The first openings fill Qt's caches (fonts, glyphs, the backing store); the figures count
    // from the tenth.
    for (int warm = 0; warm < 10; ++warm) {
        cycle(menu);
    }
    std::printf("%7s %12s %12s %16s\n", "cycles", "resident kB", "heap kB", "after trim kB");
    report(0);
    for (int done = 1; done <= cycles; ++done) {
        if (!cycle(menu)) {
            std::printf("About did not open or show at cycle %d\n", done);
            return 1;
        }
        if (done % every == 0) {
            report(done);
        }
    }
    if (argc > 3 && std::strcmp(argv[3], "--no-teardown") == 0) {
        std::_Exit(0);
    }
    return 0;
}
