// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>

#include "fonts.h"
#include "qt_compat.h"
#include "twips.h"

namespace ui {

namespace {

// Inclusive pixel ranges of one stroke of the icon.
struct Stroke {
    int left;
    int right;
    int top;
    int bottom;
};

// The eta with its hooked right leg, then the equals sign.
constexpr std::array<Stroke, 10> kIconStrokes{{
    {4, 5, 2, 18},     // left stem
    {6, 7, 7, 8},      // step up into the arch
    {8, 14, 5, 6},     // top of the arch
    {15, 16, 7, 26},   // right leg
    {17, 18, 27, 27},  // hook
    {22, 23, 27, 27},
    {17, 23, 28, 28},
    {19, 22, 29, 29},
    {20, 28, 12, 12},  // upper bar of the equals sign
    {20, 28, 16, 16},  // lower bar
}};

// Sets up the painter so that the picture's own units, a units.width() × units.height()
// rectangle, fill box exactly, stretched across and down independently.
void mapUnitsOnto(QPainter& painter, const QSizeF& units, const QRectF& box) {
    painter.translate(box.topLeft());
    painter.scale(box.width() / units.width(), box.height() / units.height());
}

// The closed outline of an upright cylinder seen from a little above: the far half of the top
// ellipse, the right side, the near half of the bottom ellipse and the left side.
QPainterPath cylinderOutline(const QRectF& topEllipse, const QRectF& bottomEllipse) {
    QPainterPath path;
    path.arcMoveTo(topEllipse, 180);
    path.arcTo(topEllipse, 180, -180);
    path.lineTo(bottomEllipse.right(), bottomEllipse.center().y());
    path.arcTo(bottomEllipse, 0, -180);
    path.closeSubpath();
    return path;
}

// The near half of the top ellipse: the rim in front of the opening.
QPainterPath nearRim(const QRectF& topEllipse) {
    QPainterPath path;
    path.arcMoveTo(topEllipse, 180);
    path.arcTo(topEllipse, 180, 180);
    return path;
}

void strokeCylinder(QPainter& painter, const QRectF& topEllipse, const QRectF& bottomEllipse,
                    qreal width) {
    // The strokes are filled as outlines: a pen of one pixel would take Qt's thin-line path,
    // which leaves the topmost pixel of a curve a quarter lighter than its neighbours.
    QPainterPathStroker stroker(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.fillPath(stroker.createStroke(cylinderOutline(topEllipse, bottomEllipse)), Qt::black);
    painter.fillPath(stroker.createStroke(nearRim(topEllipse)), Qt::black);
}

// Where the middle of a stroke `width` pixels wide goes so that the stroke covers whole pixels:
// as near to `place` as can be, and on a tie on the side of higher coordinates, as a pen without
// antialiasing takes the pixel right of or below a pixel's edge.
qreal strokeOnWholePixels(qreal place, qreal width) {
    // Keeps a place on a pixel's edge from moving with the rounding of the transforms.
    constexpr qreal kTie = 1e-6;
    return std::floor(place - width / 2 + 0.5 + kTie) + width / 2;
}

// The rows of device pixels whose middles lie between `from` and `to`, as a run in `column`.
QRect pixelRun(int column, qreal from, qreal to) {
    const int first = static_cast<int>(std::ceil(from - 0.5));
    const int last = static_cast<int>(std::floor(to - 0.5));
    return {column, first, 1, last - first + 1};
}

// Half the outline of an ellipse (the upper or the lower half), `width` device pixels wide, in
// whole device pixels: the pixels whose middles lie within half the width of the ellipse, column
// by column, so that each column holds at least `width` of them and nothing is blended. A pixel's
// distance to the ellipse is taken as the ellipse's equation over its gradient there, which is
// close enough within a pixel or two of the line; both sides are compared squared, which spares a
// square root for each of the many pixels tried.
void fillHalfOutline(QPainter& painter, const QRectF& ellipse, qreal width, bool upper) {
    const QPointF centre = ellipse.center();
    const qreal a = ellipse.width() / 2;
    const qreal b = ellipse.height() / 2;
    const qreal reach = width / 2 + 1e-9;
    const auto within = [&](qreal x, qreal y) {
        const qreal f = (x / a) * (x / a) + (y / b) * (y / b) - 1;
        const qreal gx = 2 * x / (a * a);
        const qreal gy = 2 * y / (b * b);
        const qreal gradientSquared = gx * gx + gy * gy;
        return gradientSquared > 0 && f * f <= reach * reach * gradientSquared;
    };
    const int left = static_cast<int>(std::floor(centre.x() - a - reach));
    const int right = static_cast<int>(std::ceil(centre.x() + a + reach));
    const int top = static_cast<int>(std::floor(upper ? centre.y() - b - reach : centre.y()));
    const int bottom = static_cast<int>(std::ceil(upper ? centre.y() : centre.y() + b + reach));
    for (int column = left; column < right; ++column) {
        int first = bottom;
        int last = top - 1;
        for (int row = top; row < bottom; ++row) {
            const qreal y = row + 0.5 - centre.y();
            if ((upper ? y <= 0 : y >= 0) && within(column + 0.5 - centre.x(), y)) {
                first = std::min(first, row);
                last = std::max(last, row);
            }
        }
        if (last >= first) {
            painter.fillRect(QRect(column, first, 1, last - first + 1), Qt::black);
        }
    }
}

QColor mix(const QColor& from, const QColor& to, qreal share) {
    const auto channel = [share](int a, int b) { return qRound(a + (b - a) * share); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

// The liquid seen through the glass, darker on the left: light falls from the right and the
// colour turns fastest across the middle of the rounded body, as on a lit cylinder.
QColor liquidBandColour(int band, int bandCount) {
    const QColor left(77, 116, 194);
    const QColor middle(90, 136, 227);
    const QColor right(101, 152, 254);
    const qreal across = qreal(band) / (bandCount - 1);
    const qreal share = (1.0 - qCos(M_PI * across)) / 2.0;
    return share <= 0.5 ? mix(left, middle, share * 2.0) : mix(middle, right, share * 2.0 - 1.0);
}

// The outline of the title, fitted so that its first word spans x 2 to 133 and its second x
// 145 to 280 of the 289 × 58 picture, both words from y 0 to 55, whatever serif face draws it.
QPainterPath titleOutline() {
    QFont font = serifFont(9.75, false, true);
    // Drawn large and unhinted: the outlines are scaled to the picture afterwards.
    font.setPixelSize(200);
    font.setHintingPreference(QFont::PreferNoHinting);

    QPainterPath first;
    first.addText(0, 0, font, QStringLiteral("Метод"));
    QPainterPath second;
    second.addText(0, 0, font, QStringLiteral("Стокса"));

    const QRectF both = first.boundingRect().united(second.boundingRect());
    const auto fitted = [&both](const QPainterPath& word, qreal left, qreal right) {
        const QRectF bounds = word.boundingRect();
        QTransform transform;
        transform.translate(left, 0);
        transform.scale((right - left) / bounds.width(), 55.0 / both.height());
        transform.translate(-bounds.left(), -both.top());
        return transform.map(word);
    };
    return fitted(first, 2, 133) + fitted(second, 145, 280);
}

}  // namespace

QImage windowIconImage() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const Stroke& stroke : kIconStrokes) {
        for (int y = stroke.top; y <= stroke.bottom; ++y) {
            for (int x = stroke.left; x <= stroke.right; ++x) {
                image.setPixel(x, y, qRgba(255, 255, 255, 255));
            }
        }
    }
    image.setPixel(6, 15, qRgba(0, 0, 0, 255));
    return image;
}

namespace {

// One icon for every window the program opens: the window system keeps a scaled copy of each
// icon it is given in Qt's pixmap cache, so an icon made anew for each About window left 4 kB
// behind at every opening until the cache filled. It goes with the application.
}  // namespace

QIcon windowIcon() {
    return compat::applicationStatic<QIcon>(
        [] { return QIcon(QPixmap::fromImage(windowIconImage())); });
}

void drawTube(QPainter& painter, const QRectF& box) {
    const QRectF surface(1, 1, 142, 32);
    const QRectF bottom(1, 321, 142, 30);

    painter.save();
    mapUnitsOnto(painter, {144, 352}, box);
    painter.setRenderHint(QPainter::Antialiasing);

    // The bands are laid side by side on an image of their own, on whole device pixels (two
    // neighbours differ by a step or two of each colour, which no blended edge between them would
    // show). Filled one by one through the antialiased outline, they took a tenth of the main
    // window's first frame. What lies outside the outline is then cleared from the image, and
    // the image is drawn once. Drawn instead through the outline as a clip, the image went to
    // Qt's blending of images along the clip's spans, which hands a picture this tall to a
    // thread pool of one thread per core, started on first use: on a busy machine the first
    // frame then waited for those threads to be scheduled. A plain colour filled along the
    // spans is blended in the painting thread.
    const QTransform toDevice = painter.deviceTransform();
    const QRect deviceBox = toDevice.mapRect(QRectF(0, 0, 144, 352)).toAlignedRect();
    QImage liquid(deviceBox.size(), QImage::Format_ARGB32_Premultiplied);
    {
        // Every row of the bands is the same: the first is laid pixel by pixel and copied down,
        // a tenth of the instructions of filling the bands as rectangles.
        constexpr int kBands = 32;
        const auto deviceLeft = [&](int band) {
            const qreal left = band < kBands ? 1 + qRound(band * surface.width() / kBands) : 144;
            return std::clamp(qRound(toDevice.map(QPointF(left, 0)).x()) - deviceBox.left(), 0,
                              liquid.width());
        };
        auto* const firstRow = reinterpret_cast<QRgb*>(liquid.scanLine(0));
        // What lies left of the first band is outside the outline.
        std::fill(firstRow, firstRow + deviceLeft(0), liquidBandColour(0, kBands).rgb());
        for (int band = 0; band < kBands; ++band) {
            std::fill(firstRow + deviceLeft(band), firstRow + deviceLeft(band + 1),
                      liquidBandColour(band, kBands).rgb());
        }
        for (int row = 1; row < liquid.height(); ++row) {
            std::copy_n(firstRow, liquid.width(), reinterpret_cast<QRgb*>(liquid.scanLine(row)));
        }
        QPainter onLiquid(&liquid);
        // Each pixel keeps the share of it that lies inside the outline: a transparent colour
        // written over the outside, each pixel by the share of it covered.
        const QTransform onImage =
            toDevice * QTransform::fromTranslate(-deviceBox.left(), -deviceBox.top());
        QPainterPath outside;
        outside.addRect(onImage.inverted().mapRect(QRectF(liquid.rect())).adjusted(-1, -1, 1, 1));
        outside.addPath(cylinderOutline(surface, bottom));
        onLiquid.setRenderHint(QPainter::Antialiasing);
        onLiquid.setTransform(onImage);
        onLiquid.setCompositionMode(QPainter::CompositionMode_Source);
        onLiquid.fillPath(outside, Qt::transparent);
    }
    painter.save();
    painter.setWorldTransform(toDevice.inverted(), true);
    painter.drawImage(deviceBox.topLeft(), liquid);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(132, 173, 255));
    painter.drawEllipse(surface);
    painter.restore();

    strokeCylinder(painter, surface, bottom, 2);
    painter.restore();
}

void drawGlassTop(QPainter& painter, const QRectF& box) {
    painter.save();
    mapUnitsOnto(painter, {105, 77}, box);
    // The outline, one unit wide, would fall between pixels and show as two grey ones. It is
    // drawn instead in pixels of the window (each of them several device pixels under a screen
    // scale), as wide as a unit rounded to whole pixels and moved onto whole pixels, so that it
    // shows black like the tube below it. The rims are curves, which no placement keeps on whole
    // pixels: they are laid down pixel by pixel, each black or untouched.
    const qreal ratio = painter.paintEngine()->paintDevice()->devicePixelRatio();
    const QTransform toPixels =
        painter.deviceTransform() * QTransform::fromScale(1 / ratio, 1 / ratio);
    const qreal width = std::max(1, qRound(std::min(toPixels.m11(), toPixels.m22())));
    const auto onWholePixels = [&toPixels, width](const QRectF& units) {
        const QRectF pixels = toPixels.mapRect(units);
        return QRectF(QPointF(strokeOnWholePixels(pixels.left(), width),
                              strokeOnWholePixels(pixels.top(), width)),
                      QPointF(strokeOnWholePixels(pixels.right(), width),
                              strokeOnWholePixels(pixels.bottom(), width)));
    };
    const QRectF top = onWholePixels(QRectF(0, 0, 104, 38));
    const QRectF bottom = onWholePixels(QRectF(0, 38, 104, 38));
    // From here on, device pixels.
    const QTransform toDevice = QTransform::fromScale(ratio, ratio);
    painter.setWorldTransform(painter.deviceTransform().inverted(), true);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRectF deviceTop = toDevice.mapRect(top);
    const QRectF deviceBottom = toDevice.mapRect(bottom);
    const qreal deviceWidth = width * ratio;
    fillHalfOutline(painter, deviceTop, deviceWidth, true);
    fillHalfOutline(painter, deviceTop, deviceWidth, false);
    fillHalfOutline(painter, deviceBottom, deviceWidth, false);
    for (const qreal side : {deviceTop.left(), deviceTop.right()}) {
        for (int column = static_cast<int>(std::ceil(side - deviceWidth / 2 - 0.5));
             column + 0.5 < side + deviceWidth / 2; ++column) {
            painter.fillRect(pixelRun(column, deviceTop.center().y(), deviceBottom.center().y()),
                             Qt::black);
        }
    }
    painter.restore();
}

QString viscosityUnitText() {
    return QStringLiteral("кг/(м*с)");
}

void drawViscosityUnit(QPainter& painter, const QPointF& topLeft, const QColor& colour) {
    painter.save();
    painter.translate(topLeft);
    painter.scale(exactTwips(1), exactTwips(1));
    painter.setFont(serifFont(9.75));
    painter.setPen(colour);
    painter.drawText(QRectF(QPointF(0, 0), QSizeF(kViscosityUnitSize)),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, viscosityUnitText());
    painter.restore();
}

void drawTitlePicture(QPainter& painter, const QRectF& box) {
    const QPainterPath red = titleOutline();

    painter.save();
    mapUnitsOnto(painter, {289, 58}, box);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(red.translated(4, 3), QColor(192, 192, 192));
    painter.fillPath(red, QColor(255, 0, 0));
    painter.restore();
}

}  // namespace ui
