// SPDX-License-Identifier: GPL-3.0-or-later
#include "contrast.h"

#include <cmath>

namespace ui {
namespace {

// The least contrast of normal text that reads well.
constexpr double kReadable = 4.5;

// Undoes the sRGB curve of each channel, then weights the channels by how bright they look. The
// weights add up to 1, so black gives 0 and white 1.
double relativeLuminance(const QColor& colour) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first) + 0.05;
    const double b = relativeLuminance(second) + 0.05;
    // The lighter colour goes on top, so the order of the arguments does not matter.
    return a > b ? a / b : b / a;
}

// Pure blue on black reaches (0.0722 + 0.05) / 0.05, about 2.4, which is too little; white at 21
// beats black at 1 and is returned. A tie goes to white.
QColor readableOn(const QColor& schemeColour, const QColor& fixedBackground) {
    if (contrastRatio(schemeColour, fixedBackground) >= kReadable) {
        return schemeColour;
    }
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrastRatio(white, fixedBackground) >= contrastRatio(black, fixedBackground) ? white
                                                                                          : black;
}

}  // namespace ui
