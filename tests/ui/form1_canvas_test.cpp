// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas keeps its pictures as images holding what lies behind them: a change behind a
// picture must show through it as it would on a canvas built in the new state. Its labels break
// their text only at blanks: a value stays on its one line, cut at the box's edge, and a number
// too wide for its box is drawn as the same value in fewer digits.

#include <QAccessible>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <memory>
#include <variant>

#include "experiment/number_text.h"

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

// Qt hides a tooltip only after a while; the tests close it at once.
void hideTooltips() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel")) {
            widget->close();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The canvas rendered at a screen scale: an image of its device pixels.
QImage renderedAt(QWidget& widget, qreal scale) {
    QImage image(widget.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    widget.render(&image);
    return image;
}

// A number as drawn, read back: its value, and the place of its last digit as a power of ten.
struct ReadBack {
    double value;
    int lastDigit;
};

std::optional<ReadBack> readBack(const QString& text, const QString& separator) {
    static const QRegularExpression number(
        QStringLiteral(R"(^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$)"));
    QString plain = text;
    plain.replace(separator, QStringLiteral("."));
    const QRegularExpressionMatch match = number.match(plain);
    bool read = false;
    const double value = QLocale::c().toDouble(plain, &read);
    if (!match.hasMatch() || !read || (match.captured(2) + match.captured(3)).isEmpty()) {
        return std::nullopt;
    }
    return ReadBack{value, match.captured(4).toInt() - int(match.captured(3).size())};
}

}  // namespace

Q_DECLARE_METATYPE(ui::LabelSizing)
Q_DECLARE_METATYPE(ui::LabelNumbers)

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
    void shouldDrawATooWideNumberAsTheSameValue_data();
    void shouldDrawATooWideNumberAsTheSameValue();
    void shouldGiveTheWholeNumberAsTooltip_data();
    void shouldGiveTheWholeNumberAsTooltip();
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

// Every label of the main window that shows a number (`l1`, `t`, `v`), in its box, font and
// colour, with values of every size and sign in both separators (`l1` shows a number as typed,
// with the period), at the screen scales of 100 % and 150 %.
void Form1CanvasTest::shouldDrawATooWideNumberAsTheSameValue_data() {
    QTest::addColumn<QRect>("twipsBox");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("scale");

    std::vector<double> values = {
        123449.987725153,
        1234499877.25153,
        -608562.691234567,
        1.23449987725153E-06,
        9.18367346938776E-05,
        1.5E-06,
        15.8322801211118,
        1.58322801211118,
        0.00233333333333333,
        -126.783893985729,
        99999.9999999999,
        0,
        -9.99999999999999E-10,
        999999999999999,
        1E+15,
        -1E-09,
    };
    // From 1E-09 to 1E+15, each power of ten with digits of its own, of both signs; read from
    // their texts, so that every C library gives the same doubles.
    const char* mantissas[] = {"1.23449987725153", "9.18367346938776", "1.5", "6.08562691234567",
                               "3"};
    for (int power = -9; power <= 15; ++power) {
        std::string text = mantissas[(power + 9) % 5];
        text += 'E';
        text += std::to_string(power);
        const double value = experiment::ReadNumber(text).value_or(0);
        values.push_back(value);
        values.push_back(-value);
    }
    const experiment::Form1 form;
    for (const ui::form1_design::Control& row : ui::form1_design::kControls) {
        if (row.numbers == ui::LabelNumbers::None) {
            continue;
        }
        const auto* shown = std::get_if<experiment::Label experiment::Form1::*>(&row.shows);
        const std::string& name = (form.**shown).name();
        const QColor colour = ui::design::colourOf(row.look).value_or(QColor());
        std::vector<std::string> separators = {"."};
        std::vector<std::string> texts = {"7.79736e-08", "-0.000000123456789", "+77973600000"};
        if (row.numbers == ui::LabelNumbers::Shown) {
            separators.push_back(",");
            texts.clear();
        }
        for (const std::string& separator : separators) {
            std::vector<std::string> captions = texts;
            for (const double value : values) {
                captions.push_back(experiment::FormatNumber(value, separator));
            }
            for (const std::string& caption : captions) {
                for (const qreal scale : {1.0, 1.5}) {
                    QTest::addRow("%s: %s at %d %%", name.c_str(), caption.c_str(),
                                  int(scale * 100))
                        << row.box.rect() << ui::design::fontOf(row.look) << colour
                        << QString::fromStdString(separator) << QString::fromStdString(caption)
                        << scale;
                }
            }
        }
    }
}

// The box shows exactly the text the label says it draws, whole inside the box: the caption
// itself where it fits, otherwise the caption's value rounded to the digits drawn, with the
// caption's separator, sign and exponent mark.
void Form1CanvasTest::shouldDrawATooWideNumberAsTheSameValue() {
    QFETCH(QRect, twipsBox);
    QFETCH(QFont, font);
    QFETCH(QColor, colour);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(qreal, scale);
    const QRect box(0, 0, twipsBox.width(), twipsBox.height());
    const std::string decimalSeparator = separator.toStdString();

    ui::Form1Canvas canvas;
    canvas.setFixedSize(600, ui::pixels(box.height()) + 20);
    ui::DrawnLabel* label = canvas.addLabel(QStringLiteral("value"), box, font,
                                            ui::LabelSizing::FixedBox, text, colour);
    label->showNumbers([decimalSeparator] { return decimalSeparator; });
    const QImage shown = renderedAt(canvas, scale);
    const QString drawn = label->shownText();

    // The drawn text on a line without an end, to see where its ink ends.
    const auto onALine = [&](const QString& shownText) {
        ui::Form1Canvas unbounded;
        unbounded.setFixedSize(canvas.size());
        unbounded.addLabel(QStringLiteral("line"), QRect(0, 0, ui::twips(600), box.height()), font,
                           ui::LabelSizing::FixedBox, shownText, colour);
        return renderedAt(unbounded, scale);
    };
    const QImage line = onALine(drawn);

    // In device pixels; the box's last pixel is only partly inside it at 150 %.
    const QRectF place = QRectF(label->geometry());
    const int inside = int(std::floor(place.width() * scale));
    const int beyond = int(std::ceil(place.width() * scale));
    const QRect deviceBox(0, 0, inside, int(std::floor(place.height() * scale)));
    const QString difference =
        support::firstDifference(shown.copy(deviceBox), line.copy(deviceBox));
    QVERIFY2(difference.isEmpty(), qPrintable(drawn + QStringLiteral(": ") + difference));
    const QColor face = canvas.palette().color(QPalette::Button);
    const QRect right(beyond, 0, shown.width() - beyond, shown.height());
    QVERIFY(!hasInk(shown, right, face));
    QVERIFY(hasInk(shown, deviceBox, face));
    if (!hasInk(onALine(text), right, face)) {
        QCOMPARE(drawn, text);
        return;
    }
    // A shortened number is drawn whole inside the box.
    QVERIFY2(drawn == text || !hasInk(line, right, face),
             qPrintable(drawn + QStringLiteral(" reaches past the box")));

    const std::optional<ReadBack> caption = readBack(text, separator);
    QVERIFY(caption.has_value());
    if (drawn == text) {
        // Cut by the box after the separator: the whole characters that show read as the value
        // with fewer decimals.
        QString seen = text;
        while (hasInk(onALine(seen), right, face)) {
            seen.chop(1);
        }
        qInfo("%s -> %s (cut by the box)", qPrintable(text), qPrintable(seen));
        QVERIFY2(seen.contains(separator) && !seen.contains(u'E') && !seen.contains(u'e'),
                 qPrintable(seen));
        const std::optional<ReadBack> beginning = readBack(seen, separator);
        QVERIFY2(beginning.has_value(), qPrintable(seen));
        QVERIFY2(std::abs(beginning->value - caption->value) <
                     std::pow(10.0, beginning->lastDigit) * (1 + 1e-9),
                 qPrintable(seen));
        QCOMPARE(beginning->value == 0, caption->value == 0);
        QCOMPARE(std::signbit(beginning->value), std::signbit(caption->value));
        return;
    }
    qInfo("%s -> %s", qPrintable(text), qPrintable(drawn));
    if (!drawn.isEmpty() && drawn.count(u'#') == drawn.size()) {
        // No room for a number: its shortest form, one digit and the exponent, would not fit.
        // The sign as written, a typed plus too.
        const bool plus = text.startsWith(u'+');
        const char* format =
            text.contains(u'e') ? (plus ? "%+.0e" : "%.0e") : (plus ? "%+.0E" : "%.0E");
        char shortest[32];
        std::snprintf(shortest, sizeof shortest, format, caption->value);
        QVERIFY2(hasInk(onALine(QString::fromLatin1(shortest)), right, face), shortest);
        return;
    }
    const std::optional<ReadBack> number = readBack(drawn, separator);
    QVERIFY2(number.has_value(), qPrintable(drawn));
    // The value rounded to the place of the last digit drawn, of the same sign, and no zero for
    // a value that is none.
    const double unit = std::pow(10.0, number->lastDigit);
    QVERIFY2(std::abs(number->value - caption->value) <= unit / 2 * (1 + 1e-9), qPrintable(drawn));
    QCOMPARE(std::signbit(number->value), std::signbit(caption->value));
    QCOMPARE(number->value == 0, caption->value == 0);
    // The caption's own separator and exponent mark.
    const QString other =
        separator == QStringLiteral(".") ? QStringLiteral(",") : QStringLiteral(".");
    QVERIFY(!drawn.contains(other));
    if (text.contains(u'e')) {
        QVERIFY(!drawn.contains(u'E'));
    } else {
        QVERIFY(!drawn.contains(u'e'));
    }
}

void Form1CanvasTest::shouldGiveTheWholeNumberAsTooltip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("too wide") << "123449.987725153"
                              << "123449.987725153";
    QTest::newRow("fits") << "15.8"
                          << "";
    QTest::newRow("a text too wide") << "ничего не найдено"
                                     << "";
}

// The tooltip over a number drawn in fewer digits gives it whole, as a screen reader reads it.
void Form1CanvasTest::shouldGiveTheWholeNumberAsTooltip() {
    QFETCH(QString, text);
    QFETCH(QString, tooltip);

    ui::Form1Canvas canvas;
    canvas.setFixedSize(100, 40);
    ui::DrawnLabel* label = canvas.addLabel(QStringLiteral("t"), QRect(150, 150, 495, 255),
                                            ui::defaultFont(), ui::LabelSizing::FixedBox, text);
    label->showNumbers([] { return std::string("."); });
    // Windows fades a tooltip in on real time, and only then is it visible.
    QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
    QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));

    // Beside the label, none.
    hideTooltips();
    const QPoint beside(90, 30);
    QHelpEvent away(QEvent::ToolTip, beside, canvas.mapToGlobal(beside));
    QApplication::sendEvent(&canvas, &away);
    QCOMPARE(QToolTip::text(), QString());

    const QPoint over = label->geometry().center();
    QHelpEvent help(QEvent::ToolTip, over, canvas.mapToGlobal(over));
    QApplication::sendEvent(&canvas, &help);
    // The text of the tooltip asked for: under Wine's minimal platform it is never shown.
    QCOMPARE(QToolTip::text(), tooltip);
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);
    hideTooltips();
}

QTEST_MAIN(Form1CanvasTest)
#include "form1_canvas_test.moc"
