// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// How a freshly written icon file of the Windows build stands to the committed one. They agree
// when every byte is the same but for the colour of translucent pixels (alpha 1 to 254), where a
// channel may be one level off: what rounding the division by the alpha can change, and nothing
// that shows. The directory, the headers, every alpha, every opaque or transparent pixel and the
// mask must be the same.
struct IconFileDifference {
    QString fault;  // the first disagreement in words; empty when the files agree
    int pixelsOneLevelOff = 0;
    int channelsOneLevelOff = 0;
};

IconFileDifference iconFileDifference(const QByteArray& fresh, const QByteArray& committed);
