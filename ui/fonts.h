#pragma once

#include <QFont>

namespace ui {

// The design's fonts on this machine: a sans-serif and a serif face that show Cyrillic, at the
// design's point sizes.
QFont sansFont(qreal pointSize, bool bold = false, bool underline = false);
QFont serifFont(qreal pointSize, bool bold = false, bool italic = false);

// The windows' default font: the sans-serif face at 8.25 pt.
QFont defaultFont();

}  // namespace ui
