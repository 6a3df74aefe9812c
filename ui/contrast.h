// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

namespace ui {

// How well one colour reads on another: the ratio of their relative luminances, each plus 0.05,
// from 1 (the same) to 21 (black and white), as the accessibility guidelines of the web measure
// it.
double contrastRatio(const QColor& first, const QColor& second);

// A colour of the user's scheme that is drawn on a background the program fixes (the About
// window's black): the scheme's colour where it reads there, at 4.5:1 or more, and otherwise
// white or black, whichever reads better. A scheme made for its own backgrounds can give a colour
// that vanishes on ours, such as a dark highlight text on black.
QColor readableOn(const QColor& schemeColour, const QColor& fixedBackground);

}  // namespace ui
