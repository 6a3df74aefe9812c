// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// What a label too narrow for a number draws instead of it: a run of these, never a number.
inline constexpr char kNoRoomMark = '#';

// The text a box shows for `text` when that text is a number written with `decimalSeparator`
// (a sign, digits with at most one separator, an exponent after E or e), as the box has room
// for it: `fits` says whether a text fits. A number that fits is shown as it is, and so is one
// without an exponent whose beginning up to its separator and its first significant digit fits:
// the box's edge cuts it after the separator, and what shows reads as the number with fewer
// decimals ("15.832" of "15.8322801211118"). Any other is shown as the same value rounded to
// the most significant digits that fit, keeping its sign, the separator and its notation:
// without an exponent as long as its whole digits fit ("123450"), else, as a number with an
// exponent always is, with one digit before the separator and the exponent written as the text
// writes it ("1.2E+05", "7.8e-08"), whichever shows more digits. A typed plus sign says nothing
// of the value and gives way where its room shows one more digit ("8E+10" of "+77973600000"
// where "+8E+10" does not fit). Where even one digit does not fit, a run of kNoRoomMark as long
// as fits (at least one). A text that is not such a number gives nothing: it is a text, and is
// cut as any text is.
std::optional<std::string> shortenedNumber(std::string_view text, std::string_view decimalSeparator,
                                           const std::function<bool(std::string_view)>& fits);

}  // namespace ui
