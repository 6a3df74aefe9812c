// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experiment/form1.h"
#include "experiment/number_text.h"
#include "recorder.h"

namespace experiment {
namespace {

// Holds the texts as a user would type them. Cases list leading fields by position or name single
// ones, and the rest keep these defaults, so {.L = "abc"} changes the distance alone.
struct Inputs {
    std::string r1 = "0.004";
    std::string r2 = "0.004";
    std::string r3 = "0.004";
    std::string ro1 = "Свинец";
    std::string ro2 = "Глицерин";
    std::string L = "1";
};

// Overwrites all six input fields, so a case does not depend on what the form held before. The
// result fields are left alone.
void typeInputs(Form1& form, const Inputs& inputs) {
    form.r1.Text = inputs.r1;
    form.r2.Text = inputs.r2;
    form.r3.Text = inputs.r3;
    form.ro1.Text = inputs.ro1;
    form.ro2.Text = inputs.ro2;
    form.L.Text = inputs.L;
}

// Lets one table serve both separators: "0.004" becomes "0,004", while "3E-05" has no period and
// stays as it is.
std::string WithComma(std::string text) {
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

// The expected texts are written with a period; the test converts them when the form uses a comma.
struct ResultCase {
    const char* name;
    Inputs inputs;
    const char* d;
    const char* v;
    const char* t;
};

// The times can be checked against the first row, as the fall time goes with the inverse square of
// the mean diameter. Where a comma ends the first diameter it reads as 0, the mean is 0.008 / 3,
// and 15.8323 × 2.25 gives 35.6226. A material name must match exactly: another letter case or a
// trailing blank turns the time negative but still counts as a result. A distance without a number
// reads as 0 and gives a time of 0.
const ResultCase kResults[] = {
    {"start values", {}, "0.004", "1.393", "15.8322801211118"},
    {"iron in oil",
     {"0.003", "0.0032", "0.0031", "Железо", "Масло машинное", "0.5"},
     "0.0031",
     "0.113",
     "1.54551468251258"},
    {"uneven diameters: the rounded mean is squared",
     {"0.001", "0.002", "0.004"},
     "0.00233333333333333",
     "1.393",
     "46.5275170906145"},
    {"a comma ends a diameter", {"0,004"}, "0.00266666666666667", "1.393", "35.6226302725015"},
    {"material in another letter case", {.ro1 = "свинец"}, "0.004", "1.393", "-126.783893985729"},
    {"material with a trailing blank", {.ro1 = "Свинец "}, "0.004", "1.393", "-126.783893985729"},
    {"very small diameters",
     {"0.00003", "0.00003", "0.00003"},
     "3E-05",
     "1.393",
     "281462.757708655"},
    {"aluminium in oil",
     {"0.002", "0.003", "0.0025", "Алюминий", "Масло машинное", "0.25"},
     "0.0025",
     "0.113",
     "4.60754332313965"},
    {"signs, exponents and units in the inputs",
     {"+0.005мм", "0.005", "5e-3", "Олово", "Глицерин", " 2.0 м"},
     "0.005",
     "1.393",
     "34.0228060266528"},
    {"distance without a number", {.ro2 = "Масло машинное", .L = "abc"}, "0.004", "0.113", "0"},
    // Squares whose last digit a pow call of the C library gets wrong.
    {"large equal diameters",
     {"0.3176", "0.3176", "0.3176"},
     "0.3176",
     "1.393",
     "0.00251132234217459"},
    {"iron in oil over a long distance",
     {"0.0794", "0.0794", "0.0794", "Железо", "Масло машинное", "230"},
     "0.0794",
     "0.113",
     "1.08371067095075"},
};

class Computation : public ::testing::TestWithParam<const char*> {};

TEST_P(Computation, ShowsTheResultsInTheLocaleSeparator) {
    // Copied into a string so that the comparison with "," below compares text and not pointers.
    const std::string separator = GetParam();
    for (const ResultCase& c : kResults) {
        SCOPED_TRACE(c.name);
        // A new form for each case, because the viscosity shown by one run can carry over into the
        // next.
        Form1 form;
        form.setDecimalSeparator(separator);
        form.form1_Load();
        typeInputs(form, c.inputs);
        EXPECT_EQ(form.k1_Click(), StartOutcome::FallTime);
        // An empty separator falls into the second branch, so those results are expected with a
        // period.
        const auto shown = [&](const char* text) {
            return separator == "," ? WithComma(text) : std::string(text);
        };
        EXPECT_EQ(form.d.Text.get(), shown(c.d));
        EXPECT_EQ(form.v.Caption.get(), shown(c.v));
        EXPECT_EQ(form.t.Caption.get(), shown(c.t));
        // The inputs stay as typed.
        EXPECT_EQ(form.r1.Text.get(), c.inputs.r1);
        EXPECT_EQ(form.L.Text.get(), c.inputs.L);
        EXPECT_EQ(form.ro1.Text.get(), c.inputs.ro1);
    }
}

// An empty separator, from a locale that names none, is taken for the period.
INSTANTIATE_TEST_SUITE_P(Separators, Computation, ::testing::Values(".", ",", ""));

// The first form only supplies the two lists. Each pair runs on a form of its own, so no viscosity
// from an earlier pair can hide a liquid that fails to set one.
TEST(Computation, EveryListedMaterialInEveryListedLiquidFallsForward) {
    Form1 form;
    for (const std::string& material : form.ro1.List) {
        for (const std::string& liquid : form.ro2.List) {
            SCOPED_TRACE(material + " / " + liquid);
            Form1 fresh;
            fresh.ro1.Text = material;
            fresh.ro2.Text = liquid;
            ASSERT_EQ(fresh.k1_Click(), StartOutcome::FallTime);
            // A caption that cannot be read counts as 0 and so fails the comparison, just as a
            // negative time would.
            EXPECT_GT(ReadNumber(fresh.t.Caption.get()).value_or(0), 0);
        }
    }
}

// Runs once with a known liquid, resets, then starts with a liquid that is not listed. The second
// run must neither bring back 0.113 nor refuse to start. Before the first Reset the caption is
// still empty, and the same liquid ends in NoViscosity, as the table further down shows.
TEST(Computation, UnknownLiquidKeepsTheViscosityShownBefore) {
    Form1 form;
    form.form1_Load();
    form.ro2.Text = "Масло машинное";
    ASSERT_EQ(form.k1_Click(), StartOutcome::FallTime);
    form.k2_Click();
    EXPECT_EQ(form.v.Caption.get(), "0");
    // After a Reset the viscosity reads 0, so a listed material gives a fall time of 0.
    form.ro2.Text = "Вода";
    EXPECT_EQ(form.k1_Click(), StartOutcome::FallTime);
    EXPECT_EQ(form.v.Caption.get(), "0");
    EXPECT_EQ(form.t.Caption.get(), "0");
}

// An empty `v` means that the run stopped before a viscosity was shown, which tells early failures
// from late ones.
struct FailureCase {
    const char* name;
    Inputs inputs;
    bool afterReset;  // a run and a Reset first, which leave "0" in `v`
    StartOutcome outcome;
    const char* d;
    const char* v;
};

TEST(Computation, StartWithoutAResultLeavesNothingTicking) {
    // The cases fix which check wins and what is already shown by then. A diameter of 1e-200 is
    // shown, but its square underflows to 0 and counts as zero. 1e-160 has a square that is tiny
    // but not 0, so there the quotient overflows instead. 1e200 is shown before its square
    // overflows, and no viscosity follows. An unknown liquid together with zero diameters reports
    // the missing viscosity, not the diameter.
    const FailureCase cases[] = {
        {"zero diameters", {"0", "0", "0"}, false, StartOutcome::ZeroDiameter, "0", "1.393"},
        {"diameters without numbers",
         {"abc", "", "0,4"},
         false,
         StartOutcome::ZeroDiameter,
         "0",
         "1.393"},
        {"diameter whose square underflows",
         {"1e-200", "1e-200", "1e-200"},
         false,
         StartOutcome::ZeroDiameter,
         "1E-200",
         "1.393"},
        {"both names unknown",
         {.ro1 = "x", .ro2 = "y"},
         true,
         StartOutcome::EqualDensities,
         "0.004",
         "0"},
        {"unknown liquid before the first Reset",
         {.ro2 = "Вода"},
         false,
         StartOutcome::NoViscosity,
         "0.004",
         ""},
        {"unknown liquid and zero diameter before the first Reset",
         {"0", "0", "0", "Свинец", "Вода"},
         false,
         StartOutcome::NoViscosity,
         "0",
         ""},
        {"distance beyond the range",
         {.L = "1E400"},
         false,
         StartOutcome::OutOfRange,
         "0.004",
         "1.393"},
        {"numerator beyond the range",
         {.L = "1e308"},
         false,
         StartOutcome::OutOfRange,
         "0.004",
         "1.393"},
        {"sum of diameters beyond the range",
         {"1e308", "1e308", "0"},
         false,
         StartOutcome::OutOfRange,
         "0",
         ""},
        {"square of the diameter beyond the range",
         {"1e200", "1e200", "1e200"},
         false,
         StartOutcome::OutOfRange,
         "1E+200",
         ""},
        {"fall time beyond the range",
         {"1e-160", "1e-160", "1e-160"},
         false,
         StartOutcome::OutOfRange,
         "1E-160",
         "1.393"},
        {"diameters of both infinities",
         {"1e999", "-1e999", "1"},
         false,
         StartOutcome::OutOfRange,
         "0",
         ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Form1 form;
        form.form1_Load();
        // The first run uses the values from form1_Load. Typing the case's unknown names before it
        // would make the ASSERT fail.
        if (c.afterReset) {
            ASSERT_EQ(form.k1_Click(), StartOutcome::FallTime);
            form.k2_Click();
        }
        typeInputs(form, c.inputs);
        EXPECT_EQ(form.k1_Click(), c.outcome);
        EXPECT_EQ(form.d.Text.get(), c.d);
        EXPECT_EQ(form.v.Caption.get(), c.v);
        EXPECT_EQ(form.t.Caption.get(), "");
        // Start switches both timers on before it computes, so a run without a result has to end
        // with both off.
        EXPECT_FALSE(form.time.Enabled);
        EXPECT_FALSE(form.time2.Enabled);
        EXPECT_FALSE(form.k1.Enabled);
        EXPECT_TRUE(form.k2.Enabled);
        // The ball remains where Start put it; only the Reset below brings it back to 720.
        EXPECT_EQ(form.bal.Top.get(), 1200);
        // The label repeats the typed distance unchanged, even when it is no usable number, such
        // as "1E400".
        EXPECT_EQ(form.l1.Caption.get(), c.inputs.L);
        // Reset leads back to the ready state as after any run.
        form.k2_Click();
        EXPECT_TRUE(form.k1.Enabled);
        EXPECT_FALSE(form.k2.Enabled);
        EXPECT_EQ(form.bal.Top.get(), 720);
    }
}

// Start is defined as these writes in this order: the stopwatch's timer on, the ball at its start,
// the ball's timer on with its interval, the distance beside the tube; then the computation's mean
// diameter, viscosity and fall time; then «Сброс» enabled before «Старт» is disabled.
TEST(Computation, WritesItsResultsInOrderBetweenTheRunControlSteps) {
    Form1 form;
    form.form1_Load();
    // Attached after form1_Load, so that writes made while loading stay out of the list.
    Recorder recorder(form);
    form.k1_Click();
    const std::vector<std::string> expected = {
        "time2.Enabled", "bal.Top",   "time.Enabled", "time.Interval", "l1.Caption",
        "d.Text",        "v.Caption", "t.Caption",    "k2.Enabled",    "k1.Enabled",
    };
    // Comparing whole lists makes a missing, repeated or extra write fail as well as a wrong
    // order.
    EXPECT_EQ(recorder.writes, expected);
}

}  // namespace
}  // namespace experiment
