// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "experiment/controls.h"
#include "experiment/form1.h"
#include "tests/support/change_count.h"
#include "tests/support/form1_texts.h"
#include "tests/support/tick_driver.h"

namespace experiment {
namespace {

using support::stopwatchDigits;
using support::TickDriver;

constexpr std::int64_t kHour = 3'600'000;  // ms

std::size_t LongestText(const Form1& form) {
    std::size_t longest = 0;
    for (const Label* label :
         {&form.v, &form.t, &form.l1, &form.desminut, &form.minut, &form.dessecund, &form.secund}) {
        longest = std::max(longest, label->Caption.get().size());
    }
    return std::max(longest, form.d.Text.get().size());
}

// What one simulated hour of a run cost.
struct Hour {
    std::int64_t ballTicks;
    std::int64_t stopwatchTicks;
    std::int64_t changes;
    std::size_t allocations;
    Twips topAtEnd;
};

// An unknown material gives a negative fall time: the ball rises for ever and the run goes on
// until Reset, so the stopwatch must count for as long as anyone leaves the window open.
TEST(LongRun, BallThatNeverLandsKeepsCountingFor30HoursAtAnEvenPace) {
    Form1 form;
    form.form1_Load();
    form.ro1.Text = "Неизвестный";
    ASSERT_EQ(form.k1_Click(), StartOutcome::FallTime);
    ASSERT_EQ(form.t.Caption.get(), "-126.783893985729");
    TickDriver driver(form);

    const support::ChangeCount changes(form);
    std::vector<Hour> hours;
    for (int hour = 0; hour < 30; ++hour) {
        const std::int64_t ballBefore = driver.ballTicks();
        const std::int64_t stopwatchBefore = driver.stopwatchTicks();
        const std::int64_t changesBefore = changes.count();
        hostile::AllocationCount allocations;
        driver.advance(kHour);
        hours.push_back({driver.ballTicks() - ballBefore, driver.stopwatchTicks() - stopwatchBefore,
                         changes.count() - changesBefore, allocations.allocations(), form.bal.Top});
        EXPECT_LE(LongestText(form), 17U) << "after hour " << hour + 1;
    }

    EXPECT_EQ(stopwatchDigits(form), "180 0 : 0 0");
    EXPECT_TRUE(form.time.Enabled);
    EXPECT_TRUE(form.time2.Enabled);
    const Hour& first = hours.front();
    for (std::size_t hour = 0; hour < hours.size(); ++hour) {
        SCOPED_TRACE("hour " + std::to_string(hour + 1));
        const Hour& h = hours[hour];
        // 3 600 000 / 62 = 58 064.5 ball ticks an hour.
        EXPECT_GE(h.ballTicks, 58064);
        EXPECT_LE(h.ballTicks, 58065);
        EXPECT_EQ(h.stopwatchTicks, 3600);
        // Every ball tick still moves the ball, and an hour costs what the first one did, give or
        // take the one ball tick by which hours differ.
        EXPECT_LE(std::abs(h.changes - first.changes), 1);
        EXPECT_LE(h.allocations, first.allocations + 2);
        if (hour > 0) {
            EXPECT_LT(h.topAtEnd, hours[hour - 1].topAtEnd);
        }
    }
}

// Inputs that reach every outcome of Start: landing, rising, zero, and no result at all.
constexpr std::array<support::Texts, 9> kInputs{{
    {"0.004", "0.004", "0.004", "Свинец", "Глицерин", "1"},
    {"0.003", "0.0032", "0.0031", "Железо", "Масло машинное", "0.5"},
    {"0.001", "0.002", "0.004", "Олово", "Глицерин", "2"},
    {"0.004", "0.004", "0.004", "Медь", "Глицерин", "1"},
    {"0.01", "0.01", "0.01", "Алюминий", "Вода", "0.3"},
    {"0", "0", "0", "Свинец", "Глицерин", "1"},
    {"1e999", "0.004", "0.004", "Свинец", "Масло машинное", "1"},
    {"0.02", "0.02", "0.02", "Железо", "Масло машинное", "abc"},
    {"5e-4", "4e-4", "6e-4", "Свинец", "Масло машинное", "0.05"},
}};

// Everything a run shows, to compare two windows. The hidden mean `d` counts only when the run
// has a result: a Start without one may leave the mean of an earlier run there, as nothing reads
// it.
std::string Picture(const Form1& form, StartOutcome outcome) {
    const std::string mean = outcome == StartOutcome::FallTime ? form.d.Text.get() : "-";
    return "d=" + mean + " v=" + form.v.Caption.get() + " t=" + form.t.Caption.get() +
           " l1=" + form.l1.Caption.get() + " top=" + std::to_string(form.bal.Top.get()) +
           " watch=" + stopwatchDigits(form) + " k1=" + std::to_string(form.k1.Enabled.get()) +
           " k2=" + std::to_string(form.k2.Enabled.get()) +
           " time=" + std::to_string(form.time.Enabled.get()) +
           " time2=" + std::to_string(form.time2.Enabled.get());
}

// A window that has been through thousands of runs behaves as one just opened and reset once:
// nothing of one run carries over into the next, neither in the store nor in the timers' phase.
TEST(LongRun, TenThousandRunsMatchAFreshWindow) {
    Form1 form;
    form.form1_Load();
    TickDriver driver(form);
    form.k1_Click();
    form.k2_Click();

    for (std::size_t run = 0; run < 10'000; ++run) {
        // Different strides through the table so that each set of inputs follows many others.
        const support::Texts& inputs = kInputs[(run * 7 + run / kInputs.size()) % kInputs.size()];
        const std::int64_t watched = static_cast<std::int64_t>((run * 389) % 12'000);
        const std::int64_t offset = static_cast<std::int64_t>(run % 61);

        Form1 fresh;
        fresh.form1_Load();
        TickDriver freshDriver(fresh);
        fresh.k1_Click();
        fresh.k2_Click();
        freshDriver.advance(offset);
        support::typeInputs(fresh, inputs);
        const StartOutcome expected = fresh.k1_Click();
        freshDriver.advance(watched);

        driver.advance(offset);
        support::typeInputs(form, inputs);
        const StartOutcome outcome = form.k1_Click();
        driver.advance(watched);

        if (outcome != expected || Picture(form, outcome) != Picture(fresh, expected)) {
            ADD_FAILURE() << "run " << run << " after " << watched << " ms:\n  "
                          << Picture(form, outcome) << "\nfresh window:\n  "
                          << Picture(fresh, expected);
            break;
        }
        form.k2_Click();
    }
}

}  // namespace
}  // namespace experiment
