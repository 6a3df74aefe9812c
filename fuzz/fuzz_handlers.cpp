// SPDX-License-Identifier: GPL-3.0-or-later
// Plays Start, Reset, typing and the timers of the main window on arbitrary inputs and checks,
// after every event, that the window is in a state a run can be in.
//
// The input chooses the decimal separator, the texts of the inputs (a listed name or any text)
// and a caption left in `v` by an earlier run, then a bounded sequence of events: presses of
// whichever button is enabled, new text typed into an input, single ticks and stretches of
// simulated time.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "experiment/form1.h"
#include "experiment/number_text.h"
#include "experiment/reference_data.h"
#include "tests/support/tick_driver.h"

namespace {

constexpr int kMaxEvents = 48;
constexpr std::int64_t kMaxStretch = 12'000;  // ms: about 190 ball ticks
constexpr std::size_t kMaxTextLength = 96;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void expect(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

// One of the names of a table, or any text.
template <typename Table>
std::string pickText(FuzzedDataProvider& input, const Table& rows) {
    const std::size_t choice = input.ConsumeIntegralInRange<std::size_t>(0, std::size(rows));
    if (choice < std::size(rows)) {
        return std::string(rows[choice].name);
    }
    return input.ConsumeRandomLengthString(kMaxTextLength);
}

std::string anyText(FuzzedDataProvider& input) {
    return input.ConsumeRandomLengthString(kMaxTextLength);
}

// The start value of a box, so that whole runs are played often, or any text.
std::string boxText(FuzzedDataProvider& input, std::string_view startValue) {
    return input.ConsumeBool() ? std::string(startValue) : anyText(input);
}

class Session {
  public:
    explicit Session(FuzzedDataProvider& input) : input_(input) {
        separator_ = input_.ConsumeBool() ? "," : ".";
        form_.setDecimalSeparator(separator_);
        form_.v.Caption = anyText(input_);
        for (int field = 0; field < 6; ++field) {
            type(field);
        }
        form_.form1_Load();
        check();
    }

    void play() {
        for (int event = 0; event < kMaxEvents && input_.remaining_bytes() > 0; ++event) {
            switch (input_.ConsumeIntegralInRange(0, 4)) {
                case 0:
                    press();
                    break;
                case 1:
                    type(input_.ConsumeIntegralInRange(0, 5));
                    break;
                case 2:
                    tick();
                    break;
                default:
                    stretch(input_.ConsumeIntegralInRange<std::int64_t>(0, kMaxStretch));
                    break;
            }
            check();
        }
    }

  private:
    void type(int field) {
        experiment::Form1& f = form_;
        switch (field) {
            case 0:
                f.r1.Text = boxText(input_, "0.004");
                break;
            case 1:
                f.r2.Text = boxText(input_, "0.004");
                break;
            case 2:
                f.r3.Text = boxText(input_, "0.004");
                break;
            case 3:
                f.ro1.Text = pickText(input_, experiment::kMaterials);
                break;
            case 4:
                f.ro2.Text = pickText(input_, experiment::kLiquids);
                break;
            default:
                f.L.Text = boxText(input_, "1");
                break;
        }
    }

    // The window lets only the enabled button be pressed.
    void press() {
        if (form_.k1.Enabled) {
            ticksAtStart_ = driver_.stopwatchTicks();
            const experiment::StartOutcome outcome = form_.k1_Click();
            const bool result = outcome == experiment::StartOutcome::FallTime;
            expect(result == form_.time.Enabled, "Start left the ball timer on without a result");
            expect(result != form_.t.Caption.get().empty(), "`t` disagrees with Start's outcome");
            expect(form_.l1.Caption.get() == form_.L.Text.get(), "`l1` is not the typed distance");
        } else if (form_.k2.Enabled) {
            form_.k2_Click();
        }
    }

    void tick() {
        driver_.deliverNext();
        checkBall();
    }

    void stretch(std::int64_t milliseconds) {
        const std::int64_t until = driver_.now() + milliseconds;
        for (auto due = driver_.nextDue(); due && *due <= until; due = driver_.nextDue()) {
            tick();
            check();
        }
        driver_.advance(until - driver_.now());
    }

    void checkBall() const {
        const experiment::Twips top = form_.bal.Top;
        expect(!std::isnan(top) && top <= 6720, "the ball is beyond the landing limit");
    }

    // The seconds the four digits show, when each holds a digit in its range.
    std::optional<std::int64_t> stopwatchSeconds() const {
        const auto digit = [&](const experiment::Label& label,
                               double limit) -> std::optional<double> {
            const std::optional<double> value =
                experiment::ReadNumber(label.Caption.get(), separator_);
            if (!value || *value < 0 || *value >= limit || *value != std::floor(*value)) {
                return std::nullopt;
            }
            return value;
        };
        const auto tensOfMinutes = digit(form_.desminut, 1e6);
        const auto minutes = digit(form_.minut, 10);
        const auto tensOfSeconds = digit(form_.dessecund, 6);
        const auto seconds = digit(form_.secund, 10);
        if (!tensOfMinutes || !minutes || !tensOfSeconds || !seconds) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(
            ((*tensOfMinutes * 10 + *minutes) * 6 + *tensOfSeconds) * 10 + *seconds);
    }

    void check() const {
        const experiment::Form1& f = form_;
        checkBall();
        const std::string& fallTimeText = f.t.Caption.get();
        const std::optional<double> fallTime = experiment::ReadNumber(fallTimeText, separator_);
        expect(fallTimeText.empty() || fallTime, "`t` holds a text that does not read as a number");
        expect(f.k1.Enabled != f.k2.Enabled, "both buttons, or neither, are enabled");
        const std::optional<std::int64_t> seconds = stopwatchSeconds();
        expect(seconds.has_value(), "a stopwatch digit is out of its range");

        if (f.k1.Enabled) {  // ready
            expect(!f.time.Enabled && !f.time2.Enabled, "a timer runs while ready");
            expect(f.bal.Top == 720, "the ball is not at its rest while ready");
            expect(*seconds == 0, "the stopwatch is not cleared while ready");
            return;
        }
        expect(*seconds == driver_.stopwatchTicks() - ticksAtStart_,
               "the stopwatch differs from the seconds ticked since Start");
        if (f.time.Enabled || f.time2.Enabled) {  // running
            expect(f.time.Enabled && f.time2.Enabled, "only one timer runs");
            expect(f.time.Interval == 62 && f.time2.Interval == 1000,
                   "a timer has a wrong interval");
            // A fall time of 0 runs until the first ball tick, which finds no step and stops it.
            expect(fallTime.has_value(), "running without a fall time");
        } else if (f.bal.Top == 6720 && fallTime && *fallTime != 0) {  // landed
        } else {  // a run without a result, or a fall time of 0 that gave no step
            expect(f.bal.Top == 1200, "a run stopped with the ball in mid-tube");
            expect(!fallTime || *fallTime == 0, "a run with a fall time stopped before landing");
        }
    }

    FuzzedDataProvider& input_;
    // The separator the window shows numbers with, as the session set it.
    std::string separator_;
    experiment::Form1 form_;
    support::TickDriver driver_{form_};
    std::int64_t ticksAtStart_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    Session session(input);
    session.play();
    return 0;
}
