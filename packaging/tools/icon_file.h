// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <map>

// The icon file of the Windows build, one square picture for each side from 1 to 256. Every
// picture is stored uncompressed (32-bit colour with an alpha channel and the 1-bit mask that
// older readers take), so that each version of Windows reads each size. A picture that is not
// already in Format_ARGB32 is converted by Qt.
QByteArray iconFile(const std::map<int, QImage>& pictures);
