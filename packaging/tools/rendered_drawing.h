// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// A premultiplied picture with each pixel's colour divided by its alpha, as PNGs and icon files
// hold it.
//
// Qt's own conversion divides with the processor's approximate reciprocal, whose last bits differ
// between makers of processors, or with a table where the processor lacks SSE4.1: a level
// half-way between two (a red of 51 at alpha 170 is 76.5) rounds down on one machine and up on
// another. The division here is exact and rounds half up, so that every machine gives the same
// pixels.
inline QImage straightColours(const QImage& premultiplied) {
    const QImage from = premultiplied.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage picture(from.size(), QImage::Format_ARGB32);
    for (int y = 0; y < from.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < from.width(); ++x) {
            const int alpha = qAlpha(in[x]);
            const auto divided = [alpha](int value) { return (value * 255 + alpha / 2) / alpha; };
            out[x] = alpha == 0 ? 0
                                : qRgba(divided(qRed(in[x])), divided(qGreen(in[x])),
                                        divided(qBlue(in[x])), alpha);
        }
    }
    return picture;
}

// An icon drawing rendered at `side` × `side` pixels on a transparent ground, as both the icon
// theme's PNGs and the Windows icon file hold it.
inline QImage renderedDrawing(QSvgRenderer& drawing, int side) {
    QImage premultiplied(side, side, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(Qt::transparent);
    QPainter painter(&premultiplied);
    drawing.render(&painter);
    painter.end();
    return straightColours(premultiplied);
}
