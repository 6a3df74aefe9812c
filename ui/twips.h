// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QRectF>
#include <QtGlobal>

namespace ui {

// The windows are designed in twips: 15 to a pixel at 96 dots per inch. Every conversion
// between the two lives here.
inline constexpr int kTwipsPerPixel = 15;

// A length of the design in whole pixels, the part of a pixel left over dropped: the boxes of the
// design all lie on whole pixels.
inline constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

// Whole pixels in twips.
inline constexpr int twips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A place that need not lie on a whole pixel, in the nearest whole pixel.
inline int roundedPixels(double twips) {
    return qRound(twips / kTwipsPerPixel);
}

// Twips in pixels and pixels in twips, as exactly as a double holds them.
inline constexpr double exactPixels(double twips) {
    return twips / kTwipsPerPixel;
}
inline constexpr double exactTwips(double pixels) {
    return pixels * kTwipsPerPixel;
}

// A box given in twips, in pixels.
inline QRect pixelRect(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}
inline QRect pixelRect(const QRect& twips) {
    return pixelRect(twips.left(), twips.top(), twips.width(), twips.height());
}

// A box given in twips, in pixels as exactly as a double holds them.
inline QRectF exactPixelRect(const QRectF& twips) {
    return {exactPixels(twips.left()), exactPixels(twips.top()), exactPixels(twips.width()),
            exactPixels(twips.height())};
}

}  // namespace ui
