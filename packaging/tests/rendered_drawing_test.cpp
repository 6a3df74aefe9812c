// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures that the icon tools render from a drawing: every machine must give the same
// pixels, also where a translucent colour's levels lie half-way between two.
#include <QSvgRenderer>
#include <QTest>

#include "rendered_drawing.h"

class RenderedDrawingTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldDivideTranslucentColoursExactly_data();
    void shouldDivideTranslucentColoursExactly();
};

void RenderedDrawingTest::shouldDivideTranslucentColoursExactly_data() {
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("opacity");
    QTest::addColumn<QRgb>("expected");

    // At alpha 170 Qt stores the tile's blue as 51, 77, 130, which divide back to 76.5, 115.5
    // and 195: the half-way levels round up.
    QTest::newRow("the tile's blue at alpha 170")
        << QStringLiteral("#4d74c2") << QStringLiteral("0.668") << qRgba(77, 116, 195, 170);
    QTest::newRow("white at alpha 170")
        << QStringLiteral("#ffffff") << QStringLiteral("0.668") << qRgba(255, 255, 255, 170);
    // 9, 14, 23 at alpha 30: 76.5, 119 and 195.5.
    QTest::newRow("the tile's blue at alpha 30")
        << QStringLiteral("#4d74c2") << QStringLiteral("0.12") << qRgba(77, 119, 196, 30);
    QTest::newRow("the tile's blue, opaque")
        << QStringLiteral("#4d74c2") << QStringLiteral("1") << qRgb(77, 116, 194);
    QTest::newRow("nothing drawn")
        << QStringLiteral("none") << QStringLiteral("1") << qRgba(0, 0, 0, 0);
}

void RenderedDrawingTest::shouldDivideTranslucentColoursExactly() {
    QFETCH(QString, fill);
    QFETCH(QString, opacity);
    QFETCH(QRgb, expected);
    const QString drawing = QStringLiteral(
                                "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'>"
                                "<rect width='4' height='4' fill='%1' fill-opacity='%2'/></svg>")
                                .arg(fill, opacity);
    QSvgRenderer renderer(drawing.toUtf8());
    QVERIFY(renderer.isValid());
    const QImage picture = renderedDrawing(renderer, 4);
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            QCOMPARE(QColor::fromRgba(picture.pixel(x, y)).name(QColor::HexArgb),
                     QColor::fromRgba(expected).name(QColor::HexArgb));
        }
    }
}

QTEST_MAIN(RenderedDrawingTest)
#include "rendered_drawing_test.moc"
