// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>
#include <functional>

#include "tests/support/qt/image_difference.h"
#include "ui/fonts.h"
#include "ui/pictures.h"
#include "ui/qt_compat.h"
#include "ui/twips.h"

namespace {

// The writing systems that the faces of a family cover.
QList<QFontDatabase::WritingSystem> writingSystemsOf(const QString& family) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 made the font database's functions static, while Qt 5 has this one as a member and
    // needs an instance, so each branch compiles with its own major version.
    return QFontDatabase::writingSystems(family);
#else
    return QFontDatabase().writingSystems(family);
#endif
}

// Renders a picture of `units` into a transparent image, each unit `scale` pixels across.
QImage render(const QSizeF& units, qreal scale,
              const std::function<void(QPainter&, const QRectF&)>& draw) {
    // `draw` gets the whole image as its target, so a picture of 144 × 352 units at scale 2 fills
    // 288 × 704 pixels. The image starts out transparent, which lets the tests take an alpha of 0
    // to mean that nothing was drawn on that pixel.
    QImage image((units * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter, QRectF(QPointF(0, 0), units * scale));
    return image;
}

// Truncates to the pixel that holds the point: unit 143.5 at scale 2 is column 287, the last of a
// tube 288 pixels wide. A point must therefore lie below the picture's width and height. At
// exactly 144 it would ask for column 288, which the image does not have.
QColor pixelAtUnit(const QImage& image, const QPointF& unit, qreal scale) {
    return image.pixelColor(int(unit.x() * scale), int(unit.y() * scale));
}

// An invalid expected colour stands for a transparent pixel.
void verifyColour(const QColor& actual, const QColor& expected, int tolerance) {
    // QVERIFY2 returns from this helper and not from the test that called it. A caller with steps
    // after this call would go on after a failure, so the tests call it last.
    if (!expected.isValid()) {
        QVERIFY2(actual.alpha() == 0,
                 qPrintable(QStringLiteral("not transparent: ") + actual.name(QColor::HexArgb)));
        return;
    }
    // The tolerance applies to each colour channel by itself, while the alpha must be exactly 255.
    // A half-covered pixel at the edge of a stroke fails even if its colour is right, so the
    // sampled points have to lie well inside a stroke or a fill.
    const bool close = actual.alpha() == 255 && qAbs(actual.red() - expected.red()) <= tolerance &&
                       qAbs(actual.green() - expected.green()) <= tolerance &&
                       qAbs(actual.blue() - expected.blue()) <= tolerance;
    QVERIFY2(close, qPrintable(actual.name(QColor::HexArgb) + QStringLiteral(" instead of ") +
                               expected.name()));
}

// The smallest rectangle of pixels that match, in the picture's units.
QRectF boundsInUnits(const QImage& image, qreal scale, const std::function<bool(QColor)>& matches) {
    // A null rectangle adds nothing to a union, so the first match sets the bounds and later ones
    // stretch them. With no match it stays null and the result is empty, which callers can tell
    // with isEmpty().
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (matches(image.pixelColor(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    // Built from the width and height, so right() and bottom() of the result are the outer edges
    // of the last matching pixels. At scale 4, matches in columns 8 to 11 give left 2, width 1 and
    // right 3.
    return QRectF(bounds.left() / scale, bounds.top() / scale, bounds.width() / scale,
                  bounds.height() / scale);
}

// The limits pass over faint antialiased edges and keep clear of the shadow: its grey of 192 is
// below the 200 asked of red and far above the 60 allowed for green and blue.
bool isRed(const QColor& colour) {
    return colour.alpha() >= 200 && colour.red() >= 200 && colour.green() <= 60 &&
           colour.blue() <= 60;
}

// Accepts 180 to 204 in every channel. A pixel that passes as red has at most 60 in green and
// blue, so no pixel counts as both.
bool isShadowGrey(const QColor& colour) {
    return colour.alpha() >= 200 && qAbs(colour.red() - 192) <= 12 &&
           qAbs(colour.green() - 192) <= 12 && qAbs(colour.blue() - 192) <= 12;
}

// The sizes, in units, at which the tests render the pictures. The sample points and expected
// edges below are positions within these sizes, so a changed size calls for new points as well.
constexpr QSizeF kTubeUnits{144, 352};
constexpr QSizeF kGlassTopUnits{105, 77};
constexpr QSizeF kTitleUnits{289, 58};

const QColor kBlack(0, 0, 0);
// Left invalid on purpose, as verifyColour() tells a transparent expectation by isValid().
// Qt::transparent would not do, because it makes a valid colour with alpha 0 and would be compared
// channel by channel.
const QColor kTransparent;

}  // namespace

// Qt Test runs each private slot as a test, and runs a slot whose name ends in `_data` first to
// fill the table for the test of the same name. Renaming one of such a pair without the other
// leaves the test without rows. The class has no fields: each test renders or measures what it
// needs, so their order does not matter.
class PicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void iconShouldHoldExactlyTheEtaAndEqualsSign();

    void tubeShouldShowLiquidSurfaceAndOutline_data();
    void tubeShouldShowLiquidSurfaceAndOutline();
    void liquidShouldLightenToTheRightFastestInTheMiddle();

    void glassTopShouldBeAnOutlineOnly_data();
    void glassTopShouldBeAnOutlineOnly();

    void unitShouldBeBlackTextWithinItsRoom_data();
    void unitShouldBeBlackTextWithinItsRoom();

    void titleRedLettersShouldFillTheirSpan();
    void titleShadowShouldLieBelowRightOfTheRed();
    void titleWordsShouldLeaveTheSpaceBetweenThemEmpty();

    void fontsShouldResolveToInstalledCyrillicFaces_data();
    void fontsShouldResolveToInstalledCyrillicFaces();
    void widerFacesShouldBeNarrowedToTheDesignWidth_data();
    void widerFacesShouldBeNarrowedToTheDesignWidth();
    void labelsShouldKeepClearOfTheirNeighbours_data();
    void labelsShouldKeepClearOfTheirNeighbours();
    void aboutTitleShouldWrapIntoItsTwoLines();
};

// The icon as it must look, pixel by pixel: `#` white, `x` black, `.` transparent. A Greek eta
// with a hooked right leg, then an equals sign.
void PicturesTest::iconShouldHoldExactlyTheEtaAndEqualsSign() {
    // clang-format off
    const char* const rows[32] = {
        "................................",
        "................................",
        "....##..........................",
        "....##..........................",
        "....##..........................",
        "....##..#######.................",
        "....##..#######.................",
        "....####.......##...............",
        "....####.......##...............",
        "....##.........##...............",
        "....##.........##...............",
        "....##.........##...............",
        "....##.........##...#########...",
        "....##.........##...............",
        "....##.........##...............",
        "....##x........##...............",
        "....##.........##...#########...",
        "....##.........##...............",
        "....##.........##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        "...............##...............",
        ".................##...##........",
        ".................#######........",
        "...................####.........",
        "................................",
        "................................",
    };
    // clang-format on
    QImage expected(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y) {
        // A row of the wrong length is caught before the loop reads 32 characters from it.
        // Otherwise a mistyped drawing would show up as a fault of the icon, or be read past its
        // end.
        QCOMPARE(qstrlen(rows[y]), 32U);
        for (int x = 0; x < 32; ++x) {
            const char pixel = rows[y][x];
            // Format_ARGB32 is not premultiplied, so the values are stored just as given here. Any
            // character other than `#` and `x` counts as transparent.
            expected.setPixel(x, y,
                              pixel == '#'   ? qRgba(255, 255, 255, 255)
                              : pixel == 'x' ? qRgba(0, 0, 0, 255)
                                             : qRgba(0, 0, 0, 0));
        }
    }
    const QImage icon = ui::windowIconImage();
    // The format is part of what the icon promises, and is checked before the pixels so that a
    // change of it is reported by itself.
    QCOMPARE(icon.format(), QImage::Format_ARGB32);
    const QString difference = support::firstDifference(icon, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void PicturesTest::tubeShouldShowLiquidSurfaceAndOutline_data() {
    QTest::addColumn<QPointF>("unit");
    QTest::addColumn<QColor>("expected");
    QTest::addColumn<int>("tolerance");

    // The three points at height 200 follow the gradient from side to side, with blue rising from
    // 194 through 227 to 254. The middle is allowed one step more because the colour changes
    // fastest there.
    QTest::newRow("liquid at the left side") << QPointF(3.5, 200) << QColor(77, 116, 194) << 1;
    QTest::newRow("liquid in the middle") << QPointF(72, 200) << QColor(90, 136, 227) << 2;
    QTest::newRow("liquid at the right side") << QPointF(140, 200) << QColor(101, 152, 254) << 1;
    QTest::newRow("liquid just below the rim") << QPointF(72, 36) << QColor(90, 136, 227) << 2;
    // The surface is one flat colour, so its three points allow no tolerance, even close to the
    // near rim and at the left end.
    QTest::newRow("surface") << QPointF(72, 17) << QColor(132, 173, 255) << 0;
    QTest::newRow("surface next to the near rim")
        << QPointF(72, 30.5) << QColor(132, 173, 255) << 0;
    QTest::newRow("surface at its left end") << QPointF(8, 17) << QColor(132, 173, 255) << 0;
    QTest::newRow("far rim") << QPointF(72, 1) << kBlack << 0;
    QTest::newRow("near rim") << QPointF(72, 33) << kBlack << 0;
    QTest::newRow("left side") << QPointF(1, 200) << kBlack << 0;
    QTest::newRow("right side") << QPointF(143, 200) << kBlack << 0;
    QTest::newRow("bottom") << QPointF(72, 351) << kBlack << 0;
    // The corners show that the rims are curved and that nothing fills the box behind them. At
    // scale 2 the points at 143.5 and 351.5 land on the last column and the last row.
    QTest::newRow("top left corner") << QPointF(0, 0) << kTransparent << 0;
    QTest::newRow("top right corner") << QPointF(143.5, 0) << kTransparent << 0;
    QTest::newRow("bottom left corner") << QPointF(0, 351.5) << kTransparent << 0;
    QTest::newRow("bottom right corner") << QPointF(143.5, 351.5) << kTransparent << 0;
}

void PicturesTest::tubeShouldShowLiquidSurfaceAndOutline() {
    QFETCH(QPointF, unit);
    QFETCH(QColor, expected);
    QFETCH(int, tolerance);
    constexpr qreal kScale = 2;
    const QImage image = render(kTubeUnits, kScale, ui::drawTube);
    verifyColour(pixelAtUnit(image, unit, kScale), expected, tolerance);
}

void PicturesTest::liquidShouldLightenToTheRightFastestInTheMiddle() {
    constexpr qreal kScale = 2;
    const QImage image = render(kTubeUnits, kScale, ui::drawTube);
    constexpr int kBands = 32;
    // The liquid is taken to run from x 1 to x 143, between the sides, hence 142 units. Each band
    // is about 4.44 wide and is sampled at its centre: the first at 3.2, the last at 140.8, both
    // clear of the black sides.
    const qreal bandWidth = 142.0 / kBands;
    QList<int> blue;
    for (int band = 0; band < kBands; ++band) {
        blue << pixelAtUnit(image, QPointF(1 + (band + 0.5) * bandWidth, 200), kScale).blue();
    }
    for (int band = 1; band < kBands; ++band) {
        // Neighbouring bands may be equal: blue rises by only about 60 over 31 steps, so rounding
        // to whole values can leave a step of 0 where the gradient is flat.
        QVERIFY2(blue[band] >= blue[band - 1],
                 qPrintable(QStringLiteral("band %1 darker").arg(band)));
    }
    // Bands 15 and 16 have their centres at about 69.8 and 74.2, on either side of the tube's
    // middle at 72. Their step must be larger than the step at each end, which a plain linear
    // gradient would not give.
    const int middleStep = blue[kBands / 2] - blue[kBands / 2 - 1];
    QVERIFY(middleStep > blue[1] - blue[0]);
    QVERIFY(middleStep > blue[kBands - 1] - blue[kBands - 2]);
}

void PicturesTest::glassTopShouldBeAnOutlineOnly_data() {
    QTest::addColumn<QPointF>("unit");
    QTest::addColumn<QColor>("expected");

    // The outline is centred on the edges of the box, and the image ends at the box, so the points
    // on an edge, such as y 0 and x 0, see the inner half of the stroke. The main window's test
    // covers the half that reaches outside.
    QTest::newRow("far rim") << QPointF(52, 0) << kBlack;
    QTest::newRow("near rim") << QPointF(52, 38) << kBlack;
    QTest::newRow("left side") << QPointF(0, 45) << kBlack;
    QTest::newRow("right side") << QPointF(104, 45) << kBlack;
    QTest::newRow("bottom") << QPointF(52, 75.8) << kBlack;
    // Both points lie within the outline, so any fill of the opening or of the glass would show
    // here and would hide what the window draws beneath.
    QTest::newRow("inside the opening") << QPointF(52, 19) << kTransparent;
    QTest::newRow("inside the glass") << QPointF(52, 57) << kTransparent;
    QTest::newRow("outside the rim") << QPointF(102, 2) << kTransparent;
    QTest::newRow("below the right side") << QPointF(103, 75) << kTransparent;
}

void PicturesTest::glassTopShouldBeAnOutlineOnly() {
    QFETCH(QPointF, unit);
    QFETCH(QColor, expected);
    // At 4 pixels to a unit a sample is a quarter of a unit wide, fine enough for y 75.8 to pick
    // row 303 in the bottom stroke.
    constexpr qreal kScale = 4;
    const QImage image = render(kGlassTopUnits, kScale, ui::drawGlassTop);
    verifyColour(pixelAtUnit(image, unit, kScale), expected, 0);
}

void PicturesTest::unitShouldBeBlackTextWithinItsRoom_data() {
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("at the corner") << QPoint(0, 0);
    QTest::newRow("moved into the image") << QPoint(10, 5);
}

// The unit is drawn on a painter set up in twips, as the main window's is.
void PicturesTest::unitShouldBeBlackTextWithinItsRoom() {
    QFETCH(QPoint, topLeft);
    QImage image(120, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read, so that all drawing on it is
        // finished by then.
        QPainter painter(&image);
        painter.scale(1.0 / ui::kTwipsPerPixel, 1.0 / ui::kTwipsPerPixel);
        // The position is passed in twips and the painter's scale turns it back into pixels: at 15
        // twips to a pixel, (10, 5) goes in as (150, 75) and lands at pixel (10, 5). The second
        // row of data shows that the text moves with the position.
        ui::drawViscosityUnit(painter, QPointF(topLeft * ui::kTwipsPerPixel), Qt::black);
    }
    // The text is fixed first because the width expected below is measured from this same string,
    // and would follow a wrong text without complaint.
    QCOMPARE(ui::viscosityUnitText(), QStringLiteral("кг/(м*с)"));

    const QRectF ink =
        boundsInUnits(image, 1, [](const QColor& colour) { return colour.alpha() > 0; });
    QVERIFY(!ink.isEmpty());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.alpha() > 0) {
                // Black keeps all its channels at 0 however thinly it covers a pixel, so
                // antialiased edges pass the exact comparison too, while any other text colour
                // fails.
                QVERIFY2(colour.red() == 0 && colour.green() == 0 && colour.blue() == 0,
                         qPrintable(QStringLiteral("(%1, %2) is not black").arg(x).arg(y)));
            }
        }
    }
    // Text set in the 13-pixel face from the picture's left edge, inside its 15-pixel height
    // and well short of the 70 pixels that the room beside the result leaves.
    const int advance =
        QFontMetrics(ui::serifFont(9.75)).horizontalAdvance(ui::viscosityUnitText());
    // Ink does not start exactly at the text's origin or end exactly at its advance, since glyphs
    // have bearings. Hence up to 2 pixels of slack on the left and 3 on the right.
    QVERIFY(ink.left() >= topLeft.x() && ink.left() <= topLeft.x() + 2);
    QVERIFY(qAbs(ink.right() - (topLeft.x() + advance)) <= 3);
    // Moved to x 10, the text must end before x 80. The image is 120 wide, so a text that is too
    // long still shows its excess here instead of being cut off at the limit.
    QVERIFY(ink.right() < topLeft.x() + 70);
    QVERIFY(ink.top() >= topLeft.y() &&
            ink.bottom() <= topLeft.y() + ui::kViscosityUnitSize.height());
    // The checks above set outer limits that a much smaller text could meet in height; this one
    // asks for ink at least 9 pixels high.
    QVERIFY(ink.height() >= 9);
}

void PicturesTest::titleRedLettersShouldFillTheirSpan() {
    constexpr qreal kScale = 4;
    const QImage image = render(kTitleUnits, kScale, ui::drawTitlePicture);
    const QRectF red = boundsInUnits(image, kScale, isRed);
    // Each edge may be off by one unit, which is 4 pixels at this scale. That leaves room for the
    // antialiased rim, which isRed() passes over, without letting the letters shrink or shift
    // noticeably.
    QVERIFY2(qAbs(red.left() - 2) <= 1, qPrintable(QString::number(red.left())));
    QVERIFY2(qAbs(red.right() - 280) <= 1, qPrintable(QString::number(red.right())));
    QVERIFY2(qAbs(red.top() - 0) <= 1, qPrintable(QString::number(red.top())));
    QVERIFY2(qAbs(red.bottom() - 55) <= 1, qPrintable(QString::number(red.bottom())));
}

void PicturesTest::titleShadowShouldLieBelowRightOfTheRed() {
    constexpr qreal kScale = 4;
    const QImage image = render(kTitleUnits, kScale, ui::drawTitlePicture);
    const QRectF red = boundsInUnits(image, kScale, isRed);
    const QRectF grey = boundsInUnits(image, kScale, isShadowGrey);
    QVERIFY(!grey.isEmpty());
    // Only the right and bottom edges are compared, as that is where a shadow shifted down and to
    // the right sticks out. With the red ending at 280 and 55, the grey should end at about 284
    // and 58. Measuring from the red's actual edges keeps this test independent of small changes
    // in the letters' size.
    QVERIFY2(qAbs(grey.right() - red.right() - 4) <= 0.5,
             qPrintable(QString::number(grey.right())));
    QVERIFY2(qAbs(grey.bottom() - red.bottom() - 3) <= 0.5,
             qPrintable(QString::number(grey.bottom())));
    QVERIFY(grey.right() <= kTitleUnits.width());
    QVERIFY(grey.bottom() <= kTitleUnits.height());
}

// The first word with its shadow ends at x 137, the red second word starts at 145.
void PicturesTest::titleWordsShouldLeaveTheSpaceBetweenThemEmpty() {
    constexpr qreal kScale = 4;
    const QImage image = render(kTitleUnits, kScale, ui::drawTitlePicture);
    // Checks columns 552 to 577, which is x 138 up to 144.5. That stays one unit clear of the
    // first word's shadow and half a unit clear of the second word, so their soft edges do not
    // count as ink.
    for (int x = int(138 * kScale); x < int(144.5 * kScale); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            QVERIFY2(image.pixelColor(x, y).alpha() == 0,
                     qPrintable(QStringLiteral("ink at (%1, %2)").arg(x / kScale).arg(y / kScale)));
        }
    }
}

void PicturesTest::fontsShouldResolveToInstalledCyrillicFaces_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixelSize");

    // The expected pixel sizes are the point sizes at 96 dots per inch: 8.25 × 96 / 72 = 11, 9.75
    // gives 13 and 13.5 gives 18. At another resolution the same points would give other sizes.
    QTest::newRow("default 8.25 pt") << ui::defaultFont() << ui::sansFamilies() << 11;
    QTest::newRow("bold underlined heading")
        << ui::sansFont(8.25, true, true) << ui::sansFamilies() << 11;
    QTest::newRow("stopwatch 13.5 pt bold") << ui::sansFont(13.5, true) << ui::sansFamilies() << 18;
    QTest::newRow("OK 9.75 pt bold") << ui::serifFont(9.75, true) << ui::serifFamilies() << 13;
    QTest::newRow("unit 9.75 pt") << ui::serifFont(9.75) << ui::serifFamilies() << 13;
    QTest::newRow("title italic") << ui::serifFont(9.75, false, true) << ui::serifFamilies() << 13;
}

void PicturesTest::fontsShouldResolveToInstalledCyrillicFaces() {
    QFETCH(QFont, font);
    QFETCH(QStringList, families);
    QFETCH(int, pixelSize);
    // QFontInfo describes the face that was really chosen, while QFont only repeats the request.
    // If no listed family is installed, the substitute's name appears here and the test fails.
    const QFontInfo info(font);
    QVERIFY2(families.contains(info.family()), qPrintable(info.family()));
    // A family without Cyrillic would still show the Russian texts, but with glyphs borrowed from
    // another family and so with other widths.
    QVERIFY(writingSystemsOf(info.family()).contains(QFontDatabase::Cyrillic));
    QCOMPARE(info.pixelSize(), pixelSize);
    QCOMPARE(info.bold(), font.bold());
    QCOMPARE(info.italic(), font.italic());
}

// A face without the design's metrics is narrowed until the windows' texts take no more room
// than in Liberation's, and no further; Liberation's own faces are left as they are.
void PicturesTest::widerFacesShouldBeNarrowedToTheDesignWidth_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("design");

    QTest::newRow("DejaVu Sans for Liberation Sans") << "DejaVu Sans"
                                                     << "Liberation Sans";
    QTest::newRow("DejaVu Serif for Liberation Serif") << "DejaVu Serif"
                                                       << "Liberation Serif";
    QTest::newRow("Liberation Sans itself") << "Liberation Sans"
                                            << "Liberation Sans";
    QTest::newRow("Liberation Serif itself") << "Liberation Serif"
                                             << "Liberation Serif";
}

void PicturesTest::widerFacesShouldBeNarrowedToTheDesignWidth() {
    QFETCH(QString, family);
    QFETCH(QString, design);
    // The faces of the Linux fallbacks; Windows has the design's own faces and none of these.
    const QStringList installed = ui::compat::fontFamilies();
    // Both families are needed, one to narrow and the other to supply the target width. Without
    // either, Qt would measure a substitute and the comparison would mean nothing, so the case is
    // skipped.
    if (!installed.contains(family) || !installed.contains(design)) {
        QSKIP("the faces of this case are not installed");
    }
    // Measures at 100 pixels with fractional metrics, so that a change of one percent in the
    // stretch shows in the width instead of being lost to rounding. A stretch of 100 is the face's
    // normal width.
    const auto width = [](const QString& name, int stretch) {
        QFont font(name);
        font.setPixelSize(100);
        font.setStretch(stretch);
        return QFontMetricsF(font).horizontalAdvance(ui::referenceText());
    };
    const qreal designWidth = width(design, 100);
    const int stretch = ui::stretchToFit(QFont(family), designWidth);
    // Holds for the design's own family too, where both sides are the same width and the
    // comparison is met by equality.
    QVERIFY2(width(family, stretch) <= designWidth, qPrintable(QString::number(stretch)));
    if (family == design) {
        QCOMPARE(stretch, 100);
    } else {
        // The stretch must be the largest that fits. If 88 came back, the text would have to fit
        // at 88 and be too wide at 89. Without the second half, a face narrowed far too much would
        // pass.
        QVERIFY2(stretch < 100 && width(family, stretch + 1) > designWidth,
                 qPrintable(QString::number(stretch)));
    }
}

void PicturesTest::labelsShouldKeepClearOfTheirNeighbours_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("limit");

    // Fonts need the application object. They can be made here because the data functions run
    // after QTEST_MAIN has created it.
    const QFont normal = ui::defaultFont();
    const QFont heading = ui::sansFont(8.25, true, true);
    const QFont stopwatch = ui::sansFont(13.5, true);
    // Labels sized to their text must end before the control to their right; the others must
    // fit their box, or the part of it that the next label leaves uncovered.
    QTest::newRow("Метка3 before r1")
        << normal << QStringLiteral("Диаметр дробинки (м):") << 3840 << 5760;
    // `left` and `limit` are in twips, and their difference is the room for the text: here 6000 −
    // 3960 = 2040, or 136 pixels at 15 twips to a pixel. Moving a control in the window means
    // changing its numbers here too.
    QTest::newRow("Метка7 before ro1") << normal << QStringLiteral("Дробинка из:") << 3960 << 6000;
    QTest::newRow("Метка8 before ro2")
        << normal << QStringLiteral("Изучаемая жидкость :") << 3960 << 6000;
    QTest::newRow("Метка9 before L")
        << normal << QStringLiteral("Расстояние между метками (м):") << 3960 << 6600;
    QTest::newRow("Метка10 inside the window")
        << normal << QStringLiteral("Эксперимент проводится при t = 18 С") << 3960 << 9420;
    QTest::newRow("Метка2 in its box")
        << heading << QStringLiteral("Параметры:") << 3720 << 3720 + 1215;
    QTest::newRow("Метка6 in its box")
        << heading << QStringLiteral("Результат:") << 3840 << 3840 + 1215;
    QTest::newRow("Метка11 before t") << normal << QStringLiteral("Время :") << 3960 << 4680;
    // The limit is where `v` begins, 4800 twips or pixel 320, although the label's own box runs on
    // to pixel 329. Text past 320 would meet the result's first digit.
    QTest::newRow("Метка12 before v") << normal << QStringLiteral("Вязкость : ") << 3960 << 4800;
    QTest::newRow("Метка1 in its box") << normal << QStringLiteral("сек.") << 5280 << 5280 + 375;
    // The tightest kind of room in the table: 240 twips, or 16 pixels, for a bold digit 18 pixels
    // high, and 120 twips, or 8 pixels, for the colon.
    QTest::newRow("desminut before minut") << stopwatch << QStringLiteral("0") << 1080 << 1320;
    QTest::newRow("Метка15 before dessecund") << stopwatch << QStringLiteral(":") << 1560 << 1680;
    QTest::newRow("version inside the About window")
        << normal << QStringLiteral("Версия 2.0") << 5160 << 6630;
    QTest::newRow("Авторы: before the names")
        << normal << QStringLiteral("Авторы:") << 1320 << 2400;
    QTest::newRow("OK inside the About window")
        << ui::serifFont(9.75, true) << QStringLiteral("OK") << 5760 << 6630;
}

void PicturesTest::labelsShouldKeepClearOfTheirNeighbours() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(int, left);
    QFETCH(int, limit);
    // The advance is in whole pixels and is turned into twips to match the table. It includes the
    // space after the last glyph, so a trailing blank as in "Вязкость : " counts as well. Ending
    // exactly at the limit is allowed.
    const int width = QFontMetrics(font).horizontalAdvance(text) * ui::kTwipsPerPixel;
    QVERIFY2(left + width <= limit, qPrintable(QStringLiteral("ends at %1").arg(left + width)));
}

// The About window's title is centred in a 5775 × 495 box, which holds two lines of it: a
// wider face would push a third line out of the box.
void PicturesTest::aboutTitleShouldWrapIntoItsTwoLines() {
    const QFontMetrics metrics(ui::defaultFont());
    // At 15 twips to a pixel the box is 385 × 33 pixels, so two lines fit as long as each takes no
    // more than 16 pixels.
    const QRect room(0, 0, ui::pixels(5775), ui::pixels(495));
    const QRect used = metrics.boundingRect(
        room, Qt::AlignHCenter | Qt::TextWordWrap,
        QStringLiteral(
            "Интерактивная лабораторная работа по измерению вязкости жидкости методом Стокса"));
    // The returned rectangle is not cut to the room. A word too long to wrap would make it wider
    // than the room, and a third line would make it higher, so both sides are checked.
    QVERIFY(used.width() <= room.width());
    QVERIFY2(used.height() <= room.height(), qPrintable(QString::number(used.height())));
}

// Creates the application object before the tests run, which the fonts and painted text rely on.
// The include after it brings in the meta-object code for the class, which is needed here because
// Q_OBJECT stands in a source file and not in a header.
QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
