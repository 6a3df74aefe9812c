// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace experiment {

// The conversions between numbers and the texts that the window shows. A decimal separator is
// never empty: Form1::setDecimalSeparator gives the period for an empty one.

// The longest leading decimal number of a typed text: leading blanks skipped, an optional sign,
// digits with at most one period (in every locale), an optional exponent after E or e. Reading
// stops at the first character that cannot continue the number; a text without one gives 0.
// A number beyond the double range reads as an infinity of its sign, one too small as a zero.
double ReadLeadingNumber(std::string_view text);

// Rounded to 15 significant digits, without trailing zeros, grouping or plus sign; exponent form
// ("3E-05", "1E+15") when the decimal exponent is below -4 or above 14. A negative zero gives
// "0"; infinities and NaN give "INF", "-INF" and "NAN".
std::string FormatNumber(double value, std::string_view decimalSeparator = ".");

// Strict reading of a text that FormatNumber makes, blanks around it allowed; nothing else is
// read: the empty text and any other text give no number.
std::optional<double> ReadNumber(std::string_view text, std::string_view decimalSeparator = ".");

}  // namespace experiment
