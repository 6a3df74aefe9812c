#include <QTest>
#include <QXmlStreamReader>

#include "packaging/tools/icon_export.h"
#include "ui/pictures.h"

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;

QImage transparentImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Strokes one pixel wide and one pixel apart, the hardest case for shrinking: white lines on
// every odd row and a black dot, like the equals sign and the dot of the window icon.
QImage thinStrokes() {
    QImage image = transparentImage(32, 32);
    for (int y = 1; y < 32; y += 2) {
        for (int x = 3; x < 29; ++x) {
            image.setPixel(x, y, kWhite);
        }
    }
    image.setPixel(6, 16, kBlack);
    return image;
}

// Paints the rectangles of an SVG made by pixelRunSvg into an image of its size, pixel by
// pixel; fails the test on a rectangle that covers a pixel twice, which would show darker.
QImage paintSvgRects(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    QImage image;
    QImage painted;
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const auto number = [&](const char* name) {
            return attributes.value(QLatin1String(name)).toInt();
        };
        if (reader.name() == QLatin1String("svg")) {
            image = transparentImage(number("width"), number("height"));
            painted = transparentImage(image.width(), image.height());
            if (attributes.value("viewBox") !=
                QStringLiteral("0 0 %1 %2").arg(image.width()).arg(image.height())) {
                qWarning("the view box does not match the size");
                return {};
            }
            continue;
        }
        QColor colour(attributes.value("fill").toString());
        if (attributes.hasAttribute("fill-opacity")) {
            colour.setAlpha(qRound(attributes.value("fill-opacity").toDouble() * 255));
        }
        const QRect rect(number("x"), number("y"), number("width"), number("height"));
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (!image.rect().contains(x, y) || painted.pixel(x, y) != 0) {
                    qWarning("pixel %d, %d lies outside or is painted twice", x, y);
                    return {};
                }
                painted.setPixel(x, y, kWhite);
                image.setPixel(x, y, colour.rgba());
            }
        }
        reader.skipCurrentElement();
    }
    return reader.hasError() ? QImage() : image;
}

// Transparent pixels count as equal whatever colour they would have had.
QImage normalised(const QImage& image) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (qAlpha(result.pixel(x, y)) == 0) {
                result.setPixel(x, y, 0);
            }
        }
    }
    return result;
}

double totalOpacity(const QImage& image) {
    double total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            total += qAlpha(image.pixel(x, y));
        }
    }
    return total / 255;
}

}  // namespace

class IconExportTest : public QObject {
    Q_OBJECT

  private slots:
    void svgShouldRedrawEveryPixelOnce_data();
    void svgShouldRedrawEveryPixelOnce();
    void resampledIconShouldKeepEveryStroke_data();
    void resampledIconShouldKeepEveryStroke();
};

void IconExportTest::svgShouldRedrawEveryPixelOnce_data() {
    QTest::addColumn<QImage>("image");

    QTest::newRow("window icon") << ui::windowIconImage();
    QTest::newRow("thin strokes") << thinStrokes();
    QTest::newRow("fully transparent") << transparentImage(32, 32);

    QImage corners = transparentImage(5, 3);
    corners.setPixel(0, 0, kWhite);
    corners.setPixel(4, 2, kWhite);
    QTest::newRow("single pixels in opposite corners") << corners;

    QImage fullRow = transparentImage(6, 3);
    for (int x = 0; x < 6; ++x) {
        fullRow.setPixel(x, 1, kWhite);
    }
    QTest::newRow("run reaching the right edge") << fullRow;

    QImage twoColours = transparentImage(6, 1);
    twoColours.setPixel(1, 0, kWhite);
    twoColours.setPixel(2, 0, kWhite);
    twoColours.setPixel(3, 0, kBlack);
    twoColours.setPixel(4, 0, kBlack);
    QTest::newRow("two colours side by side") << twoColours;

    // Runs that start at the same place but differ in width must not share a rectangle: a stem
    // that widens into a step, as the eta's does.
    QImage step = transparentImage(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < (y < 2 ? 2 : 4); ++x) {
            step.setPixel(x, y, kWhite);
        }
    }
    QTest::newRow("stem widening into a step") << step;

    QImage halfTransparent = transparentImage(3, 2);
    halfTransparent.setPixel(1, 1, qRgba(10, 20, 30, 128));
    halfTransparent.setPixel(2, 1, qRgba(10, 20, 30, 1));
    QTest::newRow("partly transparent pixels") << halfTransparent;
}

void IconExportTest::svgShouldRedrawEveryPixelOnce() {
    QFETCH(QImage, image);
    const QImage redrawn = paintSvgRects(packaging::pixelRunSvg(image));
    QVERIFY(!redrawn.isNull());
    QCOMPARE(normalised(redrawn), normalised(image));
}

void IconExportTest::resampledIconShouldKeepEveryStroke_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("side");

    const int sides[] = {16, 32, 48, 64, 128, 256};
    for (int side : sides) {
        QTest::addRow("window icon at %d", side) << ui::windowIconImage() << side;
        QTest::addRow("thin strokes at %d", side) << thinStrokes() << side;
    }
}

void IconExportTest::resampledIconShouldKeepEveryStroke() {
    QFETCH(QImage, image);
    QFETCH(int, side);
    const QImage resampled = packaging::resampledIcon(image, side);
    QCOMPARE(resampled.size(), QSize(side, side));

    // Shrinking or growing spreads each pixel's opacity but neither loses nor adds any, up to
    // the rounding of each new pixel's alpha to a whole step of 1/255.
    const double scale = double(side) * side / (image.width() * image.height());
    const double expected = totalOpacity(image) * scale;
    QVERIFY2(
        qAbs(totalOpacity(resampled) - expected) <= side * side / 510.0,
        qPrintable(
            QStringLiteral("opacity %1, expected %2").arg(totalOpacity(resampled)).arg(expected)));

    // Every drawn pixel stays visible in its place.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                continue;
            }
            const QPoint centre(int((x + 0.5) * side / image.width()),
                                int((y + 0.5) * side / image.height()));
            QVERIFY2(qAlpha(resampled.pixel(centre)) > 0,
                     qPrintable(QStringLiteral("pixel %1, %2 vanished").arg(x).arg(y)));
        }
    }

    // At whole multiples every pixel becomes a sharp block of its own colour.
    if (side % image.width() == 0) {
        const int factor = side / image.width();
        const QImage source = normalised(image);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                QCOMPARE(resampled.pixel(x, y), source.pixel(x / factor, y / factor));
            }
        }
    }
}

QTEST_MAIN(IconExportTest)
#include "icon_export_test.moc"
