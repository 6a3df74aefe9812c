// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

#include "allocation_count.h"
#include "experiment/form1.h"
#include "tests/support/form1_texts.h"
#include "tests/support/tick_driver.h"

namespace experiment {
namespace {

using support::inputText;
using support::kInputs;

constexpr std::size_t kMegabyte = 1 << 20;

// A text of exactly `size` bytes: `head`, then `piece` as often as it fits, then blanks.
std::string Fill(std::string head, std::string_view piece, std::size_t size) {
    head.reserve(size);
    while (head.size() + piece.size() <= size) {
        head += piece;
    }
    head.append(size - head.size(), ' ');
    return head;
}

// Texts of any length in which no number leads.
struct Filler {
    const char* name;
    std::string_view piece;
};

constexpr std::array<Filler, 6> kNoNumber{{
    {"letters", "abcxyzE"},
    {"Cyrillic", "Вязкость"},
    {"control characters", "\x01\x02\x1b\x7f\r\n\b"},
    {"invalid UTF-8", "\xff\xfe\xc0\x80\xed\xa0\x80"},
    {"a lone sign", "-+"},
    {"Cyrillic digit look-alikes", "Оз"},
}};

// What Start shows with one input changed and the others at their start values.
struct Shown {
    StartOutcome outcome;
    const char* mean;
    const char* fallTime;
};

constexpr Shown kStartValues{StartOutcome::FallTime, "0.004", "15.8322801211118"};
constexpr Shown kOneDiameterZero{StartOutcome::FallTime, "0.00266666666666667", "35.6226302725015"};
constexpr Shown kMeanOutOfRange{StartOutcome::OutOfRange, "0", ""};
constexpr Shown kDistanceOutOfRange{StartOutcome::OutOfRange, "0.004", ""};

// Each input holding a text without a number, or without a known name.
constexpr std::array<Shown, 6> kNothingIn{{
    kOneDiameterZero,
    kOneDiameterZero,
    kOneDiameterZero,
    {StartOutcome::FallTime, "0.004", "-126.783893985729"},  // no ball density
    {StartOutcome::NoViscosity, "0.004", ""},                // nothing in `v` yet
    {StartOutcome::FallTime, "0.004", "0"},                  // no distance
}};

// A window just opened, with its timers on the simulated clock.
struct Window {
    Window() { form.form1_Load(); }

    // Types `text` into one input, starts a run and plays a second of it.
    StartOutcome start(const char* input, const std::string& text) {
        inputText(form, input) = text;
        const StartOutcome outcome = form.k1_Click();
        driver.advance(1000);
        return outcome;
    }

    void expectShown(const Shown& shown, StartOutcome outcome) const {
        EXPECT_EQ(outcome, shown.outcome);
        EXPECT_EQ(form.d.Text.get(), shown.mean);
        EXPECT_EQ(form.t.Caption.get(), shown.fallTime);
        // The distance beside the tube is the text as typed, whatever it holds.
        EXPECT_TRUE(form.l1.Caption.get() == form.L.Text.get());
        EXPECT_LE(form.bal.Top.get(), 6720);
    }

    Form1 form;
    support::TickDriver driver{form};
};

TEST(HugeInput, MegabyteWithoutANumberReadsAsNothingInEveryInput) {
    for (std::size_t i = 0; i < kInputs.size(); ++i) {
        for (const Filler& filler : kNoNumber) {
            SCOPED_TRACE(std::string(kInputs[i]) + ", " + filler.name);
            Window window;
            const StartOutcome outcome =
                window.start(kInputs[i], Fill("", filler.piece, kMegabyte));
            window.expectShown(kNothingIn[i], outcome);
        }
    }
}

struct NumberCase {
    const char* name;
    const char* input;
    const char* head;
    std::string_view piece;
    const char* tail;
    Shown shown;
};

// Numbers that fill a megabyte, or that a megabyte of blanks, zeros or letters surrounds.
const std::array<NumberCase, 10> kNumbers{{
    {"zeros after the last digit", "r1", "0.004", "0", "", kStartValues},
    {"blanks after the number", "r2", "0.004", " ", "", kStartValues},
    {"blanks before the number", "r3", "", " ", "0.004", kStartValues},
    {"letters after the number", "L", "1.", "0", "м", kStartValues},
    {"an exponent of a megabyte of zeros", "r1", "4e-", "0", "3", kStartValues},
    {"a signed exponent of zeros", "L", "1e+", "0", "", kStartValues},
    {"a megabyte of digits", "r1", "", "4", "", kMeanOutOfRange},
    {"a distance of a megabyte of digits", "L", "1", "0", "", kDistanceOutOfRange},
    {"a fraction too small for a double", "r2", "0.", "0", "4", kOneDiameterZero},
    {"a megabyte of digits after a comma", "r3", "0,", "4", "", kOneDiameterZero},
}};

TEST(HugeInput, MegabyteNumberReadsAsItsLeadingNumber) {
    for (const NumberCase& number : kNumbers) {
        SCOPED_TRACE(number.name);
        const std::string tail = number.tail;
        const std::string text = Fill(number.head, number.piece, kMegabyte - tail.size()) + tail;
        Window window;
        const StartOutcome outcome = window.start(number.input, text);
        window.expectShown(number.shown, outcome);
    }
}

// Start's work grows with the text it copies and reads, and no faster: twice the text costs
// the same allocations and at most twice the bytes. Counted, not timed.
TEST(HugeInput, StartCostsNoMoreThanTwiceForTwiceTheText) {
    for (const char* input : kInputs) {
        for (const std::string_view piece :
             {std::string_view("0.004"), std::string_view(" 7"), std::string_view("Ёж\xff")}) {
            SCOPED_TRACE(std::string(input) + ", " + std::string(piece));
            std::array<std::size_t, 2> allocations{};
            std::array<std::size_t, 2> bytes{};
            for (std::size_t size : {std::size_t{1}, std::size_t{2}}) {
                Window window;
                inputText(window.form, input) = Fill("", piece, size * kMegabyte);
                hostile::AllocationCount count;
                window.form.k1_Click();
                window.driver.advance(1000);
                allocations[size - 1] = count.allocations();
                bytes[size - 1] = count.bytes();
            }
            EXPECT_LE(allocations[1], allocations[0]);
            EXPECT_LE(bytes[1], 2 * bytes[0] + 64);
        }
    }
}

}  // namespace
}  // namespace experiment
