// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#ifdef STOKES_CHARCONV_FALLBACK
#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#endif

namespace experiment {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Length of the longest run of digits at the start of text.
std::size_t digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    return n;
}

#ifdef STOKES_CHARCONV_FALLBACK

// The C library of the C++ libraries without floating-point from_chars and to_chars (GCC 10's)
// converts exactly too, but in the locale of the process, which Qt sets from the user's: the
// conversions below take the "C" locale explicitly, so that the period is the separator and no
// other thread's locale is touched.
locale_t classicLocale() {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return classic;
}

// Length of the unsigned decimal number that from_chars reads at the start of text in its
// general format: digits with at most one period and at least one digit, then an exponent
// (E or e, an optional sign, digits) only where it has digits; 0 when there is none.
std::size_t decimalLength(std::string_view text) {
    std::size_t n = digitRun(text);
    std::size_t digits = n;
    if (n < text.size() && text[n] == '.') {
        const std::size_t fraction = digitRun(text.substr(n + 1));
        digits += fraction;
        n += 1 + fraction;
    }
    if (digits == 0) {
        return 0;
    }
    if (n < text.size() && (text[n] == 'E' || text[n] == 'e')) {
        std::size_t mark = n + 1;
        if (mark < text.size() && (text[mark] == '+' || text[mark] == '-')) {
            ++mark;
        }
        const std::size_t exponent = digitRun(text.substr(mark));
        if (exponent != 0) {
            n = mark + exponent;
        }
    }
    return n;
}

// strtod rounds exactly, and gives an infinity beyond the double range and a zero (or the
// nearest subnormal) below it, as the from_chars branch does.
double convertDecimal(std::string_view text, std::size_t& length) {
    length = decimalLength(text);
    if (length == 0) {
        return 0.0;
    }
    // strtod needs the number ended by a character it cannot take; the ball tick's short texts
    // need no allocation.
    char shortCopy[64];
    std::string longCopy;
    const char* copy = shortCopy;
    if (length < sizeof shortCopy) {
        std::copy_n(text.data(), length, shortCopy);
        shortCopy[length] = '\0';
    } else {
        longCopy.assign(text.substr(0, length));
        copy = longCopy.c_str();
    }
    return strtod_l(copy, nullptr, classicLocale());
}

// printf's %.15g is what to_chars' general format with a precision is defined by.
std::size_t formatGeneral15(double value, char* buffer, std::size_t size) {
    const locale_t previous = uselocale(classicLocale());
    const int written = std::snprintf(buffer, size, "%.15g", value);
    uselocale(previous);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

#else

// Which way a number that from_chars cannot hold leaves the double range: the decimal exponent
// of its first nonzero digit, plus the written exponent, decides between overflow and underflow.
bool overflows(std::string_view plain) {
    const std::size_t exponentMark = std::min(plain.find_first_of("eE"), plain.size());
    const std::string_view mantissa = plain.substr(0, exponentMark);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos) {
        return false;
    }
    const auto leadingExponent = first < point ? static_cast<std::int64_t>(point - first - 1)
                                               : -static_cast<std::int64_t>(first - point);
    std::int64_t exponent = 0;
    std::string_view written = plain.substr(std::min(exponentMark + 1, plain.size()));
    const bool negative = !written.empty() && written.front() == '-';
    if (!written.empty() && (written.front() == '-' || written.front() == '+')) {
        written.remove_prefix(1);
    }
    constexpr std::int64_t kCap = 1'000'000'000;  // far beyond any double, far below overflow
    for (const char digit : written) {
        if (exponent < kCap) {
            exponent = exponent * 10 + (digit - '0');
        }
    }
    return leadingExponent + (negative ? -exponent : exponent) > 0;
}

// Converts the unsigned decimal number in ASCII ("12.5E-3") that from_chars finds at the start of
// text, exactly, also beyond the double range: an infinity above it, a zero below it.
double convertDecimal(std::string_view text, std::size_t& length) {
    double value = 0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    length = static_cast<std::size_t>(result.ptr - text.data());
    if (result.ec == std::errc::invalid_argument) {
        length = 0;
        return 0.0;
    }
    if (result.ec == std::errc::result_out_of_range) {
        value = overflows(text.substr(0, length)) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

std::size_t formatGeneral15(double value, char* buffer, std::size_t size) {
    const auto result = std::to_chars(buffer, buffer + size, value, std::chars_format::general, 15);
    return static_cast<std::size_t>(result.ptr - buffer);
}

#endif

// Converts the unsigned decimal number in ASCII ("12.5E-3") at the start of text, exactly, also
// beyond the double range; `length` tells how much of text it took (0: no number, which
// converts to 0).
double convertLeading(std::string_view text, bool negative, std::size_t& length) {
    const double value = convertDecimal(text, length);
    // A sign before no number ("-.") reads as 0, not as a zero with a sign.
    return negative && length > 0 ? -value : value;
}

// The same for a text that holds nothing but the number.
double convertPlain(std::string_view plain, bool negative) {
    std::size_t length = 0;
    return convertLeading(plain, negative, length);
}

// Length of an exponent ("E", an optional sign, digits) at the start of text, 0 when there is none.
std::size_t exponentLength(std::string_view text) {
    if (text.empty() || text[0] != 'E') {
        return 0;
    }
    std::size_t n = 1;
    if (n < text.size() && (text[n] == '+' || text[n] == '-')) {
        ++n;
    }
    const std::size_t digits = digitRun(text.substr(n));
    return digits == 0 ? 0 : n + digits;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // What may follow is exactly what from_chars reads in its general format once the text
    // starts with a digit or a period ("inf" and "nan" cannot): digits with at most one period
    // and at least one digit, then an exponent only where it has digits. So from_chars finds
    // the end of the number itself, in one pass.
    if (i == text.size() || !(isDigit(text[i]) || text[i] == '.')) {
        return 0.0;
    }
    std::size_t length = 0;
    return convertLeading(text.substr(i), negative, length);
}

std::string FormatNumber(double value, std::string_view decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    char buffer[32];
    const std::size_t length = formatGeneral15(value, buffer, sizeof buffer);
    std::string text;
    text.reserve(length + decimalSeparator.size());
    for (const char* p = buffer; p != buffer + length; ++p) {
        if (*p == '.') {
            text += decimalSeparator;
        } else {
            text += *p == 'e' ? 'E' : *p;
        }
    }
    return text;
}

std::optional<double> ReadNumber(std::string_view text, std::string_view decimalSeparator) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text == "INF") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-INF") {
        return -std::numeric_limits<double>::infinity();
    }
    if (text == "NAN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::string_view number = text;
    const std::size_t integer = digitRun(text);
    if (integer == 0) {
        return std::nullopt;
    }
    text.remove_prefix(integer);
    bool separated = false;
    if (text.substr(0, decimalSeparator.size()) == decimalSeparator) {
        text.remove_prefix(decimalSeparator.size());
        const std::size_t fraction = digitRun(text);
        if (fraction == 0) {
            return std::nullopt;
        }
        text.remove_prefix(fraction);
        separated = true;
    }
    text.remove_prefix(exponentLength(text));
    if (!text.empty()) {
        return std::nullopt;
    }
    // The ball tick reads `t` this way on every tick: with the period the text is converted in
    // place, and only another separator needs a copy with the period put in.
    if (!separated || decimalSeparator == ".") {
        return convertPlain(number, negative);
    }
    std::string plain(number.substr(0, integer));
    plain += '.';
    plain.append(number.substr(integer + decimalSeparator.size()));
    return convertPlain(plain, negative);
}

}  // namespace experiment
