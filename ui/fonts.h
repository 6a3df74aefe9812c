// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QStringList>

namespace ui {

// The design's fonts on this machine: a sans-serif and a serif face that show Cyrillic, at the
// design's point sizes. Sizes are set in pixels, as the design's point sizes are at 96 dots per
// inch, so the layout in twips holds whatever the screen reports and scales with the rest of
// the window under a scale factor.
QFont sansFont(qreal pointSize, bool bold = false, bool underline = false);
QFont serifFont(qreal pointSize, bool bold = false, bool italic = false);

// The windows' default font: the sans-serif face at 8.25 pt.
QFont defaultFont();

// The faces tried in order; the first one installed is used.
QStringList sansFamilies();
QStringList serifFamilies();

// A line of the windows' texts, and the stretch (QFont::setStretch, in percent, at most 100)
// at which `font` shows it no wider than `referenceWidth` pixels at 100 px: a face without the
// design's metrics is narrowed by it so that the fixed labels keep their texts whole.
QString referenceText();
int stretchToFit(QFont font, qreal referenceWidth);

// The pixel size of a point size at 96 dots per inch (8.25 pt is 11 px).
int pixelSizeForPoints(qreal pointSize);

}  // namespace ui
