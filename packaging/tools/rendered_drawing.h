// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// An icon drawing rendered at `side` × `side` pixels on a transparent ground, as both the icon
// theme's PNGs and the Windows icon file hold it.
inline QImage renderedDrawing(QSvgRenderer& drawing, int side) {
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    drawing.render(&painter);
    painter.end();
    return picture;
}
