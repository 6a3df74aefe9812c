// SPDX-License-Identifier: GPL-3.0-or-later
#include "number_shortening.h"

#include <algorithm>
#include <cstdint>

namespace ui {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view digitRun(std::string_view text) {
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n])) {
        ++n;
    }
    return text.substr(0, n);
}

// How a text writes an exponent: its mark, whether a positive one has its plus sign, and how many
// digits it has at least. A number without one takes the program's own ("E+05").
struct ExponentStyle {
    char mark = 'E';
    bool plusSign = true;
    std::size_t digits = 2;
};

// A number as a text writes it.
struct Written {
    std::string_view sign;  // "", "-" or "+"
    std::size_t fractionDigits = 0;
    // Where the separator ends in the text; 0 without one.
    std::size_t separatorEnd = 0;
    bool hasExponent = false;
    ExponentStyle style;
    std::string_view writtenExponent;  // from the mark on
    // The significant digits, from the first nonzero one, and the power of ten of that first
    // one; no digits for a zero.
    std::string_view digits;
    std::int64_t exponent = 0;
};

std::optional<Written> parse(std::string_view text, std::string_view separator) {
    Written number;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        number.sign = text.substr(0, 1);
        text.remove_prefix(1);
    }
    const std::string_view whole = text;
    const std::string_view integer = digitRun(text);
    text.remove_prefix(integer.size());
    std::string_view fraction;
    if (!separator.empty() && text.substr(0, separator.size()) == separator) {
        text.remove_prefix(separator.size());
        number.separatorEnd = number.sign.size() + integer.size() + separator.size();
        fraction = digitRun(text);
        text.remove_prefix(fraction.size());
    }
    if (integer.empty() && fraction.empty()) {
        return std::nullopt;
    }
    number.fractionDigits = fraction.size();
    std::int64_t written = 0;
    if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
        number.writtenExponent = text;
        number.hasExponent = true;
        number.style.mark = text.front();
        text.remove_prefix(1);
        bool negative = false;
        number.style.plusSign = false;
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            negative = text.front() == '-';
            number.style.plusSign = true;
            text.remove_prefix(1);
        }
        const std::string_view digits = digitRun(text);
        if (digits.empty()) {
            return std::nullopt;
        }
        text.remove_prefix(digits.size());
        number.style.digits = digits.size();
        // Far beyond any double, and far from overflowing the sum below.
        constexpr std::int64_t kCap = 1'000'000'000;
        for (const char digit : digits) {
            written = std::min(kCap, written * 10 + (digit - '0'));
        }
        written = negative ? -written : written;
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    // The digits as one run, the separator left out: it stands after integer.size() of them.
    const std::size_t firstNonzero = std::min(integer.find_first_not_of('0'), integer.size());
    if (firstNonzero < integer.size()) {
        // The digits run on across the separator; they are read through `whole`, skipping it.
        number.exponent = static_cast<std::int64_t>(integer.size() - firstNonzero) - 1 + written;
        number.digits = whole.substr(firstNonzero, integer.size() - firstNonzero);
    } else {
        const std::size_t first = fraction.find_first_not_of('0');
        if (first != std::string_view::npos) {
            number.exponent = -static_cast<std::int64_t>(first) - 1 + written;
            number.digits = fraction.substr(first);
        }
    }
    return number;
}

// The significant digits of a number, the separator taken out.
std::string significantDigits(std::string_view text, std::string_view separator,
                              const Written& number) {
    if (number.digits.empty()) {
        return {};
    }
    // From the first significant digit to the end of the fraction.
    const std::size_t from = static_cast<std::size_t>(number.digits.data() - text.data());
    std::string digits;
    for (std::size_t at = from; at < text.size();) {
        if (text.substr(at, separator.size()) == separator) {
            at += separator.size();
        } else if (isDigit(text[at])) {
            digits += text[at++];
        } else {
            break;
        }
    }
    return digits;
}

// `digits` rounded half up to `count` digits, and the power of ten of the first one, which a
// carry past the first digit raises by one.
std::string rounded(const std::string& digits, std::size_t count, std::int64_t& exponent) {
    std::string kept = digits.substr(0, std::min(count, digits.size()));
    kept.resize(count, '0');
    if (count < digits.size() && digits[count] >= '5') {
        std::size_t at = count;
        while (at > 0 && kept[at - 1] == '9') {
            kept[--at] = '0';
        }
        if (at == 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        } else {
            ++kept[at - 1];
        }
    }
    return kept;
}

// The value with `decimals` digits after the separator, without an exponent.
std::string withoutExponent(const Written& number, const std::string& digits,
                            std::string_view separator, std::int64_t decimals) {
    std::string text(number.sign);
    if (digits.empty()) {
        text += '0';
        if (decimals > 0) {
            text += separator;
            text.append(static_cast<std::size_t>(decimals), '0');
        }
        return text;
    }
    std::int64_t exponent = number.exponent;
    const std::string kept =
        rounded(digits, static_cast<std::size_t>(number.exponent + 1 + decimals), exponent);
    for (std::int64_t place = std::max<std::int64_t>(exponent, 0); place >= -decimals; --place) {
        if (place == -1) {
            text += separator;
        }
        const std::int64_t at = exponent - place;
        text += at >= 0 && at < static_cast<std::int64_t>(kept.size())
                    ? kept[static_cast<std::size_t>(at)]
                    : '0';
    }
    return text;
}

// The value with `count` significant digits, one of them before the separator, and an exponent.
std::string withExponent(const Written& number, const std::string& digits,
                         std::string_view separator, std::size_t count) {
    std::int64_t exponent = number.exponent;
    const std::string kept = rounded(digits, count, exponent);
    std::string text(number.sign);
    text += kept.front();
    if (count > 1) {
        text += separator;
        text.append(kept, 1);
    }
    text += number.style.mark;
    if (exponent < 0) {
        text += '-';
    } else if (number.style.plusSign) {
        text += '+';
    }
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    if (power.size() < number.style.digits) {
        power.insert(0, number.style.digits - power.size(), '0');
    }
    return text + power;
}

// The shortest form of `number` with the most significant digits that fit, and how many digits it
// shows; nothing where not even one digit fits.
struct Shortened {
    std::string text;
    std::int64_t digits = 0;
};

std::optional<Shortened> mostDigitsThatFit(const Written& number, const std::string& digits,
                                           std::string_view separator,
                                           const std::function<bool(std::string_view)>& fits) {
    // The most decimals that fit without an exponent, beginning with the fewest that still show
    // a significant digit; each more decimal is one more digit.
    std::optional<std::string> plain;
    std::int64_t plainDigits = 0;
    if (!number.hasExponent) {
        const std::int64_t fewest =
            digits.empty() ? 0 : std::max<std::int64_t>(0, -number.exponent);
        const auto most = static_cast<std::int64_t>(number.fractionDigits);
        for (std::int64_t decimals = fewest; decimals <= most; ++decimals) {
            std::string shown = withoutExponent(number, digits, separator, decimals);
            if (!fits(shown)) {
                break;
            }
            plain = std::move(shown);
            plainDigits = number.exponent + 1 + decimals;
        }
    }
    // The most significant digits that fit with an exponent.
    std::optional<std::string> scientific;
    std::int64_t scientificDigits = 0;
    if (digits.empty()) {
        if (number.hasExponent) {
            std::string shown = std::string(number.sign) + '0';
            shown += number.writtenExponent;
            if (fits(shown)) {
                scientific = std::move(shown);
            }
        }
    } else if (!plain || plainDigits < static_cast<std::int64_t>(digits.size())) {
        for (std::size_t count = 1; count <= digits.size(); ++count) {
            std::string shown = withExponent(number, digits, separator, count);
            if (!fits(shown)) {
                break;
            }
            scientific = std::move(shown);
            scientificDigits = static_cast<std::int64_t>(count);
        }
    }
    if (plain && (!scientific || plainDigits >= scientificDigits)) {
        return Shortened{std::move(*plain), plainDigits};
    }
    if (scientific) {
        return Shortened{std::move(*scientific), scientificDigits};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> shortenedNumber(std::string_view text, std::string_view decimalSeparator,
                                           const std::function<bool(std::string_view)>& fits) {
    const std::optional<Written> number = parse(text, decimalSeparator);
    if (!number) {
        return std::nullopt;
    }
    if (fits(text)) {
        return std::string(text);
    }
    const std::string digits = significantDigits(text, decimalSeparator, *number);
    // Without an exponent, a beginning that reaches past the separator and the first significant
    // digit reads as the number with fewer decimals: the box's edge shortens it well enough.
    if (!number->hasExponent && number->separatorEnd > 0) {
        std::size_t end = number->separatorEnd;
        if (!number->digits.empty()) {
            end = std::max(end, static_cast<std::size_t>(number->digits.data() - text.data()) + 1);
        }
        if (fits(text.substr(0, end))) {
            return std::string(text);
        }
    }

    std::optional<Shortened> shown = mostDigitsThatFit(*number, digits, decimalSeparator, fits);
    // A typed plus sign says nothing of the value: it gives way where its room shows more digits.
    if (number->sign == "+") {
        Written unsigned_ = *number;
        unsigned_.sign = {};
        std::optional<Shortened> withoutSign =
            mostDigitsThatFit(unsigned_, digits, decimalSeparator, fits);
        if (withoutSign && (!shown || withoutSign->digits > shown->digits)) {
            shown = std::move(withoutSign);
        }
    }
    if (shown) {
        return std::move(shown->text);
    }
    // No room for a number: a mark that is none, as long as fits.
    std::string mark(1, kNoRoomMark);
    while (mark.size() < 64 && fits(mark + kNoRoomMark)) {
        mark += kNoRoomMark;
    }
    return mark;
}

}  // namespace ui
