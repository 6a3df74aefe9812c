// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the icon file of the Windows build: the window icon at 32 × 32, as the title bar
// shows it, and the menu icon's drawings at the other sizes Explorer and the Start menu ask for.
//   windows_icon <icon.ico> <side> <drawing.svg> [<side> <drawing.svg>]...
// Every picture is stored uncompressed (32-bit colour with an alpha channel and the 1-bit mask
// that older readers take), so that each version of Windows reads each size.
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSvgRenderer>
#include <QTextStream>
#include <QtEndian>
#include <map>

#include "rendered_drawing.h"
#include "ui/pictures.h"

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
        for (int x = 0; x < side; ++x) {
            append32(bytes, image.pixel(x, y));
        }
    }
    const int maskRowBytes = (side + 31) / 32 * 4;
    for (int y = side - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < side; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        bytes.append(row);
    }
    return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4 || arguments.size() % 2 != 0) {
        errors << "usage: windows_icon <icon.ico> <side> <drawing.svg> [<side> <drawing.svg>]...\n";
        return 2;
    }
    std::map<int, QImage> pictures{{32, ui::windowIconImage()}};
    for (QStringList::size_type index = 2; index < arguments.size(); index += 2) {
        bool isNumber = false;
        const int side = arguments[index].toInt(&isNumber);
        if (!isNumber || side <= 0 || side > 256 || side == 32) {
            errors << "not a size from 1 to 256 other than 32: " << arguments[index] << '\n';
            return 2;
        }
        QSvgRenderer drawing(arguments[index + 1]);
        if (!drawing.isValid()) {
            errors << "cannot read the drawing " << arguments[index + 1] << '\n';
            return 1;
        }
        pictures[side] = renderedDrawing(drawing, side);
    }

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
    QFile file(arguments[1]);
    if (!file.open(QIODevice::WriteOnly) || file.write(directory + images) != offset) {
        errors << "cannot write " << arguments[1] << '\n';
        return 1;
    }
    return 0;
}
