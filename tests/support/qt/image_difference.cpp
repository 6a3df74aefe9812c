// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_difference.h"

#include <QColor>
#include <QImage>

namespace support {

// Tells the first mismatch of two images as text for a test's message. Sizes are compared first,
// since the scan reads the same coordinates in both images. Pixels are compared as ARGB values
// whatever the storage format, so a difference in opacity alone counts too, and the eight-digit
// colour names show it.
QString firstDifference(const QImage& actual, const QImage& expected) {
    if (actual.size() != expected.size()) {
        return QStringLiteral("the image is %1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                return QStringLiteral("pixel %1,%2 is %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(QColor::fromRgba(actual.pixel(x, y)).name(QColor::HexArgb),
                         QColor::fromRgba(expected.pixel(x, y)).name(QColor::HexArgb));
            }
        }
    }
    return {};
}

}  // namespace support
