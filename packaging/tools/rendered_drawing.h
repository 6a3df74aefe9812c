// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// An icon drawing rendered at `side` × `side` pixels on a transparent ground, as both the icon
// theme's PNGs and the Windows icon file hold it: each pixel's colour not multiplied by its
// alpha.
//
// Qt paints into premultiplied pixels, and its own conversion divides them by the alpha with the
// processor's approximate reciprocal, whose last bits differ between makers of processors, or
// with a table where the processor lacks SSE4.1: a level half-way between two (a red of 51 at
// alpha 170 is 76.5) rounds down on one machine and up on another. The division here is exact
// and rounds half up, so that every machine writes the same pictures.
inline QImage renderedDrawing(QSvgRenderer& drawing, int side) {
    QImage premultiplied(side, side, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(Qt::transparent);
    QPainter painter(&premultiplied);
    drawing.render(&painter);
    painter.end();

    QImage picture(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const int alpha = qAlpha(from[x]);
            const auto divided = [alpha](int value) { return (value * 255 + alpha / 2) / alpha; };
            to[x] = alpha == 0 ? 0
                               : qRgba(divided(qRed(from[x])), divided(qGreen(from[x])),
                                       divided(qBlue(from[x])), alpha);
        }
    }
    return picture;
}
