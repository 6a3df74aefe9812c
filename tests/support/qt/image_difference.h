// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QImage;

namespace support {

// The first pixel, row by row, where two images of one size differ, told with both colours; an
// empty text when they are the same.
QString firstDifference(const QImage& actual, const QImage& expected);

}  // namespace support
