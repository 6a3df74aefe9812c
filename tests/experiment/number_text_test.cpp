// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace experiment {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The text is a std::string because one case is put together at run time from 401 digits.
struct LeadingCase {
    const char* name;
    std::string text;
    double expected;
};

// Reading stops at the first character that cannot continue the number, and what came before
// counts: "3,5" gives 3, and "1e+" gives 1 because an exponent without digits is dropped whole.
// Text with no number gives 0, not an error, and values beyond the range become infinity. Leading
// blanks and tabs are skipped, but a no-break space is not, and only ASCII digits count.
TEST(ReadLeadingNumber, ReadsTheLongestLeadingNumber) {
    const LeadingCase cases[] = {
        {"empty", "", 0},
        {"blanks only", "   ", 0},
        {"letters", "abc", 0},
        {"plain", "0.004", 0.004},
        {"leading blanks", "   0.004", 0.004},
        {"leading tab", "\t1", 1},
        {"minus", "-2.5", -2.5},
        {"plus", "+3", 3},
        {"exponent", "1.5E3", 1500},
        {"lower-case exponent", "1.5e-3", 0.0015},
        {"exponent with plus", "2E+2", 200},
        {"trailing unit", "12 м", 12},
        {"unit without blank", "0.5м", 0.5},
        {"a comma ends the number", "0,004", 0},
        {"digits before the comma", "3,5", 3},
        {"fraction without integer", ".5", 0.5},
        {"point without fraction", "5.", 5},
        {"point alone", ".", 0},
        {"sign alone", "-", 0},
        {"sign and point", "-.", 0},
        {"exponent without digits", "1e", 1},
        {"exponent sign without digits", "1e+", 1},
        {"text after the exponent", "1E5x", 1e5},
        {"second point", "1.2.3", 1.2},
        {"blank inside ends the number", "1 000", 1},
        {"sign after blank", "- 5", 0},
        {"hexadecimal is not read", "0x10", 0},
        {"inf is not a number", "inf", 0},
        {"nan is not a number", "nan", 0},
        {"overflow", "1e999", kInfinity},
        {"negative overflow", "-1e999", -kInfinity},
        {"long overflow", "9" + std::string(400, '9'), kInfinity},
        {"huge exponent", "1e99999999999999999999", kInfinity},
        {"underflow", "1e-999", 0},
        {"smallest subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324},
        {"leading zeros", "000.25", 0.25},
        {"long fraction rounds", "0.1000000000000000055511151231257827", 0.1},
        {"arabic-indic digits", "\xD9\xA1\xD9\xA2", 0},
        {"fullwidth digit", "\xEF\xBC\x91", 0},
        {"no-break space first",
         "\xC2\xA0"
         "1",
         0},
    };
    for (const LeadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact comparison, so a result one bit off fails. It cannot tell -0 from 0, which is
        // why the sign has a test of its own.
        EXPECT_EQ(ReadLeadingNumber(c.text), c.expected) << '"' << c.text << '"';
    }
}

// Uses signbit because -0 == 0 holds. "-1e-999" is a number that underflows and keeps its minus,
// whereas "-" holds no digits and gives a plain 0.
TEST(ReadLeadingNumber, KeepsTheSignOfAZero) {
    EXPECT_TRUE(std::signbit(ReadLeadingNumber("-1e-999")));
    EXPECT_TRUE(std::signbit(ReadLeadingNumber("-0")));
    EXPECT_FALSE(std::signbit(ReadLeadingNumber("1e-999")));
    EXPECT_FALSE(std::signbit(ReadLeadingNumber("-")));
    // A sign and a period hold no number: the text reads as 0, not as a zero with a sign.
    EXPECT_FALSE(std::signbit(ReadLeadingNumber("-.")));
    EXPECT_FALSE(std::signbit(ReadLeadingNumber(" -.E5")));
}

// Both spellings are written out, which also shows where they agree: "1E-05" has no fraction and
// so no separator.
struct FormatCase {
    const char* name;
    double value;
    const char* period;
    const char* comma;
};

// Values from 0.0001 up to just below 1E+15 are written in fixed notation, others with an exponent
// of at least two digits. Fifteen nines therefore stay as they are, while sixteen nines round up
// to 1E+16. Trailing zeros are dropped, and a negative zero loses its sign.
TEST(FormatNumber, RoundsTo15DigitsWithTheLocaleSeparator) {
    const FormatCase cases[] = {
        {"fraction", 0.004, "0.004", "0,004"},
        {"viscosity", 139.3 / 100, "1.393", "1,393"},
        {"fall time", 25.074 / 1.5837264, "15.8322801211118", "15,8322801211118"},
        {"negative", -126.78389398572901, "-126.783893985729", "-126,783893985729"},
        {"a third", 1.0 / 3, "0.333333333333333", "0,333333333333333"},
        {"rounds up", 2.0 / 3, "0.666666666666667", "0,666666666666667"},
        {"integer", 62, "62", "62"},
        {"zero", 0.0, "0", "0"},
        {"negative zero", -0.0, "0", "0"},
        {"smallest fixed", 0.0001, "0.0001", "0,0001"},
        {"largest exponent below fixed", 0.00001, "1E-05", "1E-05"},
        {"square of the diameter", 1.6e-05, "1.6E-05", "1,6E-05"},
        {"tiny diameter", 0.00003, "3E-05", "3E-05"},
        {"largest fixed", 100000000000000.0, "100000000000000", "100000000000000"},
        {"fifteen nines", 999999999999999.0, "999999999999999", "999999999999999"},
        {"smallest exponent above fixed", 1e15, "1E+15", "1E+15"},
        {"rounding carries into the exponent", 9999999999999999.0, "1E+16", "1E+16"},
        {"sixteen digits", 123456789012345678.0, "1.23456789012346E+17", "1,23456789012346E+17"},
        {"three exponent digits", 1e100, "1E+100", "1E+100"},
        {"tiny", 1.5e-300, "1.5E-300", "1,5E-300"},
        {"subnormal", 4.9406564584124654e-324, "4.94065645841247E-324", "4,94065645841247E-324"},
        {"largest double", std::numeric_limits<double>::max(), "1.79769313486232E+308",
         "1,79769313486232E+308"},
        {"infinity", kInfinity, "INF", "INF"},
        {"negative infinity", -kInfinity, "-INF", "-INF"},
        {"not a number", std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a second argument the separator is a period.
        EXPECT_EQ(FormatNumber(c.value), c.period);
        EXPECT_EQ(FormatNumber(c.value, ","), c.comma);
    }
}

// The separator is the two-byte Arabic decimal sign, so neither direction may assume a single
// character. The literals are split before the 5 because a hex escape would otherwise take that
// digit in as well.
TEST(FormatNumber, TakesASeparatorOfSeveralBytes) {
    EXPECT_EQ(FormatNumber(0.5, "\xD9\xAB"),
              "0\xD9\xAB"
              "5");
    EXPECT_EQ(ReadNumber("0\xD9\xAB"
                         "5",
                         "\xD9\xAB"),
              0.5);
}

// An empty optional means that the text is no number, which a reader must be able to tell from a
// real 0.
struct ReadCase {
    const char* name;
    const char* text;
    const char* separator;
    std::optional<double> expected;
};

// Much stricter than ReadLeadingNumber: ".5", "1.", "+1", "1e5" and "12 м" are numbers there and
// are refused here, since FormatNumber writes none of them. Blanks around the number are allowed.
// The separator has to be the one passed in, so "0.004" is refused where a comma is expected.
// "1E+400" is well formed and reads as infinity.
TEST(ReadNumber, ReadsWhatFormatNumberMakesAndNothingElse) {
    const ReadCase cases[] = {
        {"fraction", "0.004", ".", 0.004},
        {"blanks around", "  0.004\t", ".", 0.004},
        {"exponent", "1.6E-05", ".", 1.6e-05},
        {"positive exponent", "1E+15", ".", 1e15},
        {"negative", "-126.783893985729", ".", -126.783893985729},
        {"integer", "10", ".", 10},
        {"comma locale", "0,004", ",", 0.004},
        {"comma locale exponent", "1,6E-05", ",", 1.6e-05},
        {"infinity", "INF", ".", kInfinity},
        {"beyond the range", "1E+400", ".", kInfinity},
        {"empty", "", ".", std::nullopt},
        {"blanks only", "   ", ".", std::nullopt},
        {"letters", "abc", ".", std::nullopt},
        {"other separator", "0,004", ".", std::nullopt},
        {"period in comma locale", "0.004", ",", std::nullopt},
        {"trailing unit", "12 м", ".", std::nullopt},
        {"point without fraction", "1.", ".", std::nullopt},
        {"fraction without integer", ".5", ".", std::nullopt},
        {"plus sign", "+1", ".", std::nullopt},
        {"lower-case exponent", "1e5", ".", std::nullopt},
        {"exponent without digits", "1E", ".", std::nullopt},
        {"sign alone", "-", ".", std::nullopt},
        {"blank inside", "1 0", ".", std::nullopt},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadNumber(c.text, c.separator), c.expected) << '"' << c.text << '"';
    }
}

// Every finite double comes back from its text as the same double rounded to 15 digits, and
// that text formats to itself.
TEST(ReadNumber, RoundTripsFormatNumber) {
    // The fixed seed gives the same values on every run, so a failure can be repeated. Both
    // separators draw from one generator, so the second pass tests other values than the first.
    std::mt19937_64 random(20261222);
    for (const char* separator : {".", ","}) {
        SCOPED_TRACE(separator);
        for (int i = 0; i < 20000; ++i) {
            double value = 0;
            const std::uint64_t bits = random();
            // Random bit patterns spread over all exponents and both signs, reaching very large
            // and very small values that a uniform range would hardly ever produce. Copying the
            // bytes is the well-defined way to view them as a double.
            std::memcpy(&value, &bits, sizeof value);
            // Patterns with all exponent bits set are infinities or NaNs, about one in 2048, so
            // slightly fewer than 20000 values are checked in each pass.
            if (!std::isfinite(value)) {
                continue;
            }
            char rounded[40];
            // One digit before the point and 14 after it make 15 significant digits, so the C
            // library supplies the expected value independently of FormatNumber. The longest text,
            // with a sign and a three-digit exponent, has 22 characters and fits the buffer.
            std::snprintf(rounded, sizeof rounded, "%.14e", value);
            const std::string text = FormatNumber(value, separator);
            const std::optional<double> back = ReadNumber(text, separator);
            // Must stop the test here, because the next line dereferences the optional.
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(*back, std::strtod(rounded, nullptr)) << text;
            // The value read back is already rounded, so formatting it again must not change a
            // digit.
            EXPECT_EQ(FormatNumber(*back, separator), text);
        }
    }
}

}  // namespace
}  // namespace experiment
