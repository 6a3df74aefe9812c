// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures that the icon tools render from a drawing: every machine must give the same
// pixels, also where a translucent colour's levels lie half-way between two.
#include <QSvgRenderer>
#include <QTest>

#include "rendered_drawing.h"

namespace {

QString named(QRgb colour) {
    return QColor::fromRgba(colour).name(QColor::HexArgb);
}

}  // namespace

class RenderedDrawingTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldDivideColoursByAlphaExactly_data();
    void shouldDivideColoursByAlphaExactly();
    void shouldRenderDrawingsWithThatDivision();
};

void RenderedDrawingTest::shouldDivideColoursByAlphaExactly_data() {
    QTest::addColumn<QRgb>("premultiplied");
    QTest::addColumn<QRgb>("expected");

    // The tile's blue at alpha 170, as Qt 6.4 fills it: 76.5, 115.5 and 193.5 round up, to the
    // drawing's own colour.
    QTest::newRow("half-way levels at alpha 170")
        << qRgba(51, 77, 129, 170) << qRgba(77, 116, 194, 170);
    QTest::newRow("a whole level at alpha 170")
        << qRgba(51, 77, 130, 170) << qRgba(77, 116, 195, 170);
    QTest::newRow("white at alpha 170") << qRgba(170, 170, 170, 170) << qRgba(255, 255, 255, 170);
    // 76.5, 119 and 195.5.
    QTest::newRow("alpha 30") << qRgba(9, 14, 23, 30) << qRgba(77, 119, 196, 30);
    // 127.5 rounds up; at alpha 254, 253.996 and 1.004 round to the nearest level.
    QTest::newRow("alpha 2") << qRgba(1, 0, 2, 2) << qRgba(128, 0, 255, 2);
    QTest::newRow("alpha 254") << qRgba(253, 1, 254, 254) << qRgba(254, 1, 255, 254);
    QTest::newRow("opaque") << qRgb(77, 116, 194) << qRgb(77, 116, 194);
    QTest::newRow("transparent") << qRgba(0, 0, 0, 0) << qRgba(0, 0, 0, 0);
}

void RenderedDrawingTest::shouldDivideColoursByAlphaExactly() {
    QFETCH(QRgb, premultiplied);
    QFETCH(QRgb, expected);
    // A whole row, so that Qt's own conversion would take its vector code.
    QImage picture(16, 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(premultiplied);
    const QImage straight = straightColours(picture);
    QCOMPARE(straight.format(), QImage::Format_ARGB32);
    for (int x = 0; x < 16; ++x) {
        QCOMPARE(named(straight.pixel(x, 0)), named(expected));
    }
}

// The fill of a translucent rectangle, rendered by the tool and by the test in premultiplied
// pixels: the tool's picture is that division of them, not Qt's conversion.
void RenderedDrawingTest::shouldRenderDrawingsWithThatDivision() {
    QSvgRenderer drawing(QByteArrayLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
        "<rect x='2' y='0' width='6' height='8' fill='#4d74c2' fill-opacity='0.668'/></svg>"));
    QVERIFY(drawing.isValid());
    QImage premultiplied(8, 8, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(Qt::transparent);
    {
        QPainter painter(&premultiplied);
        drawing.render(&painter);
    }
    const QImage expected = straightColours(premultiplied);
    const QImage picture = renderedDrawing(drawing, 8);
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    QVERIFY(qAlpha(picture.pixel(4, 4)) > 0 && qAlpha(picture.pixel(4, 4)) < 255);
    QCOMPARE(qAlpha(picture.pixel(0, 4)), 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(named(picture.pixel(x, y)), named(expected.pixel(x, y)));
        }
    }
}

QTEST_MAIN(RenderedDrawingTest)
#include "rendered_drawing_test.moc"
