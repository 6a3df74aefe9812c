// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas keeps its pictures as images holding what lies behind them: a change behind a
// picture must show through it as it would on a canvas built in the new state.

#include <QPainter>
#include <QtTest>
#include <memory>

#include "ui/fonts.h"
#include "ui/form1_canvas.h"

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

}  // namespace

class Form1CanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldShowChangesBehindAPicture_data();
    void shouldShowChangesBehindAPicture();
    void shouldDrawStrokesReachingPastAPicturesBox();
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

QTEST_MAIN(Form1CanvasTest)
#include "form1_canvas_test.moc"
