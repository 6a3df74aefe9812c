// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controls.h"
#include "reference_data.h"

namespace experiment {

// What Start made of the inputs. Every outcome but FallTime leaves a run without a result: both
// timers off, `t` empty, "Сброс" enabled and "Старт" disabled.
enum class StartOutcome {
    FallTime,        // `d`, `v` and `t` show the results
    ZeroDiameter,    // the mean diameter is 0, or too small for its square to be nonzero
    EqualDensities,  // ball and liquid read as equally dense (neither name is known)
    NoViscosity,     // `v` holds no number: the liquid is unknown and nothing was shown before
    OutOfRange,      // a value or the fall time is beyond the double range
};

// The main window's controls with their start values, and its event handlers. The controls are
// the whole state of an experiment: each handler reads its inputs from them and writes its
// results back, and nothing else lives from one event to the next.
class Form1 {
  public:
    Form1() = default;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    void addListener(ChangeListener& listener) { hub_.addListener(listener); }
    void removeListener(ChangeListener& listener) { hub_.removeListener(listener); }

    // The separator of the numbers the window shows, the period if `separator` is empty; typed
    // inputs always use the period.
    void setDecimalSeparator(std::string separator);
    const std::string& decimalSeparator() const { return decimalSeparator_; }

    void form1_Load();
    StartOutcome k1_Click();
    void k2_Click();
    void time_Timer();
    void time2_Timer();

  private:
    ChangeHub hub_;
    std::string decimalSeparator_ = ".";

  public:
    // The window itself, which takes no input while About is open.
    Form form1{hub_, "form1", "Демонстрация измерения вязкости жидкости методом Стокса"};
    TextBox r1{hub_, "r1", "0.004"};  // the first measurement of the ball's diameter, m
    TextBox r2{hub_, "r2", "0.004"};  // the second measurement, m
    TextBox r3{hub_, "r3", "0.004"};  // the third measurement, m
    ComboBox ro1{hub_, "ro1", "Свинец", listOf(kMaterials), true};   // the ball's material
    ComboBox ro2{hub_, "ro2", "Глицерин", listOf(kLiquids), false};  // the liquid in the tube
    TextBox L{hub_, "L", "1"};  // the distance between the two marks on the tube, m
    // The mean diameter, written and read back by Start; never shown.
    TextBox d{hub_, "d", "0"};
    Label v{hub_, "v", ""};                   // the liquid's viscosity, Pa·s
    Label t{hub_, "t", ""};                   // the fall time between the marks, s
    Label l1{hub_, "l1", "L"};                // the distance shown beside the tube
    CommandButton k1{hub_, "k1", "Старт"};    // «Старт», which runs Start
    CommandButton k2{hub_, "k2", "Сброс"};    // «Сброс», which runs Reset
    Timer time{hub_, "time", 0};              // the ball's steps down the tube
    Timer time2{hub_, "time2", 1000};         // the stopwatch's seconds
    Shape bal{hub_, "bal", 720};              // the ball in the tube
    Label desminut{hub_, "desminut", "0"};    // the stopwatch's tens of minutes
    Label minut{hub_, "minut", "0"};          // its minutes
    Label dessecund{hub_, "dessecund", "0"};  // its tens of seconds
    Label secund{hub_, "secund", "0"};        // its seconds
    Menu help{hub_, "help", "?"};             // the menu item that opens About

  private:
    StartOutcome computeFallTime();
    void endRun();
    // Counts the stopwatch digit one up.
    void countUp(Label& digit);
    std::string format(double value) const;
    std::optional<double> read(std::string_view text) const;
};

// The double rounded to the nearest single-precision number, as IEEE 754 rounds it: beyond the
// largest float by half a unit in the last place or more it is an infinity of its sign.
float toSingle(double value);

}  // namespace experiment
