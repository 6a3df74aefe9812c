// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace ui {

// The pictures of the two windows, drawn as vectors in their own units and stretched into the
// box they are given, in whatever units the painter is set up for.

// The 32 × 32 window icon, pixel by pixel: a white eta and an equals sign on transparent ground.
QImage windowIconImage();
QIcon windowIcon();

// The tube filled with liquid (144 × 352 units).
void drawTube(QPainter& painter, const QRectF& box);

// The empty glass top of the tube (105 × 77 units), an outline only, one unit wide and on whole
// pixels.
void drawGlassTop(QPainter& painter, const QRectF& box);

// The unit of viscosity beside the result, drawn in `colour` at its own size of 554 × 15 pixels
// with its text from the left edge. topLeft is in twips: the painter must be scaled so that one
// of its units is one twip (1/15 pixel), as the windows' painters are.
void drawViscosityUnit(QPainter& painter, const QPointF& topLeft, const QColor& colour);

// The picture's own size in pixels, and the unit it names (the viscosity is shown in Pa·s).
inline constexpr QSize kViscosityUnitSize{554, 15};
QString viscosityUnitText();

// The title of the About window (289 × 58 units): grey shadow, then red slanted serif letters.
void drawTitlePicture(QPainter& painter, const QRectF& box);

}  // namespace ui
