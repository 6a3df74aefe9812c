// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of the Windows build's icon file with the committed one: it lets through what
// the rounding of translucent pixels changes from one processor to another, and nothing else.
#include <QTest>
#include <QtEndian>

#include "icon_file.h"
#include "icon_file_difference.h"

namespace {

constexpr QRgb kTile = 0xff4d74c2;        // (77, 116, 194)
constexpr QRgb kTileCorner = 0xaa4c74c2;  // the tile's blue at alpha 170
constexpr QRgb kStroke = 0xffffffff;

// A small icon like the real one: a tile with translucent corners and a white stroke on a
// transparent ground, at two sides.
QImage tile(int side) {
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 1; y < side - 1; ++y) {
        for (int x = 1; x < side - 1; ++x) {
            const bool corner = (x == 1 || x == side - 2) && (y == 1 || y == side - 2);
            picture.setPixel(x, y, corner ? kTileCorner : x == side / 2 ? kStroke : kTile);
        }
    }
    return picture;
}

QByteArray fixture() {
    return iconFile({{16, tile(16)}, {24, tile(24)}});
}

enum Channel { kBlue, kGreen, kRed, kAlpha };

// One channel of one pixel moved by a step.
struct Change {
    int side;
    int x;
    int y;
    Channel channel;
    int step;
};

// Where one picture's bitmap starts: its 40-byte header, then the colour rows bottom up, then the
// mask rows bottom up, each padded to 32 bits.
qsizetype bitmapOf(const QByteArray& file, int side) {
    const int count = qFromLittleEndian<quint16>(file.constData() + 4);
    for (int index = 0; index < count; ++index) {
        const char* entry = file.constData() + 6 + 16 * index;
        if (static_cast<unsigned char>(entry[0]) == side) {
            return qFromLittleEndian<quint32>(entry + 12);
        }
    }
    return -1;
}

qsizetype channelByte(const QByteArray& file, int side, int x, int y, Channel channel) {
    return bitmapOf(file, side) + 40 + 4 * (qsizetype(side - 1 - y) * side + x) + channel;
}

void flipMaskBit(QByteArray& file, int side, int x, int y) {
    const qsizetype rowBytes = (side + 31) / 32 * 4;
    const qsizetype at =
        bitmapOf(file, side) + 40 + 4 * qsizetype(side) * side + (side - 1 - y) * rowBytes + x / 8;
    char* bytes = file.data();
    bytes[at] = static_cast<char>(bytes[at] ^ (0x80 >> (x % 8)));
}

}  // namespace

Q_DECLARE_METATYPE(Change)

class IconFileDifferenceTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldAgreeOnlyWithinRounding_data();
    void shouldAgreeOnlyWithinRounding();
    void shouldRefuseAnotherLayout_data();
    void shouldRefuseAnotherLayout();
};

void IconFileDifferenceTest::shouldAgreeOnlyWithinRounding_data() {
    QTest::addColumn<QList<Change>>("changes");
    QTest::addColumn<bool>("agrees");
    QTest::addColumn<int>("pixelsOneLevelOff");

    QTest::newRow("the same file") << QList<Change>{} << true << 0;
    QTest::newRow("a translucent pixel's red one level up")
        << QList<Change>{{24, 1, 1, kRed, +1}} << true << 1;
    // What one processor gave against another: green and blue one level down.
    QTest::newRow("a translucent pixel's green and blue one level down")
        << QList<Change>{{24, 22, 22, kGreen, -1}, {24, 22, 22, kBlue, -1}} << true << 1;
    QTest::newRow("the corners of both sides one level off")
        << QList<Change>{{16, 1, 1, kBlue, +1},   {16, 14, 1, kGreen, -1}, {16, 1, 14, kRed, +1},
                         {16, 14, 14, kBlue, -1}, {24, 1, 1, kBlue, +1},   {24, 22, 1, kGreen, -1},
                         {24, 1, 22, kRed, +1},   {24, 22, 22, kBlue, -1}}
        << true << 8;
    QTest::newRow("a translucent pixel's blue two levels up")
        << QList<Change>{{24, 1, 22, kBlue, +2}} << false << 0;
    QTest::newRow("a translucent pixel's red far off")
        << QList<Change>{{16, 14, 14, kRed, -60}} << false << 0;
    QTest::newRow("a translucent pixel's alpha one level off")
        << QList<Change>{{24, 1, 1, kAlpha, +1}} << false << 0;
    QTest::newRow("an opaque pixel of the tile one level off")
        << QList<Change>{{24, 5, 5, kBlue, +1}} << false << 0;
    QTest::newRow("a pixel of the stroke one level off")
        << QList<Change>{{16, 8, 5, kGreen, -1}} << false << 0;
    QTest::newRow("a transparent pixel given a colour")
        << QList<Change>{{16, 0, 0, kRed, +1}} << false << 0;
    // A translucent pixel within rounding does not hide a real change elsewhere.
    QTest::newRow("a corner within rounding and the tile changed")
        << QList<Change>{{24, 1, 1, kRed, +1}, {24, 9, 9, kRed, +3}} << false << 0;
}

void IconFileDifferenceTest::shouldAgreeOnlyWithinRounding() {
    QFETCH(QList<Change>, changes);
    QFETCH(bool, agrees);
    QFETCH(int, pixelsOneLevelOff);
    const QByteArray committed = fixture();
    QByteArray fresh = committed;
    for (const Change& change : changes) {
        const qsizetype at = channelByte(fresh, change.side, change.x, change.y, change.channel);
        char* bytes = fresh.data();
        bytes[at] = static_cast<char>(static_cast<unsigned char>(bytes[at]) + change.step);
    }
    const IconFileDifference difference = iconFileDifference(fresh, committed);
    QVERIFY2(difference.fault.isEmpty() == agrees, qPrintable(difference.fault));
    if (agrees) {
        QCOMPARE(difference.pixelsOneLevelOff, pixelsOneLevelOff);
    }
}

void IconFileDifferenceTest::shouldRefuseAnotherLayout_data() {
    QTest::addColumn<QByteArray>("fresh");
    QTest::addColumn<QString>("fault");

    const QByteArray committed = fixture();
    QTest::newRow("a size left out")
        << iconFile({{16, tile(16)}}) << QStringLiteral("bytes long, the committed one");
    QTest::newRow("a file cut short")
        << committed.left(committed.size() - 4) << QStringLiteral("bytes long, the committed one");
    QByteArray cleared = committed;
    flipMaskBit(cleared, 24, 0, 5);  // transparent
    QTest::newRow("a mask bit cleared") << cleared << QStringLiteral("outside the pixels");
    QByteArray set = committed;
    flipMaskBit(set, 16, 5, 5);  // opaque
    QTest::newRow("a mask bit set") << set << QStringLiteral("outside the pixels");
    QByteArray header = committed;
    header.data()[bitmapOf(header, 16) + 4] = 15;  // the bitmap header's width
    QTest::newRow("a header's width") << header << QStringLiteral("outside the pixels");
    QByteArray directory = committed;
    directory[6] = 17;  // the first entry's width
    QTest::newRow("the directory's first width")
        << directory << QStringLiteral("byte 6, outside the pixels");
}

void IconFileDifferenceTest::shouldRefuseAnotherLayout() {
    QFETCH(QByteArray, fresh);
    QFETCH(QString, fault);
    const IconFileDifference difference = iconFileDifference(fresh, fixture());
    QVERIFY2(difference.fault.contains(fault), qPrintable(difference.fault));
}

QTEST_GUILESS_MAIN(IconFileDifferenceTest)
#include "icon_file_difference_test.moc"
