// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas keeps its pictures as images holding what lies behind them: a change behind a
// picture must show through it as it would on a canvas built in the new state. Its labels break
// their text only at blanks: a value stays on its one line, cut at the box's edge.

#include <QFontMetricsF>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>
#include <variant>

#include "tests/support/qt/image_difference.h"
#include "ui/fonts.h"
#include "ui/form1_canvas.h"
#include "ui/form1_design.h"

namespace {

// What the canvas shows of a picture over a label: the label's text and the background colour.
struct Look {
    QString text = QStringLiteral("A");
    QColor background{240, 240, 240};
};

// A black frame, open in the middle so that the label behind it shows.
void drawFrame(QPainter& painter, const QRectF& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 20));
    painter.drawRect(box.adjusted(10, 10, -10, -10));
    painter.restore();
}

class Canvas {
  public:
    explicit Canvas(const Look& look) : canvas(std::make_unique<ui::Form1Canvas>()) {
        canvas->setFixedSize(80, 40);
        setBackground(look.background);
        label = canvas->addLabel(QStringLiteral("label"), QRect(150, 150, 450, 255),
                                 ui::defaultFont(), ui::LabelSizing::FixedBox, look.text);
        canvas->addPicture(QStringLiteral("frame"), QRectF(0, 0, 900, 600), drawFrame);
    }

    void setBackground(const QColor& colour) {
        QPalette palette = canvas->palette();
        palette.setColor(QPalette::Button, colour);
        canvas->setPalette(palette);
    }

    QImage image() const {
        QImage image(canvas->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        canvas->render(&image);
        return image;
    }

    std::unique_ptr<ui::Form1Canvas> canvas;
    ui::DrawnLabel* label = nullptr;
};

QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    widget.render(&image);
    return image;
}

// Whether any pixel of `area` in `image` differs from `background`.
bool hasInk(const QImage& image, const QRect& area, const QColor& background) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(ui::LabelSizing)

class Form1CanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldShowChangesBehindAPicture_data();
    void shouldShowChangesBehindAPicture();
    void shouldDrawStrokesReachingPastAPicturesBox();
    void shouldShowAValueOnOneLineCutAtTheBoxEdge_data();
    void shouldShowAValueOnOneLineCutAtTheBoxEdge();
    void shouldWrapTextOnlyAtBlanks_data();
    void shouldWrapTextOnlyAtBlanks();
};

void Form1CanvasTest::shouldShowChangesBehindAPicture_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background");

    const Look start;
    QTest::newRow("label text") << QStringLiteral("W") << start.background;
    QTest::newRow("background colour") << start.text << QColor(255, 255, 0);
}

void Form1CanvasTest::shouldShowChangesBehindAPicture() {
    QFETCH(QString, text);
    QFETCH(QColor, background);

    Canvas changed{Look()};
    const QImage before = changed.image();
    changed.label->showText(text);
    changed.setBackground(background);

    const QImage expected = Canvas(Look{text, background}).image();
    QVERIFY(expected != before);
    QCOMPARE(changed.image(), expected);
}

// A picture may reach a pixel past its box: a one-pixel outline centred on the box's edges
// shows outside it too.
void Form1CanvasTest::shouldDrawStrokesReachingPastAPicturesBox() {
    ui::Form1Canvas canvas;
    canvas.setFixedSize(40, 40);
    // The box runs from pixel 10 to 29.
    canvas.addPicture(QStringLiteral("outline"), QRectF(150, 150, 300, 300),
                      [](QPainter& painter, const QRectF& box) {
                          painter.save();
                          painter.setRenderHint(QPainter::Antialiasing);
                          painter.setPen(QPen(Qt::black, 15));
                          painter.drawRect(box);
                          painter.restore();
                      });
    QImage image(canvas.size(), QImage::Format_RGB32);
    canvas.render(&image);
    const QColor face = canvas.palette().color(QPalette::Button);
    for (const QPoint outside : {QPoint(9, 20), QPoint(20, 9), QPoint(30, 20), QPoint(20, 30)}) {
        const QColor shown = image.pixelColor(outside);
        QVERIFY2(shown.lightness() < face.lightness(), qPrintable(shown.name()));
    }
}

// Every label of the main window that shows a value of the store (`l1`, `t`, `v`, the stopwatch
// digits), in its box, font and colour, with the texts the store gives it.
void Form1CanvasTest::shouldShowAValueOnOneLineCutAtTheBoxEdge_data() {
    QTest::addColumn<QRect>("twipsBox");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<ui::LabelSizing>("sizing");
    QTest::addColumn<QString>("text");

    const struct {
        const char* name;
        const char* text;
    } values[] = {
        {"short", "0"},
        {"viscosity", "1.393"},
        {"fall time under ten seconds", "1.58322801211118"},
        {"fall time over ten seconds", "15.8322801211118"},
        {"fall time with a comma", "1,54551468251258"},
        {"mean diameter of many digits", "0.00233333333333333"},
        {"exponent", "2.27975172307736E-09"},
        {"short exponent", "3E-05"},
        {"negative", "-126.783893985729"},
        {"short negative", "-1"},
        {"stopwatch after thirty hours", "180"},
    };
    const experiment::Form1 form;
    int labels = 0;
    for (const ui::form1_design::Control& row : ui::form1_design::kControls) {
        using ui::form1_design::Kind;
        const auto* shown = std::get_if<experiment::Label experiment::Form1::*>(&row.shows);
        if ((row.kind != Kind::Label && row.kind != Kind::StopwatchLabel) || shown == nullptr) {
            continue;
        }
        ++labels;
        const std::string& name = (form.**shown).name();
        const QColor colour = ui::design::colourOf(row.look).value_or(QColor());
        for (const auto& value : values) {
            QTest::addRow("%s: %s", name.c_str(), value.name)
                << row.box.rect() << ui::design::fontOf(row.look) << colour << row.sizing
                << QString::fromUtf8(value.text);
        }
    }
    // l1, t, v and the four digits.
    QCOMPARE(labels, 7);
}

// A number is one word: the box shows the beginning of its one line, as far as the box reaches,
// exactly as the same text drawn on a line without an end shows there, and nothing below it.
void Form1CanvasTest::shouldShowAValueOnOneLineCutAtTheBoxEdge() {
    QFETCH(QRect, twipsBox);
    QFETCH(QFont, font);
    QFETCH(QColor, colour);
    QFETCH(ui::LabelSizing, sizing);
    QFETCH(QString, text);
    // Built in two steps: g++ 12 takes the conditional form for a read of an empty optional.
    std::optional<QColor> own;
    if (colour.isValid()) {
        own.emplace(colour);
    }
    const QRect box(0, 0, twipsBox.width(), twipsBox.height());

    // Room around the box, to see whether anything is drawn beyond it.
    ui::Form1Canvas canvas;
    canvas.setFixedSize(600, ui::pixels(box.height()) + 20);
    const ui::DrawnLabel* label =
        canvas.addLabel(QStringLiteral("value"), box, font, sizing, text, own);
    const QImage shown = rendered(canvas);

    ui::Form1Canvas unbounded;
    unbounded.setFixedSize(600, canvas.height());
    unbounded.addLabel(QStringLiteral("line"), QRect(0, 0, ui::twips(600), box.height()), font,
                       ui::LabelSizing::FixedBox, text, own);
    const QImage line = rendered(unbounded);

    const QRect place = label->geometry();
    const QString difference = support::firstDifference(shown.copy(place), line.copy(place));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    const QColor face = canvas.palette().color(QPalette::Button);
    QVERIFY(hasInk(shown, place, face));
    QVERIFY(!hasInk(shown, QRect(0, place.bottom() + 1, shown.width(), 20), face));
    QVERIFY(!hasInk(shown, QRect(place.right() + 1, 0, 600, shown.height()) & shown.rect(), face));
    const bool longer =
        hasInk(line, QRect(place.right() + 1, 0, 600, line.height()) & line.rect(), face);
    if (sizing == ui::LabelSizing::ToText) {
        // A label sized to its text shows all of it.
        QVERIFY(!longer);
    } else if (longer) {
        // Cut at the edge, not after its first digits.
        QVERIFY(hasInk(shown, place.adjusted(place.width() / 2, 0, 0, 0), face));
    }
}

void Form1CanvasTest::shouldWrapTextOnlyAtBlanks_data() {
    QTest::addColumn<QString>("text");
    // The box is as wide as the widest line that must fit.
    QTest::addColumn<QString>("fitting");
    QTest::addColumn<QString>("lines");

    QTest::newRow("two words") << "Время падения"
                               << "падения"
                               << "Время\nпадения";
    QTest::newRow("as many words as fit") << "Время падения дробинки"
                                          << "Время падения"
                                          << "Время падения\nдробинки";
    QTest::newRow("blanks dropped at the break") << "Время    падения"
                                                 << "падения"
                                                 << "Время\nпадения";
    QTest::newRow("a number after a word") << "t = 1.58322801211118"
                                           << "t ="
                                           << "t =\n1.58322801211118";
    QTest::newRow("a word after a number") << "1.58322801211118 сек."
                                           << "1.58"
                                           << "1.58322801211118\nсек.";
    QTest::newRow("a hyphen is no break") << "плотность-вязкость"
                                          << "плотность-"
                                          << "плотность-вязкость";
    QTest::newRow("a line break of the text") << "0.1\nм"
                                              << "0.1 м"
                                              << "0.1\nм";
    QTest::newRow("a non-breaking blank")
        << QString::fromUtf8("1\u00a0000 000") << QString::fromUtf8("1\u00a0000")
        << QString::fromUtf8("1\u00a0000\n000");
}

// Words wrap at blanks as in any label; each line is the text drawn there on its own.
void Form1CanvasTest::shouldWrapTextOnlyAtBlanks() {
    QFETCH(QString, text);
    QFETCH(QString, fitting);
    QFETCH(QString, lines);

    const QFont font = ui::defaultFont();
    ui::Form1Canvas canvas;
    const QFontMetricsF metrics(font, &canvas);
    const int width = int(std::ceil(metrics.horizontalAdvance(fitting))) + 1;
    const int height = 3 * int(std::ceil(metrics.height()));
    canvas.setFixedSize(width + 20, height + 10);
    const QRect box(0, 0, width, height);
    canvas.addLabel(QStringLiteral("text"), QRect(0, 0, ui::twips(width), ui::twips(height)), font,
                    ui::LabelSizing::FixedBox, text);

    QImage expected(canvas.size(), QImage::Format_RGB32);
    expected.fill(canvas.palette().color(QPalette::Button));
    {
        QPainter painter(&expected);
        painter.setClipRect(box);
        painter.setFont(font);
        painter.setPen(canvas.palette().color(QPalette::ButtonText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, lines);
    }
    const QString difference = support::firstDifference(rendered(canvas), expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

QTEST_MAIN(Form1CanvasTest)
#include "form1_canvas_test.moc"
