// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the three conversions against independent readings made with the C library.
//
// The input is read twice: its first eight bytes as a double, which must survive FormatNumber and
// ReadNumber with both separators as the double rounded to 15 significant digits; and the whole
// input as typed text, whose leading number ReadLeadingNumber must read as strtod reads the same
// characters. The process never changes its locale, so printf and strtod work in the "C" locale.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "experiment/number_text.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what,
                 static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
    std::abort();
}

bool sameNumber(double a, double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// The double that a text of 15 significant digits gives, rounded by printf and read by strtod.
double roundedTo15Digits(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", x);
    return std::strtod(buffer, nullptr);
}

// The longest leading number, found by a scanner of its own and converted by strtod: blanks
// (space, tab), an optional sign, digits with at most one period and at least one digit, then
// an exponent if E or e is followed by an optional sign and at least one digit.
double referenceLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t integerStart = i;
    i = skipDigits(text, i);
    std::size_t digits = i - integerStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = i + 1;
        i = skipDigits(text, fractionStart);
        digits += i - fractionStart;
    }
    if (digits == 0) {
        return 0.0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t end = skipDigits(text, j);
        if (end > j) {
            i = end;
        }
    }
    const std::string number(text.substr(start, i - start));
    return std::strtod(number.c_str(), nullptr);
}

// What FormatNumber promises about the look of its text: an optional minus, digits, a fraction
// after the separator that does not end in 0, and an exponent "E", sign, at least two digits.
bool looksFormatted(std::string_view text, std::string_view separator) {
    std::size_t i = text.substr(0, 1) == "-" ? 1 : 0;
    const std::size_t integerEnd = skipDigits(text, i);
    if (integerEnd == i) {
        return false;
    }
    i = integerEnd;
    if (text.substr(i, separator.size()) == separator) {
        i += separator.size();
        const std::size_t fractionEnd = skipDigits(text, i);
        if (fractionEnd == i || text[fractionEnd - 1] == '0') {
            return false;
        }
        i = fractionEnd;
    }
    if (i == text.size()) {
        return true;
    }
    if (text[i] != 'E' || i + 1 >= text.size() || (text[i + 1] != '+' && text[i + 1] != '-')) {
        return false;
    }
    const std::size_t exponentEnd = skipDigits(text, i + 2);
    return exponentEnd == text.size() && exponentEnd - (i + 2) >= 2;
}

void checkRoundTrip(double x) {
    if (!std::isfinite(x)) {
        return;
    }
    const double expected = roundedTo15Digits(x);
    for (const std::string_view separator : {std::string_view("."), std::string_view(",")}) {
        const std::string text = experiment::FormatNumber(x, separator);
        if (!looksFormatted(text, separator)) {
            fail("FormatNumber made an unexpected text", text);
        }
        const std::optional<double> back = experiment::ReadNumber(text, separator);
        // A negative zero is shown as "0", so the sign of a zero is not compared.
        if (!back || !(*back == expected)) {
            fail("ReadNumber does not give back the rounded number", text);
        }
        const std::optional<double> padded =
            experiment::ReadNumber(" \t" + text + "\t ", separator);
        if (!padded || !(*padded == expected)) {
            fail("ReadNumber does not allow blanks around a number", text);
        }
    }
}

void checkTypedText(std::string_view text) {
    const double leading = experiment::ReadLeadingNumber(text);
    if (!sameNumber(leading, referenceLeadingNumber(text))) {
        fail("ReadLeadingNumber differs from strtod", text);
    }
    // A text that the strict reading accepts with the period is a whole leading number.
    const std::optional<double> strict = experiment::ReadNumber(text, ".");
    if (strict && std::isfinite(*strict) && !sameNumber(*strict, leading)) {
        fail("ReadNumber and ReadLeadingNumber disagree", text);
    }
    (void)experiment::ReadNumber(text, ",");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        checkRoundTrip(x);
    }
    checkTypedText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
