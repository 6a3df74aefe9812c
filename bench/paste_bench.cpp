// SPDX-License-Identifier: GPL-3.0-or-later
// A paste of 10 MB into the main window's text and combo box fields: how long the window takes
// to take it (or cut it) and show it, and the CPU the process spends while the full field has
// the focus and its text cursor blinks. Besides the field's own limit it tries other limits on
// the same field, so that the limit can be chosen from the figures. Run it on a real X display
// (bench/run.sh does so under Xvfb with openbox): offscreen, no cursor blinks.
//
// usage: paste_bench [IDLE_SECONDS]

#include <sys/resource.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "bench/figure.h"
#include "experiment/form1.h"
#include "ui/form1_window.h"

namespace {

constexpr qsizetype kPasteLength = 10'000'000;
constexpr double kPasteGoalSeconds = 0.5;
constexpr double kIdleGoalShare = 0.01;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `seconds`; returns the CPU time it took as a share of one core.
double cpuShareWhileIdle(double seconds) {
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return (cpuSeconds() - cpuBefore) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

QLineEdit* editOf(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(field);
}

// Selects all of the field and pastes the clipboard over it with Ctrl+V, as the user does;
// returns the seconds until the window has handled the key and repainted the field.
double pasteSeconds(QLineEdit* edit) {
    edit->selectAll();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(edit, &release);
    edit->window()->repaint();
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    experiment::Form1 form;
    form.setDecimalSeparator(QString(QLocale::system().decimalPoint()).toStdString());
    ui::Form1Window window(form);
    form.form1_Load();
    window.showCentred();
    QElapsedTimer settling;
    settling.start();
    while (!window.isActiveWindow() && settling.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    std::printf("platform %s, window %s\n", qPrintable(QApplication::platformName()),
                window.isActiveWindow() ? "active" : "NOT active (no window manager?)");

    // Digits, then Cyrillic letters: the two kinds of text the fields take.
    QString pasted(kPasteLength / 2, QLatin1Char('7'));
    pasted += QString(kPasteLength - pasted.size(), QChar(0x043C));
    QApplication::clipboard()->setText(pasted);

    for (const char* name : {"r1", "ro1"}) {
        QLineEdit* edit = editOf(window.findChild<QWidget*>(QString::fromUtf8(name)));
        if (edit == nullptr) {
            std::fprintf(stderr, "the window has no field %s\n", name);
            return 1;
        }
        const int own = edit->maxLength();
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(QStringLiteral("0.004"));
        edit->setCursorPosition(0);
        const double shortShare = cpuShareWhileIdle(idleSeconds);
        std::printf("%s: CPU with %d characters and the focus: %.2f %% of a core\n", name,
                    static_cast<int>(edit->text().size()), 100 * shortShare);
        for (const int limit : {own, 16'384, 32'767, 100'000}) {
            edit->setMaxLength(limit);
            const double seconds = pasteSeconds(edit);
            const bool beginningKept = pasted.startsWith(edit->text());
            edit->setCursorPosition(0);
            const double share = cpuShareWhileIdle(idleSeconds);
            const std::string limitName =
                bench::format("%s limit %d%s", name, limit, limit == own ? " (own)" : "");
            bench::printFigure(bench::atMost(
                limitName + ": paste", seconds / kPasteGoalSeconds, "0.5 s", 1.0,
                bench::format("%.3f s for %lld characters, %d taken%s", seconds,
                              static_cast<long long>(pasted.size()),
                              static_cast<int>(edit->text().size()),
                              beginningKept ? ", the beginning" : ", NOT the beginning")));
            bench::printFigure(bench::atMost(
                limitName + ": CPU, focused", share / kIdleGoalShare, "1 % of a core", 1.0,
                bench::format("%.2f %% of a core over %.0f s", 100 * share, idleSeconds)));
        }
        edit->setMaxLength(own);
    }
    return 0;
}
