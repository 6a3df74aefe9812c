// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon that menus and software centres show, checked as it ships: each PNG that
// the build rendered, laid on a white and on a black panel. The tile must stand out from both
// panels and the eta and equals sign from the tile, each by the 3:1 that WCAG asks of graphics,
// and at the small sizes every stroke must fall on whole pixels.
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr double kLeastContrast = 3.0;

// WCAG 2 relative luminance of an sRGB colour.
double luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast(QRgb first, QRgb second) {
    const auto [darker, lighter] = std::minmax({luminance(first), luminance(second)});
    return (lighter + 0.05) / (darker + 0.05);
}

QRgb over(QRgb colour, QRgb panel) {
    const int alpha = qAlpha(colour);
    const auto channel = [alpha](int top, int bottom) {
        return (top * alpha + bottom * (255 - alpha) + 127) / 255;
    };
    return qRgb(channel(qRed(colour), qRed(panel)), channel(qGreen(colour), qGreen(panel)),
                channel(qBlue(colour), qBlue(panel)));
}

// What a viewer sees of the icon on one panel.
struct Seen {
    QRgb ground = 0;           // the tile: the commonest colour of the opaque pixels
    QRgb motif = 0;            // the strokes: the commonest other opaque colour
    int motifPixels = 0;       // opaque pixels that are not the tile's colour
    int faintMotifPixels = 0;  // those of them below 3:1 against the tile
    int opaquePixels = 0;
    int opaqueColours = 0;
};

Seen look(const QImage& icon, QRgb panel) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 255) {
                ++counts[over(pixel, panel)];
            }
        }
    }
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [colour, count] : counts) {
        byCount.emplace_back(count, colour);
    }
    std::sort(byCount.rbegin(), byCount.rend());

    Seen seen;
    seen.opaqueColours = int(byCount.size());
    if (byCount.size() < 2) {
        return seen;
    }
    seen.ground = byCount[0].second;
    seen.motif = byCount[1].second;
    for (const auto& [count, colour] : byCount) {
        seen.opaquePixels += count;
        if (colour != seen.ground) {
            seen.motifPixels += count;
            if (contrast(colour, seen.ground) < kLeastContrast) {
                seen.faintMotifPixels += count;
            }
        }
    }
    return seen;
}

}  // namespace

class ApplicationIconTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldStandOutOnLightAndDarkPanels_data();
    void shouldStandOutOnLightAndDarkPanels();
};

void ApplicationIconTest::shouldStandOutOnLightAndDarkPanels_data() {
    QTest::addColumn<int>("side");
    // Sharp: every opaque pixel is the tile's or the strokes' colour, no blend of the two.
    QTest::addColumn<bool>("sharp");
    for (const int side : {16, 24, 32, 48}) {
        QTest::addRow("%d px", side) << side << true;
    }
    for (const int side : {64, 128, 256}) {
        QTest::addRow("%d px", side) << side << false;
    }
}

void ApplicationIconTest::shouldStandOutOnLightAndDarkPanels() {
    QFETCH(int, side);
    QFETCH(bool, sharp);
    const QString path = QStringLiteral(ICON_FOLDER "/%1x%1/apps/" APP_ID ".png").arg(side);
    const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!icon.isNull(), qPrintable(path));
    QCOMPARE(icon.size(), QSize(side, side));

    QString figures = QStringLiteral("%1 px:").arg(side, 3);
    for (const auto& [panel, name] : {std::pair{kWhite, "white"}, std::pair{kBlack, "black"}}) {
        const Seen seen = look(icon, panel);
        const double tile = contrast(seen.ground, panel);
        const double motif = contrast(seen.motif, seen.ground);
        figures += QStringLiteral(" on %1 the tile %2:1, the eta and equals sign %3:1 against it;")
                       .arg(QLatin1String(name))
                       .arg(tile, 0, 'f', 2)
                       .arg(motif, 0, 'f', 2);
        QVERIFY2(tile >= kLeastContrast,
                 qPrintable(QStringLiteral("the tile is %1:1 against %2").arg(tile).arg(name)));
        QVERIFY2(motif >= kLeastContrast,
                 qPrintable(QStringLiteral("the strokes are %1:1 against the tile").arg(motif)));

        // The strokes are there and leave the tile showing: a tenth to a third of its pixels.
        const double share = double(seen.motifPixels) / seen.opaquePixels;
        QVERIFY2(share >= 0.1 && share <= 1.0 / 3,
                 qPrintable(QStringLiteral("the strokes cover %1 of the tile").arg(share)));
        // Blurred strokes fade towards the tile; at most a tenth of them may, on the edges of
        // curves, and none where the icon is drawn on whole pixels.
        if (sharp) {
            QCOMPARE(seen.opaqueColours, 2);
        }
        QVERIFY2(seen.faintMotifPixels <= seen.motifPixels / 10,
                 qPrintable(QStringLiteral("%1 of %2 stroke pixels are below 3:1")
                                .arg(seen.faintMotifPixels)
                                .arg(seen.motifPixels)));
    }
    figures.chop(1);
    qInfo("%s", qPrintable(figures));
}

QTEST_MAIN(ApplicationIconTest)
#include "application_icon_test.moc"
