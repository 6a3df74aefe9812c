// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// How a label takes its box and fits its text into it: FixedBox keeps the box and wraps the text in
// it, ToText takes the size of its one line of text from the box's top left corner.
enum class LabelSizing { FixedBox, ToText };

// What a label's text is where it reads as a number, which a box too narrow for it then shows in
// fewer digits (ui/number_shortening.h): None, a text that is cut as any text; Shown, a number as
// the window shows its results, in the window's decimal separator; Typed, one as the user typed
// it, with the period.
enum class LabelNumbers { None, Shown, Typed };

}  // namespace ui
