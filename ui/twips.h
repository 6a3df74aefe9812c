#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace ui {

// The windows are designed in twips: 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

inline constexpr int pixels(int twips) { return twips / kTwipsPerPixel; }

// A box given in twips, in pixels.
inline QRect pixelRect(int left, int top, int width, int height) {
    return {pixels(left), pixels(top), pixels(width), pixels(height)};
}

}  // namespace ui
