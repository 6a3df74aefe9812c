// SPDX-License-Identifier: GPL-3.0-or-later
// The main window, created and shown as the program does it, watched by a WindowProbe.

#include <QAbstractButton>
#include <QApplication>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

#include "bench/stock_controls.h"
#include "bench/window_probe.h"
#include "experiment/form1.h"
#include "ui/form1_window.h"
#include "ui/translation.h"

namespace {

using experiment::Control;
using experiment::PropertyName;

// Turns the store's reports into ball ticks, stopwatch ticks and the landing. Start writes the
// ball's `Top` too, and the landing tick writes it twice (the step, then 6720 after the ball
// timer is off), so only a `Top` written while the ball timer is on outside Start is a tick.
// Every stopwatch tick raises `secund`; the tick that carries writes "10" and then "0", so the
// write of "0" is not a tick of its own.
class TickListener final : public experiment::ChangeListener {
  public:
    TickListener(experiment::Form1& form, bench::WindowProbe& probe) : form_(form), probe_(probe) {
        form_.addListener(*this);
    }
    ~TickListener() { form_.removeListener(*this); }
    TickListener(const TickListener&) = delete;
    TickListener& operator=(const TickListener&) = delete;

    bool starting = false;

  private:
    void propertyChanged(const Control& control, PropertyName property) override {
        if (starting) {
            return;
        }
        if (&control == &form_.bal && property == PropertyName::Top && form_.time.Enabled) {
            probe_.ballTicked();
        } else if (&control == &form_.secund && property == PropertyName::Caption &&
                   form_.secund.Caption.get() != "0") {
            probe_.stopwatchTicked();
        } else if (&control == &form_.time && property == PropertyName::Enabled &&
                   !form_.time.Enabled) {
            probe_.landed();
        }
    }

    experiment::Form1& form_;
    bench::WindowProbe& probe_;
};

}  // namespace

int main(int argc, char* argv[]) {
    const std::int64_t mainAt = bench::monotonicNanoseconds();
    const std::int64_t spawnedAt = bench::takeSpawnTime(argc, argv);
    // As the program starts.
    QApplication application(argc, argv);
    ui::installQtRussian();
    experiment::Form1 form;
    form.setDecimalSeparator(QString(QLocale::system().decimalPoint()).toStdString());
    ui::Form1Window window(form);
    form.form1_Load();

    // "describe PATH" writes the window's stock widgets for the stock-controls probe instead.
    const QStringList arguments = QApplication::arguments();
    if (arguments.value(1) == QLatin1String("describe")) {
        return bench::writeStockControls(window, arguments.value(2)) ? 0 : 1;
    }

    TickListener* listener = nullptr;
    bench::Subject subject;
    subject.window = &window;
    subject.show = [&window] { window.showCentred(); };
    subject.builtAt = bench::monotonicNanoseconds();
    subject.pressStart = [&window, &listener] {
        auto* start = window.findChild<QAbstractButton*>(QStringLiteral("k1"));
        if (start == nullptr) {
            std::fprintf(stderr, "the window has no button k1\n");
            std::exit(1);
        }
        listener->starting = true;
        start->click();
        listener->starting = false;
    };
    // At a distance of 1000 m the default ball falls for about two and a half hours.
    subject.prepareLongRun = [&form] { form.L.Text = "1000"; };

    bench::WindowProbe probe(subject, spawnedAt, mainAt);
    TickListener ticks(form, probe);
    listener = &ticks;
    return probe.run(arguments.mid(1));
}
