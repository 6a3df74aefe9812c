// SPDX-License-Identifier: GPL-3.0-or-later
#include "form1.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "number_text.h"
#include "reference_data.h"

namespace experiment {
namespace {

constexpr Twips kStartTop = 1200;
constexpr Twips kResetTop = 720;
constexpr Twips kLandingTop = 6720;
constexpr double kStepNumerator = 600;
constexpr std::int32_t kBallInterval = 62;  // 1000 / 16 = 62.5, rounded half to even

}  // namespace

float toSingle(double value) {
    constexpr double kLargest = FLT_MAX;
    if (!(std::fabs(value) > kLargest)) {
        return static_cast<float>(value);  // in range, or NaN
    }
    // The unit in the last place of the largest float is 2^104; a tie rounds to the infinity.
    const double halfUnit = std::ldexp(1.0, 103);
    const float sign = value > 0 ? 1.0F : -1.0F;
    return std::fabs(value) < kLargest + halfUnit ? sign * FLT_MAX
                                                  : sign * std::numeric_limits<float>::infinity();
}

void Form1::setDecimalSeparator(std::string separator) {
    decimalSeparator_ = separator.empty() ? "." : std::move(separator);
}

std::string Form1::format(double value) const {
    return FormatNumber(value, decimalSeparator_);
}

std::optional<double> Form1::read(std::string_view text) const {
    return ReadNumber(text, decimalSeparator_);
}

void Form1::form1_Load() {
    k2.Enabled = false;
}

StartOutcome Form1::k1_Click() {
    time2.Enabled = true;
    bal.Top = kStartTop;
    time.Enabled = true;
    time.Interval = kBallInterval;
    l1.Caption = L.Text;
    const StartOutcome outcome = computeFallTime();
    if (outcome != StartOutcome::FallTime) {
        // No fall time for this run: nothing may tick on it, and Reset leads back to ready.
        endRun();
        t.Caption = std::string();
    }
    k2.Enabled = true;
    k1.Enabled = false;
    return outcome;
}

// Stokes' law: fall time = 18 · L · η / (D² · g · (ρ_ball − ρ_liquid)). Every value the window
// shows goes through its text before it is used again. The first step without a finite result
// ends the computation.
StartOutcome Form1::computeFallTime() {
    const double r2Value = ReadLeadingNumber(r2.Text.get());
    const double r3Value = ReadLeadingNumber(r3.Text.get());
    const double r1Value = ReadLeadingNumber(r1.Text.get());
    const double mean = ((r1Value + r2Value) + r3Value) / kMeasurements;
    if (!std::isfinite(mean)) {
        return StartOutcome::OutOfRange;
    }
    d.Text = format(mean);
    // `d` always reads back what was just written into it. Squared by one multiplication, the
    // correctly rounded square: the C library's pow may miss it by a unit in the last place.
    const double diameter = *read(d.Text.get());
    const double diameterSquared = diameter * diameter;
    if (!std::isfinite(diameterSquared)) {
        return StartOutcome::OutOfRange;
    }

    std::optional<double> ballDensity;
    for (const Material& material : kMaterials) {
        if (ro1.Text.get() == material.name) {
            ballDensity = material.density;
        }
    }
    std::optional<std::int16_t> liquidDensity;
    for (const Liquid& liquid : kLiquids) {
        if (ro2.Text.get() == liquid.name) {
            liquidDensity = liquid.density;
            v.Caption = format(liquid.storedViscosity / kViscosityScale);
        }
    }

    const double distance = ReadLeadingNumber(L.Text.get());
    if (!std::isfinite(distance)) {
        return StartOutcome::OutOfRange;
    }
    const std::string viscosityText = v.Caption;
    const double liquidDensityRead =
        ReadLeadingNumber(liquidDensity ? format(*liquidDensity) : std::string());
    const std::optional<double> viscosity = read(viscosityText);
    if (!viscosity) {
        return StartOutcome::NoViscosity;
    }
    const double numerator = (distance * kStokesFactor) * *viscosity;
    if (!std::isfinite(numerator)) {
        return StartOutcome::OutOfRange;
    }
    const double ballDensityRead =
        ReadLeadingNumber(ballDensity ? format(*ballDensity) : std::string());
    const double difference = ballDensityRead - liquidDensityRead;
    const double denominator = (diameterSquared * kGravity) * difference;
    if (denominator == 0) {
        return difference == 0 ? StartOutcome::EqualDensities : StartOutcome::ZeroDiameter;
    }
    const double fallTime = numerator / denominator;
    if (!std::isfinite(denominator) || !std::isfinite(fallTime)) {
        return StartOutcome::OutOfRange;
    }
    t.Caption = format(fallTime);
    return StartOutcome::FallTime;
}

void Form1::k2_Click() {
    desminut.Caption = "0";
    minut.Caption = "0";
    dessecund.Caption = "0";
    secund.Caption = "0";
    time2.Enabled = false;
    time.Enabled = false;
    bal.Top = kResetTop;
    k1.Enabled = true;
    k2.Enabled = false;
    v.Caption = "0";
    t.Caption = "0";
}

void Form1::endRun() {
    time.Enabled = false;
    time2.Enabled = false;
}

void Form1::time_Timer() {
    const std::string fallTimeText = t.Caption;
    const Twips top = bal.Top;
    const std::optional<double> fallTime = read(fallTimeText);
    // A fall time of 0 (or none) gives no step: the run ends with the ball where it is.
    if (!fallTime || *fallTime == 0 || std::isnan(*fallTime)) {
        endRun();
        return;
    }
    bal.Top = toSingle(kStepNumerator / *fallTime + static_cast<double>(top));
    if (bal.Top > kLandingTop) {
        endRun();
        bal.Top = kLandingTop;
    }
}

void Form1::countUp(Label& digit) {
    digit.Caption = format(read(digit.Caption.get()).value_or(0) + 1);
}

void Form1::time2_Timer() {
    countUp(secund);
    if (read(secund.Caption.get()) == 10.0) {
        secund.Caption = "0";
        countUp(dessecund);
    }
    if (read(dessecund.Caption.get()) == 6.0) {
        countUp(minut);
        dessecund.Caption = "0";
    }
    if (read(minut.Caption.get()) == 10.0) {
        countUp(desminut);
        minut.Caption = "0";
    }
}

}  // namespace experiment
