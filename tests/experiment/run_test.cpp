// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "experiment/form1.h"
#include "experiment/number_text.h"
#include "recorder.h"
#include "tests/support/form1_texts.h"
#include "tests/support/tick_driver.h"

namespace experiment {
namespace {

using support::stopwatchDigits;
using support::TickDriver;

// Drives a form through Start, ticks and Reset, then checks the control properties that the user
// would see. Most run tests let a simulated clock deliver the ticks of both timers, while the tick
// tests further down call the handlers directly and need no clock. Start puts the ball at 1200,
// each ball tick moves it by 600 divided by the fall time shown in `t`, and a position beyond 6720
// lands it and stops both timers. The stopwatch counts on its own timer, so its digits depend on
// elapsed time and not on the ball's position.
class Run : public ::testing::Test {
  protected:
    Run() { form.form1_Load(); }

    // Checks the idle state shared by a freshly loaded form and a reset one. They differ in what
    // `v` and `t` hold, which the caller passes as `results`: empty after loading, "0" after
    // Reset.
    void expectReady(const char* results) {
        EXPECT_TRUE(form.k1.Enabled);
        EXPECT_FALSE(form.k2.Enabled);
        EXPECT_FALSE(form.time.Enabled);
        EXPECT_FALSE(form.time2.Enabled);
        EXPECT_EQ(form.bal.Top.get(), 720);
        EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 0");
        EXPECT_EQ(form.v.Caption.get(), results);
        EXPECT_EQ(form.t.Caption.get(), results);
    }

    // Plays the timers until neither is on, or until the clock has run that long.
    void playUntilStopped(std::int64_t limit = 24 * 3600 * 1000) {
        // The limit is a reading of the simulated clock and not a duration, so a test that has
        // already advanced the clock must add `driver.now()`. A tick due exactly at the limit is
        // still delivered. Without a limit, a ball that rises for ever would keep this loop going.
        while (driver.nextDue() && *driver.nextDue() <= limit) {
            driver.deliverNext();
        }
    }

    Form1 form;
    // Declared after `form` because it binds to it: members are built in this order and destroyed
    // in reverse, so the driver never outlives its form.
    TickDriver driver{form};
};

TEST_F(Run, StartsReady) {
    expectReady("");
    // The ball's interval stays 0 until a Start sets it to 62, whereas the stopwatch's 1000 is
    // there from loading.
    EXPECT_EQ(form.time.Interval.get(), 0);
    EXPECT_EQ(form.time2.Interval.get(), 1000);
    EXPECT_EQ(form.d.Text.get(), "0");
    EXPECT_EQ(form.l1.Caption.get(), "L");
    EXPECT_FALSE(driver.nextDue().has_value());
}

TEST_F(Run, StartSetsTheRunningStateBeforeTheFirstTick) {
    form.k1_Click();
    EXPECT_FALSE(form.k1.Enabled);
    EXPECT_TRUE(form.k2.Enabled);
    EXPECT_TRUE(form.time.Enabled);
    EXPECT_EQ(form.time.Interval.get(), 62);
    EXPECT_TRUE(form.time2.Enabled);
    EXPECT_EQ(form.time2.Interval.get(), 1000);
    EXPECT_EQ(form.bal.Top.get(), 1200);
    EXPECT_EQ(form.l1.Caption.get(), "1");
    EXPECT_EQ(driver.nextDue(), 62);
}

TEST_F(Run, ShowsTheDistanceExactlyAsTyped) {
    // The texts cover a number with a unit, no number, leading blanks, an exponent too large for a
    // double and nothing at all. The label must repeat each one unparsed, even where it yields no
    // usable distance.
    for (const char* typed : {"12 м", "abc", "  0.5", "1E400", ""}) {
        SCOPED_TRACE(typed);
        form.L.Text = typed;
        form.k1_Click();
        EXPECT_EQ(form.l1.Caption.get(), typed);
        form.k2_Click();
        EXPECT_EQ(form.l1.Caption.get(), typed);
    }
}

TEST_F(Run, DefaultRunLandsOnTheBallTick146AfterNineSeconds) {
    form.k1_Click();
    playUntilStopped();
    // The step is 600 / 15.83, about 37.9, and the way from 1200 to 6720 is 5520. After 145 ticks
    // the ball has covered about 5495 and after 146 about 5533, so tick 146 is the first to pass
    // the bottom. It falls at 9052 ms, just after the ninth second.
    EXPECT_EQ(driver.ballTicks(), 146);
    EXPECT_EQ(driver.stopwatchTicks(), 9);
    EXPECT_EQ(driver.now(), 146 * 62);
    EXPECT_EQ(form.bal.Top.get(), 6720);
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 9");
    EXPECT_FALSE(form.time.Enabled);
    EXPECT_FALSE(form.time2.Enabled);
    EXPECT_FALSE(form.k1.Enabled);
    EXPECT_TRUE(form.k2.Enabled);
    // Landed: nothing ticks any more.
    driver.advance(3600 * 1000);
    EXPECT_EQ(driver.ballTicks(), 146);
    EXPECT_EQ(driver.stopwatchTicks(), 9);
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 9");
}

TEST_F(Run, LandingSwitchesTheBallTimerOffFirst) {
    form.k1_Click();
    driver.advance(9000);  // 145 ball ticks and the ninth second
    Recorder recorder(form);
    driver.advance(146 * 62 - 9000);
    // The first `bal.Top` is the ordinary step, which overshoots to about 6733, and the last one
    // sets the ball back to 6720. Listeners therefore see a position below the bottom for a
    // moment, with both timers going off in between.
    const std::vector<std::string> expected = {"bal.Top", "time.Enabled", "time2.Enabled",
                                               "bal.Top"};
    EXPECT_EQ(recorder.writes, expected);
}

TEST_F(Run, ResetMidRunStopsEverything) {
    form.k1_Click();
    driver.advance(3000);
    ASSERT_EQ(stopwatchDigits(form), "0 0 : 0 3");
    // Makes sure the ball has really moved, so that finding it back at 720 below proves that Reset
    // put it there.
    ASSERT_GT(form.bal.Top.get(), 1200);
    form.k2_Click();
    expectReady("0");
    // Disabled timers alone would not show that nothing is still scheduled, so the tick counts are
    // compared across a further minute.
    const auto ballTicks = driver.ballTicks();
    const auto stopwatchTicks = driver.stopwatchTicks();
    driver.advance(60 * 1000);
    EXPECT_EQ(driver.ballTicks(), ballTicks);
    EXPECT_EQ(driver.stopwatchTicks(), stopwatchTicks);
    expectReady("0");
}

TEST_F(Run, ResetAfterLandingKeepsInputsDistanceAndMean) {
    form.r1.Text = "0.001";
    form.L.Text = "0.5 м";
    form.k1_Click();
    playUntilStopped();
    // Taken as a string before Reset, to compare with afterwards. With the other two diameters at
    // 0.004 the mean is 0.003, which differs from the initial "0", so a cleared field would be
    // noticed.
    const std::string mean = form.d.Text;
    form.k2_Click();
    expectReady("0");
    EXPECT_EQ(form.l1.Caption.get(), "0.5 м");
    EXPECT_EQ(form.d.Text.get(), mean);
    EXPECT_EQ(form.r1.Text.get(), "0.001");
    EXPECT_EQ(form.time.Interval.get(), 62);
}

// Reset is defined as these eleven writes in this order, each of which a listener hears: the
// stopwatch's digits from the tens of minutes down, its timer before the ball's, the ball back at
// its rest, «Старт» enabled before «Сброс» is disabled, and last the viscosity and the fall time.
TEST_F(Run, ResetWritesInItsOrder) {
    form.ro1.Text = "Медь";  // never lands
    form.k1_Click();
    // 671 seconds make 11 minutes 11 seconds, which leaves each of the four digits at 1. A digit
    // already at 0 would not be reported when Reset writes 0, and its entry would be absent from
    // the list.
    driver.advance((11 * 60 + 11) * 1000);
    ASSERT_EQ(stopwatchDigits(form), "1 1 : 1 1");
    Recorder recorder(form);
    form.k2_Click();
    const std::vector<std::string> expected = {
        "desminut.Caption", "minut.Caption", "dessecund.Caption", "secund.Caption",
        "time2.Enabled",    "time.Enabled",  "bal.Top",           "k1.Enabled",
        "k2.Enabled",       "v.Caption",     "t.Caption",
    };
    EXPECT_EQ(recorder.writes, expected);
}

// A write of the value a property already holds tells no one: a second Start with the same
// inputs writes the same interval, distance and mean again, and the window must not hear of them.
TEST_F(Run, SecondStartReportsOnlyWhatItChanged) {
    form.k1_Click();
    form.k2_Click();
    // Attached after the first Start and Reset, so the list holds the second Start's writes alone.
    Recorder recorder(form);
    form.k1_Click();
    const std::vector<std::string> expected = {
        "time2.Enabled", "bal.Top",    "time.Enabled", "v.Caption",
        "t.Caption",     "k2.Enabled", "k1.Enabled",
    };
    EXPECT_EQ(recorder.writes, expected);
}

TEST_F(Run, SecondStartBeginsAfresh) {
    form.k1_Click();
    driver.advance(5000);
    form.k2_Click();
    form.k1_Click();
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 0");
    EXPECT_EQ(form.bal.Top.get(), 1200);
    EXPECT_EQ(form.time.Interval.get(), 62);
    EXPECT_EQ(form.t.Caption.get(), "15.8322801211118");
    playUntilStopped(driver.now() + 60 * 1000);
    // The driver's counts run on across Reset: 5000 ms hold 80 whole intervals of 62 ms, and the
    // second run adds its full 146. A timer that kept its phase from the first run would land the
    // ball at a different moment.
    EXPECT_EQ(driver.ballTicks(), 80 + 146);
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 9");
}

TEST_F(Run, QuickFallLandsBeforeTheFirstSecond) {
    form.L.Text = "0.063162096195262";  // a fall time of 1 s
    form.k1_Click();
    ASSERT_EQ(form.t.Caption.get(), "1");
    playUntilStopped();
    // A fall time of 1 gives steps of 600: nine reach 6600 and the tenth passes 6720. That is 620
    // ms, before the stopwatch's first tick at 1000 ms.
    EXPECT_EQ(driver.ballTicks(), 10);
    EXPECT_EQ(driver.stopwatchTicks(), 0);
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 0");
    EXPECT_EQ(form.bal.Top.get(), 6720);
}

TEST_F(Run, ZeroFallTimeEndsTheRunAtTheFirstBallTick) {
    // This first Start and Reset leave "0" in `v`. On a newly loaded form `v` is empty, and an
    // unknown liquid would then give no fall time at all.
    form.k1_Click();
    form.k2_Click();
    form.ro2.Text = "Вода";  // unknown: `v` keeps the "0" of Reset
    ASSERT_EQ(form.k1_Click(), StartOutcome::FallTime);
    ASSERT_EQ(form.t.Caption.get(), "0");
    playUntilStopped();
    EXPECT_EQ(driver.ballTicks(), 1);
    // A step of 600 / 0 is not taken: the tick switches the timers off and leaves the ball where
    // Start put it.
    EXPECT_EQ(form.bal.Top.get(), 1200);
    EXPECT_EQ(stopwatchDigits(form), "0 0 : 0 0");
    EXPECT_FALSE(form.time.Enabled);
    EXPECT_FALSE(form.time2.Enabled);
    EXPECT_TRUE(form.k2.Enabled);
}

TEST_F(Run, NegativeFallTimeRisesWithoutLimitUntilReset) {
    form.ro1.Text = "Медь";
    form.k1_Click();
    ASSERT_EQ(form.t.Caption.get(), "-126.783893985729");
    driver.advance((60 * 60 + 40) * 1000);
    EXPECT_LT(form.bal.Top.get(), -1000);
    EXPECT_TRUE(form.time.Enabled);
    // The tens of minutes go on to 6 instead of wrapping at the hour.
    EXPECT_EQ(stopwatchDigits(form), "6 0 : 4 0");
    form.k2_Click();
    expectReady("0");
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One fall time and the state expected after at most `ticks` ball ticks. `landed` also stands for
// both timers being off.
struct BallCase {
    const char* name;
    const char* fallTime;
    int ticks;
    float top;
    bool landed;
};

TEST(BallTick, StepsByTheFallTime) {
    // Landing needs a position strictly beyond 6720. With 2.5 the step is 240, so 23 ticks reach
    // exactly 1200 + 5520 = 6720 and the ball is still running; tick 24 lands it. Tiny positive
    // times overflow to an infinite step, which also counts as beyond. With 1E+15 the step of
    // 6E-13 is lost when the sum is rounded to single precision, so the ball stays at 1200.
    const BallCase cases[] = {
        {"T 1, first tick", "1", 1, 1800, false},
        {"T 1, ninth tick", "1", 9, 6600, false},
        {"T 1, tenth tick lands", "1", 10, 6720, true},
        {"T 2.5 reaches exactly 6720 and goes on", "2.5", 23, 6720, false},
        {"T 2.5 lands on the 24th tick", "2.5", 24, 6720, true},
        {"T 16 before landing", "16", 147, 6712.5, false},
        {"T 16 lands on the 148th tick", "16", 148, 6720, true},
        {"step beyond the whole tube", "0.1", 1, 6720, true},
        {"T just below 600 / 5520", "0.1086", 1, 6720, true},
        {"T just above 600 / 5520", "0.11", 1, static_cast<float>(1200 + 600 / 0.11), false},
        {"step beyond single precision lands", "1E-40", 1, 6720, true},
        {"step beyond double precision lands", "4.94065645841247E-324", 1, 6720, true},
        {"negative T rises", "-1", 3, -600, false},
        {"negative step beyond single precision", "-1E-40", 2, -kInfinity, false},
        {"very large T stays", "1E+15", 50, 1200, false},
        {"zero T writes no position", "0", 1, 1200, true},
        {"no number writes no position", "", 1, 1200, true},
    };
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 form;
        form.k1_Click();
        // Replaces the result Start has just computed, so that a row can set any fall time,
        // including ones no inputs would easily produce. Start is still needed to enable the
        // timers and place the ball at 1200.
        form.t.Caption = c.fallTime;
        // Landing ends the loop early, so the exact tick is pinned by pairs of rows: 9 and 10, 23
        // and 24, 147 and 148.
        for (int i = 0; i < c.ticks && form.time.Enabled; ++i) {
            form.time_Timer();
        }
        EXPECT_EQ(form.bal.Top.get(), c.top);
        EXPECT_EQ(form.time.Enabled.get(), !c.landed);
        EXPECT_EQ(form.time2.Enabled.get(), !c.landed);
    }
}

TEST(BallTick, NeverLeavesTheBallBeyondTheBottom) {
    for (const char* fallTime : {"0.5", "1.7", "3.3", "15.8322801211118", "0.001"}) {
        SCOPED_TRACE(fallTime);
        Form1 form;
        form.k1_Click();
        form.t.Caption = fallTime;
        // Needs no tick limit because each listed time is positive and its step large enough to
        // move the ball, so every run lands.
        while (form.time.Enabled) {
            form.time_Timer();
            EXPECT_LE(form.bal.Top.get(), 6720);
        }
        EXPECT_EQ(form.bal.Top.get(), 6720);
    }
}

TEST(ToSingle, RoundsLikeIeee754AtTheEndsOfTheRange) {
    const double largest = std::numeric_limits<float>::max();
    // Neighbouring floats just below 2^128 are 2^104 apart, so this is half that spacing. A
    // quarter of the spacing above the largest float rounds back to it, while exactly half is a
    // tie that goes to infinity.
    const double halfUnit = std::ldexp(1.0, 103);
    EXPECT_EQ(toSingle(1200.0), 1200.0F);
    EXPECT_EQ(toSingle(largest), std::numeric_limits<float>::max());
    EXPECT_EQ(toSingle(largest + halfUnit / 2), std::numeric_limits<float>::max());
    EXPECT_EQ(toSingle(largest + halfUnit), kInfinity);
    EXPECT_EQ(toSingle(-(largest + halfUnit / 2)), -std::numeric_limits<float>::max());
    EXPECT_EQ(toSingle(-1e300), -kInfinity);
    EXPECT_EQ(toSingle(std::numeric_limits<double>::infinity()), kInfinity);
}

// `ticks` is the total since the form was created, not the number to add.
struct StopwatchCase {
    int ticks;
    const char* display;
};

TEST(StopwatchTick, CarriesThroughMinutesAndTensOfMinutes) {
    // Must stay in ascending order, because one form is carried through all rows. The tens of
    // minutes have no upper limit: 6000 seconds are 100 minutes, shown as "10 0", and 108000 are
    // 1800 minutes, shown as "180 0".
    const StopwatchCase cases[] = {
        {1, "0 0 : 0 1"},     {9, "0 0 : 0 9"},     {10, "0 0 : 1 0"},       {59, "0 0 : 5 9"},
        {60, "0 1 : 0 0"},    {599, "0 9 : 5 9"},   {600, "1 0 : 0 0"},      {5999, "9 9 : 5 9"},
        {6000, "10 0 : 0 0"}, {6600, "11 0 : 0 0"}, {108000, "180 0 : 0 0"},
    };
    Form1 form;
    int done = 0;
    for (const StopwatchCase& c : cases) {
        SCOPED_TRACE(c.ticks);
        for (; done < c.ticks; ++done) {
            form.time2_Timer();
            // Checked after each tick and not just at the listed ones, so a digit left at its
            // carry value for a single second would be caught.
            ASSERT_NE(form.secund.Caption.get(), "10");
            ASSERT_NE(form.dessecund.Caption.get(), "6");
            ASSERT_NE(form.minut.Caption.get(), "10");
        }
        EXPECT_EQ(stopwatchDigits(form), c.display);
    }
}

TEST(StopwatchTick, CountsTheSameInTheCommaLocale) {
    Form1 form;
    form.setDecimalSeparator(",");
    // 671 ticks take the count through a carry out of each lower digit, so all of them are read
    // back and rewritten under the comma setting.
    for (int i = 0; i < 671; ++i) {
        form.time2_Timer();
    }
    EXPECT_EQ(stopwatchDigits(form), "1 1 : 1 1");
}

TEST(TickDriver, TimerSwitchedOnInsideAHandlerTicksOnlyAfterItsInterval) {
    Form1 form;
    TickDriver driver(form);
    form.k1_Click();
    EXPECT_EQ(driver.ballTicks(), 0);
    EXPECT_EQ(driver.nextDue(), 62);
    driver.advance(61);
    EXPECT_EQ(driver.ballTicks(), 0);
    driver.advance(1);
    EXPECT_EQ(driver.ballTicks(), 1);
    EXPECT_EQ(driver.stopwatchTicks(), 0);
    // Brings the clock to exactly 1000 ms: the stopwatch ticks for the first time, and the ball
    // has had 16 ticks, the last at 992 ms.
    driver.advance(938);
    EXPECT_EQ(driver.stopwatchTicks(), 1);
    EXPECT_EQ(driver.ballTicks(), 16);
}

TEST(TickDriver, NoIntervalNoTick) {
    Form1 form;
    TickDriver driver(form);
    form.time.Enabled = true;  // the ball timer's interval is still 0
    driver.advance(10000);
    EXPECT_EQ(driver.ballTicks(), 0);
    // An enabled timer with interval 0 has no due time, so it cannot hold the clock at one moment
    // with endless ticks.
    EXPECT_FALSE(driver.nextDue().has_value());
}

}  // namespace
}  // namespace experiment
