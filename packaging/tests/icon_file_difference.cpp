// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon_file_difference.h"

#include <cstdlib>
#include <vector>

namespace {

// A byte of the file as a number. Read through at(), not constData(): with the sanitizers GCC
// takes constData() for the one byte of the shared empty array and reports every read past it.
// at() takes an int in Qt 5, the size's own type.
int byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes.at(static_cast<decltype(bytes.size())>(at)));
}

int read16(const QByteArray& bytes, qsizetype at) {
    return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8;
}

qint64 read32(const QByteArray& bytes, qsizetype at) {
    return qint64(read16(bytes, at)) | qint64(read16(bytes, at + 2)) << 16;
}

// Where one picture's colour rows lie in the file.
struct Picture {
    int side = 0;
    qsizetype pixels = 0;  // the first byte of the bottom row
};

// The pictures of the committed file, or an empty list when it is not an icon file of the kind
// the Windows build writes (uncompressed 32-bit bitmaps).
std::vector<Picture> picturesOf(const QByteArray& file) {
    if (file.size() < 6 || read16(file, 0) != 0 || read16(file, 2) != 1) {
        return {};
    }
    const int count = read16(file, 4);
    std::vector<Picture> pictures;
    for (int index = 0; index < count; ++index) {
        const qsizetype entry = 6 + 16 * qsizetype(index);
        if (entry + 16 > file.size()) {
            return {};
        }
        const int side = byteAt(file, entry) == 0 ? 256 : byteAt(file, entry);
        const qint64 offset = read32(file, entry + 12);
        const qint64 colourBytes = 4 * qint64(side) * side;
        if (read16(file, entry + 6) != 32 || offset + 40 + colourBytes > file.size() ||
            read32(file, offset) != 40) {
            return {};
        }
        pictures.push_back({side, qsizetype(offset + 40)});
    }
    return pictures;
}

}  // namespace

IconFileDifference iconFileDifference(const QByteArray& fresh, const QByteArray& committed) {
    IconFileDifference difference;
    const std::vector<Picture> pictures = picturesOf(committed);
    if (pictures.empty()) {
        difference.fault = QStringLiteral("the committed file is no icon file of this build");
        return difference;
    }
    if (fresh.size() != committed.size()) {
        difference.fault = QStringLiteral("the fresh file is %1 bytes long, the committed one %2")
                               .arg(fresh.size())
                               .arg(committed.size());
        return difference;
    }
    // Which bytes are colours of translucent pixels: where the two files may differ by one.
    std::vector<bool> tolerant(std::size_t(committed.size()), false);
    std::vector<const Picture*> pictureAt(std::size_t(committed.size()), nullptr);
    for (const Picture& picture : pictures) {
        for (qsizetype pixel = 0; pixel < qsizetype(picture.side) * picture.side; ++pixel) {
            const qsizetype at = picture.pixels + 4 * pixel;
            const auto alpha = byteAt(committed, at + 3);
            for (qsizetype byte = at; byte < at + 4; ++byte) {
                pictureAt[std::size_t(byte)] = &picture;
                tolerant[std::size_t(byte)] = byte < at + 3 && alpha != 0 && alpha != 255;
            }
        }
    }

    static const char* const kChannels[] = {"blue", "green", "red", "alpha"};
    qsizetype lastPixel = -1;
    for (qsizetype at = 0; at < committed.size(); ++at) {
        const int step = byteAt(fresh, at) - byteAt(committed, at);
        if (step == 0) {
            continue;
        }
        const Picture* picture = pictureAt[std::size_t(at)];
        if (tolerant[std::size_t(at)] && std::abs(step) == 1) {
            ++difference.channelsOneLevelOff;
            const qsizetype pixelStart = at - (at - picture->pixels) % 4;
            if (pixelStart != lastPixel) {
                ++difference.pixelsOneLevelOff;
                lastPixel = pixelStart;
            }
            continue;
        }
        if (picture == nullptr) {
            difference.fault =
                QStringLiteral(
                    "byte %1, outside the pixels (the directory, a header or the mask), "
                    "is %2 in the fresh file, %3 in the committed one")
                    .arg(at)
                    .arg(byteAt(fresh, at))
                    .arg(byteAt(committed, at));
            return difference;
        }
        const qsizetype pixel = (at - picture->pixels) / 4;
        const int x = int(pixel % picture->side);
        const int y = picture->side - 1 - int(pixel / picture->side);  // stored bottom up
        difference.fault =
            QStringLiteral(
                "the %1 px picture's pixel %2,%3 (alpha %4): %5 %6 in the fresh file, %7 in the "
                "committed one")
                .arg(picture->side)
                .arg(x)
                .arg(y)
                .arg(byteAt(committed, picture->pixels + 4 * pixel + 3))
                .arg(QLatin1String(kChannels[(at - picture->pixels) % 4]))
                .arg(byteAt(fresh, at))
                .arg(byteAt(committed, at));
        return difference;
    }
    return difference;
}
