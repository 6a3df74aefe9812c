// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon_file.h"

#include <QtEndian>

namespace {

void append16(QByteArray& bytes, int value) {
    const quint16 little = qToLittleEndian(static_cast<quint16>(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void append32(QByteArray& bytes, qint64 value) {
    const quint32 little = qToLittleEndian(static_cast<quint32>(value));
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// One picture as the icon file holds it: a bitmap header whose height counts the colour rows
// and the mask rows, the colour rows bottom up, then the mask (1 where transparent), each mask
// row padded to 32 bits.
QByteArray iconBitmap(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const int side = image.width();
    QByteArray bytes;
    append32(bytes, 40);
    append32(bytes, side);
    append32(bytes, 2 * side);
    append16(bytes, 1);
    append16(bytes, 32);
    for (int field = 0; field < 6; ++field) {
        append32(bytes, 0);
    }
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            append32(bytes, row[x]);
        }
    }
    const int maskRowBytes = (side + 31) / 32 * 4;
    for (int y = side - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskRowBytes, '\0');
        for (int x = 0; x < side; ++x) {
            if (qAlpha(row[x]) == 0) {
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bytes.append(mask);
    }
    return bytes;
}

}  // namespace

QByteArray iconFile(const std::map<int, QImage>& pictures) {
    QByteArray directory;
    QByteArray images;
    append16(directory, 0);
    append16(directory, 1);
    append16(directory, static_cast<int>(pictures.size()));
    qint64 offset = 6 + 16 * static_cast<qint64>(pictures.size());
    for (const auto& [side, picture] : pictures) {
        const QByteArray bitmap = iconBitmap(picture);
        // A side of 256 is written as 0.
        directory.append(static_cast<char>(side % 256));
        directory.append(static_cast<char>(side % 256));
        directory.append('\0');
        directory.append('\0');
        append16(directory, 1);
        append16(directory, 32);
        append32(directory, bitmap.size());
        append32(directory, offset);
        offset += bitmap.size();
        images.append(bitmap);
    }
    return directory + images;
}
