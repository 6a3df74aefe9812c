// The main window through a run: the timers, Reset, the About window, Start without a result,
// what a tick repaints and what the drawing shows, in part and whole and at two pixel ratios.

#include <QAction>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTimer>
#include <cfloat>
#include <cmath>
#include <limits>

#include "main_window_fixture.h"
#include "tests/support/qt/deferred_delete.h"
#include "tests/support/qt/image_difference.h"
#include "ui/form1_canvas.h"

namespace {

// Keeps the regions of the paint events a widget receives.
class PaintRecorder : public QObject {
  public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            regions.append(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

    QRegion painted() const {
        QRegion all;
        for (const QRegion& region : regions) {
            all += region;
        }
        return all;
    }

    QList<QRegion> regions;
};

QWidget* topLevel(const QString& name) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// Delivers what is posted, paint events included, without waiting for any time to pass.
void flushEvents() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

const QColor kBallFill(64, 64, 64);

// The canvas drawn by itself, without the inputs and buttons over it, at `ratio` device pixels
// to a pixel.
QImage canvasImage(QWidget* canvas, qreal ratio) {
    QImage image(canvas->size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta);
    canvas->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}

// Draws only `region` of the canvas over what `image` holds, as a repaint of that region does.
void repaint(QWidget* canvas, QImage& image, const QRegion& region) {
    canvas->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawWindowBackground);
}

// What a test drives the window through before it looks.
enum Step { kStart, kBallOverUpperMark, kLanding, kStopwatchTick, kReset };

}  // namespace

class MainWindowRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(fixture_.open()); }
    void cleanup() { fixture_.close(); }

    void shouldLandBallOnRealTimers();
    void shouldReturnToReadyOnReset_data();
    void shouldReturnToReadyOnReset();
    void shouldDisableWindowWhileAboutIsOpen();
    void shouldReportStartWithoutResult_data();
    void shouldReportStartWithoutResult();
    void shouldRepaintOnlyWhatTickChanged_data();
    void shouldRepaintOnlyWhatTickChanged();
    void shouldDrawBallOverPicturesAndMarks_data();
    void shouldDrawBallOverPicturesAndMarks();
    void shouldDrawResultBoxesOverLabelsBeforeThem();
    void shouldDrawStrokesReachingPastAPicturesBox_data();
    void shouldDrawStrokesReachingPastAPicturesBox();
    void shouldDrawNothingForBallOutsideWindow_data();
    void shouldDrawNothingForBallOutsideWindow();
    void shouldDrawEveryTileAsAWholeRepaintDoes_data();
    void shouldDrawEveryTileAsAWholeRepaintDoes();
    void shouldRepaintWhatChangedAsAWholeRepaintDoes_data();
    void shouldRepaintWhatChangedAsAWholeRepaintDoes();
    void shouldDrawPicturesAtTheTargetsPixelRatio_data();
    void shouldDrawPicturesAtTheTargetsPixelRatio();

  private:
    QWidget* find(const QString& name) const { return fixture_.find(name); }
    QTimer* timer(const char* name) const { return fixture_.window->findChild<QTimer*>(name); }
    void pressStart() const { QTest::mouseClick(find("k1"), Qt::LeftButton); }
    QImage picture() const { return fixture_.canvas()->grab().toImage(); }

    MainWindowFixture fixture_;
};

void MainWindowRunTest::shouldLandBallOnRealTimers() {
    experiment::Form1& form = *fixture_.form;
    // About 1.6 s of fall time, which the ball covers in about 0.9 s.
    form.L.Text = "0.1";
    pressStart();
    QVERIFY(timer("time")->isActive());
    QCOMPARE(timer("time")->interval(), 62);
    QCOMPARE(timer("time")->timerType(), Qt::PreciseTimer);
    QVERIFY(timer("time2")->isActive());
    QCOMPARE(timer("time2")->interval(), 1000);

    QTRY_VERIFY_WITH_TIMEOUT(form.bal.Top == 6720.0F, 5000);
    QVERIFY(!timer("time")->isActive());
    QVERIFY(!timer("time2")->isActive());
    QCOMPARE(fixture_.canvas()->findChild<ui::DrawnBall*>("bal")->top(), 6720.0);
    // The stopwatch stays as the landing left it.
    for (const experiment::Label* digit :
         {&form.desminut, &form.minut, &form.dessecund, &form.secund}) {
        QCOMPARE(shownText(find(QString::fromStdString(digit->name()))),
                 QString::fromStdString(digit->Caption));
    }
}

void MainWindowRunTest::shouldReturnToReadyOnReset_data() {
    QTest::addColumn<int>("ballTicks");
    QTest::addColumn<int>("stopwatchTicks");

    QTest::newRow("mid-run") << 20 << 3;
    QTest::newRow("landed") << 200 << 9;
}

void MainWindowRunTest::shouldReturnToReadyOnReset() {
    QFETCH(int, ballTicks);
    QFETCH(int, stopwatchTicks);

    experiment::Form1& form = *fixture_.form;
    pressStart();
    for (int tick = 0; tick < ballTicks && form.time.Enabled; ++tick) {
        form.time_Timer();
    }
    for (int tick = 0; tick < stopwatchTicks; ++tick) {
        form.time2_Timer();
    }
    QVERIFY(shownText(find("secund")) != QStringLiteral("0"));
    QTest::mouseClick(find("k2"), Qt::LeftButton);

    QVERIFY(!timer("time")->isActive());
    QVERIFY(!timer("time2")->isActive());
    QCOMPARE(fixture_.canvas()->findChild<ui::DrawnBall*>("bal")->top(), 720.0);
    for (const char* zero : {"desminut", "minut", "dessecund", "secund", "v", "t"}) {
        QCOMPARE(shownText(find(zero)), QStringLiteral("0"));
    }
    QVERIFY(find("k1")->isEnabled());
    QVERIFY(!find("k2")->isEnabled());
    QCOMPARE(shownText(find("l1")), QStringLiteral("1"));
}

void MainWindowRunTest::shouldDisableWindowWhileAboutIsOpen() {
    experiment::Form1& form = *fixture_.form;
    pressStart();
    find("ro2")->setFocus(Qt::TabFocusReason);
    fixture_.window->findChild<QAction*>("help")->trigger();

    QWidget* about = topLevel("about");
    QVERIFY(about != nullptr);
    QVERIFY(about->parentWidget() == nullptr);
    QVERIFY(!fixture_.window->isEnabled());
    QVERIFY(!form.form1.Enabled);
    // The run goes on behind the About window.
    const float top = form.bal.Top;
    QTRY_VERIFY_WITH_TIMEOUT(form.bal.Top > top, 2000);
    QVERIFY(timer("time2")->isActive());

    about->close();
    QVERIFY(fixture_.window->isEnabled());
    QVERIFY(form.form1.Enabled);
    QTRY_VERIFY(topLevel("about") == nullptr);
    // The keyboard goes back to where it was.
    QCOMPARE(fixture_.window->focusWidget(), find("ro2"));

    // Each opening makes a new window.
    fixture_.window->findChild<QAction*>("help")->trigger();
    QVERIFY(topLevel("about") != nullptr);
    QVERIFY(!fixture_.window->isEnabled());
    topLevel("about")->close();
    QVERIFY(fixture_.window->isEnabled());
}

void MainWindowRunTest::shouldReportStartWithoutResult_data() {
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("liquid");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("resetFirst");
    QTest::addColumn<QString>("message");

    const QString then = QStringLiteral(" Нажмите «Сброс».");
    QTest::newRow("distance beyond the double range")
        << "0.004"
        << "Свинец"
        << "Глицерин"
        << "1E400" << false
        << "Время падения не вычислено: значения вне допустимого диапазона." + then;
    QTest::newRow("diameters zero")
        << "0"
        << "Свинец"
        << "Глицерин"
        << "1" << false
        << "Время падения не вычислено: средний диаметр дробинки равен нулю или слишком мал." +
               then;
    QTest::newRow("material and liquid unknown")
        << "0.004"
        << "Медь"
        << "Вода"
        << "1" << true
        << "Время падения не вычислено: плотности дробинки и жидкости равны: выберите "
           "материал и жидкость из списков." +
               then;
    QTest::newRow("liquid unknown before the first Reset")
        << "0.004"
        << "Свинец"
        << "Вода"
        << "1" << false
        << "Время падения не вычислено: вязкость жидкости неизвестна: выберите жидкость из "
           "списка." +
               then;
}

void MainWindowRunTest::shouldReportStartWithoutResult() {
    QFETCH(QString, diameter);
    QFETCH(QString, material);
    QFETCH(QString, liquid);
    QFETCH(QString, distance);
    QFETCH(bool, resetFirst);
    QFETCH(QString, message);

    experiment::Form1& form = *fixture_.form;
    if (resetFirst) {
        pressStart();
        QTest::mouseClick(find("k2"), Qt::LeftButton);
    }
    for (experiment::TextBox* box : {&form.r1, &form.r2, &form.r3}) {
        box->Text = diameter.toStdString();
    }
    form.ro1.Text = material.toStdString();
    form.ro2.Text = liquid.toStdString();
    form.L.Text = distance.toStdString();
    pressStart();

    auto* box = fixture_.window->findChild<QMessageBox*>("noResult");
    QVERIFY(box != nullptr);
    QTRY_VERIFY(box->isVisible());
    QCOMPARE(box->text(), message);
    QCOMPARE(box->windowTitle(), fixture_.window->windowTitle());
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->windowModality(), Qt::WindowModal);
    // The window stays as Start left it: nothing ticks, and only "Сброс" can be pressed.
    QVERIFY(!timer("time")->isActive());
    QVERIFY(!timer("time2")->isActive());
    QVERIFY(!find("k1")->isEnabled());
    QVERIFY(find("k2")->isEnabled());
    QCOMPARE(shownText(find("t")), QString());

    box->accept();
    support::runDeferredDeletes();
    QVERIFY(fixture_.window->findChild<QMessageBox*>("noResult") == nullptr);
}

void MainWindowRunTest::shouldRepaintOnlyWhatTickChanged_data() {
    QTest::addColumn<bool>("ballTick");
    QTest::addColumn<QRect>("within");

    // The ball's column, and the seconds digit at the top of the window.
    QTest::newRow("ball tick") << true << QRect(98, 0, 13, 488);
    QTest::newRow("stopwatch tick") << false << QRect(128, 0, 24, 24);
}

void MainWindowRunTest::shouldRepaintOnlyWhatTickChanged() {
    QFETCH(bool, ballTick);
    QFETCH(QRect, within);

    experiment::Form1& form = *fixture_.form;
    pressStart();
    flushEvents();
    PaintRecorder recorder(fixture_.canvas());
    const float before = form.bal.Top;
    if (ballTick) {
        form.time_Timer();
    } else {
        form.time2_Timer();
    }
    flushEvents();

    QVERIFY(!recorder.regions.isEmpty());
    const QRegion painted = recorder.painted();
    QVERIFY2(within.contains(painted.boundingRect()),
             qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                            .arg(painted.boundingRect().x())
                            .arg(painted.boundingRect().y())
                            .arg(painted.boundingRect().width())
                            .arg(painted.boundingRect().height())));
    if (ballTick) {
        // The old and the new place of the ball, and nothing far from either.
        const double step = (form.bal.Top - before) / 15.0;
        QVERIFY(painted.boundingRect().height() <= std::ceil(step) + 9 + 4);
    }
}

void MainWindowRunTest::shouldDrawBallOverPicturesAndMarks_data() {
    QTest::addColumn<float>("ballTop");
    QTest::addColumn<int>("row");

    // The disc is 9 pixels across, from x 100 to 109; the rows cross its middle.
    QTest::newRow("landed, over the lower mark at 6770") << 6720.0F << 451;
    QTest::newRow("over the upper mark at 1560") << 1500.0F << 104;
    QTest::newRow("in the liquid") << 3000.0F << 204;
    QTest::newRow("in the glass top after Reset") << 720.0F << 52;
}

void MainWindowRunTest::shouldDrawBallOverPicturesAndMarks() {
    QFETCH(float, ballTop);
    QFETCH(int, row);

    fixture_.form->bal.Top = ballTop;
    const QImage image = picture();
    QCOMPARE(image.pixelColor(104, row), kBallFill);
    for (int x = 102; x <= 106; ++x) {
        QVERIFY2(image.pixelColor(x, row) != QColor(255, 0, 0), qPrintable(QString::number(x)));
    }
}

void MainWindowRunTest::shouldDrawResultBoxesOverLabelsBeforeThem() {
    pressStart();
    const QImage image = picture();
    // `v` begins at x 320, inside the box of "Вязкость : " (264 to 329); its first digit must
    // show there, so that box may not be drawn over it.
    const QColor face = fixture_.canvas()->palette().color(QPalette::Button);
    bool inked = false;
    for (int x = 320; x < 329; ++x) {
        for (int y = 392; y < 405; ++y) {
            inked = inked || image.pixelColor(x, y) != face;
        }
    }
    QVERIFY(inked);
}

void MainWindowRunTest::shouldDrawStrokesReachingPastAPicturesBox_data() {
    QTest::addColumn<QPoint>("pixel");

    // The glass top's box runs from x 56 and y 32; its outline is centred on the box's edges.
    QTest::newRow("far rim of the glass top above its box") << QPoint(106, 31);
    QTest::newRow("left side of the glass top left of its box") << QPoint(55, 70);
}

void MainWindowRunTest::shouldDrawStrokesReachingPastAPicturesBox() {
    QFETCH(QPoint, pixel);
    const QColor face = fixture_.canvas()->palette().color(QPalette::Button);
    const QColor shown = picture().pixelColor(pixel);
    QVERIFY2(shown.lightness() < face.lightness(), qPrintable(shown.name()));
}

void MainWindowRunTest::shouldDrawNothingForBallOutsideWindow_data() {
    QTest::addColumn<float>("ballTop");

    const float infinity = std::numeric_limits<float>::infinity();
    QTest::newRow("plus infinity") << infinity;
    QTest::newRow("minus infinity") << -infinity;
    QTest::newRow("1e30 below") << 1e30F;
    QTest::newRow("1e30 above") << -1e30F;
    QTest::newRow("largest float") << FLT_MAX;
    QTest::newRow("just below the window") << 7320.0F;
    QTest::newRow("just above the window") << -135.0F;
}

void MainWindowRunTest::shouldDrawNothingForBallOutsideWindow() {
    QFETCH(float, ballTop);

    const QImage before = picture();
    PaintRecorder recorder(fixture_.canvas());
    flushEvents();
    recorder.regions.clear();
    fixture_.form->bal.Top = ballTop;
    flushEvents();

    // Only the ball's old place is painted again, and the ball is drawn nowhere: the window is
    // as before but for that place, which no longer shows it.
    const QRect oldPlace(98, 46, 13, 13);
    QVERIFY(oldPlace.contains(recorder.painted().boundingRect()));
    const QImage after = picture();
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QString where = QStringLiteral("%1,%2").arg(x).arg(y);
            if (oldPlace.contains(x, y)) {
                QVERIFY2(after.pixelColor(x, y) != kBallFill, qPrintable(where));
            } else {
                QVERIFY2(after.pixel(x, y) == before.pixel(x, y), qPrintable(where));
            }
        }
    }
}

void MainWindowRunTest::shouldDrawEveryTileAsAWholeRepaintDoes_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("ballTicks");  // after Start; none: not started

    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray at = " at ratio " + QByteArray::number(ratio);
        QTest::newRow("start-up" + at) << ratio << -1;
        QTest::newRow("mid-run" + at) << ratio << 40;
        QTest::newRow("landed" + at) << ratio << 1000;
    }
}

// A repaint of a small region draws only what meets it: whatever lies there must be drawn as
// a repaint of the whole canvas draws it, to the last stroke reaching past a box.
void MainWindowRunTest::shouldDrawEveryTileAsAWholeRepaintDoes() {
    QFETCH(qreal, ratio);
    QFETCH(int, ballTicks);

    experiment::Form1& form = *fixture_.form;
    if (ballTicks >= 0) {
        pressStart();
        for (int tick = 0; tick < ballTicks && form.time.Enabled; ++tick) {
            form.time_Timer();
        }
        form.time2_Timer();
    }
    QWidget* canvas = fixture_.canvas();
    const QImage whole = canvasImage(canvas, ratio);
    QImage tiled(whole.size(), whole.format());
    tiled.setDevicePixelRatio(ratio);
    tiled.fill(Qt::magenta);
    // A tile size that no box of the design is a multiple of.
    constexpr int kTile = 13;
    for (int y = 0; y < canvas->height(); y += kTile) {
        for (int x = 0; x < canvas->width(); x += kTile) {
            repaint(canvas, tiled, QRect(x, y, kTile, kTile));
        }
    }
    const QString difference = support::firstDifference(tiled, whole);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void MainWindowRunTest::shouldRepaintWhatChangedAsAWholeRepaintDoes_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("step");

    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray at = " at ratio " + QByteArray::number(ratio);
        QTest::newRow("Start" + at) << ratio << int(kStart);
        QTest::newRow("ball tick over the upper mark" + at) << ratio << int(kBallOverUpperMark);
        QTest::newRow("landing over the lower mark" + at) << ratio << int(kLanding);
        QTest::newRow("stopwatch tick" + at) << ratio << int(kStopwatchTick);
        QTest::newRow("Reset mid-run" + at) << ratio << int(kReset);
    }
}

// The regions that the window repaints after a change, drawn over the picture from before it,
// give the picture that a repaint of the whole canvas gives.
void MainWindowRunTest::shouldRepaintWhatChangedAsAWholeRepaintDoes() {
    QFETCH(qreal, ratio);
    QFETCH(int, step);

    experiment::Form1& form = *fixture_.form;
    if (step != kStart) {
        pressStart();
    }
    const auto tickUntil = [&form](float top) {
        while (form.time.Enabled && form.bal.Top < top) {
            form.time_Timer();
        }
    };
    if (step == kBallOverUpperMark) {
        // The next tick's box, 135 high, reaches over the mark at 1560.
        tickUntil(1450);
    } else if (step == kReset) {
        tickUntil(3000);
    }
    flushEvents();
    QWidget* canvas = fixture_.canvas();
    QImage shown = canvasImage(canvas, ratio);

    PaintRecorder recorder(canvas);
    switch (step) {
        case kStart:
            pressStart();
            break;
        case kBallOverUpperMark:
            form.time_Timer();
            QVERIFY(form.bal.Top + 135 > 1560);
            break;
        case kLanding:
            tickUntil(std::numeric_limits<float>::infinity());
            QCOMPARE(form.bal.Top, 6720.0F);
            break;
        case kStopwatchTick:
            form.time2_Timer();
            break;
        case kReset:
            QTest::mouseClick(find("k2"), Qt::LeftButton);
            break;
    }
    flushEvents();
    // Drawing them is painting too: the recorder goes on recording.
    const QList<QRegion> changed = recorder.regions;
    QVERIFY(!changed.isEmpty());
    for (const QRegion& region : changed) {
        repaint(canvas, shown, region);
    }
    const QString difference = support::firstDifference(shown, canvasImage(canvas, ratio));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void MainWindowRunTest::shouldDrawPicturesAtTheTargetsPixelRatio_data() {
    QTest::addColumn<QRect>("part");

    // Parts of the pictures away from the ball, in pixels of the canvas.
    QTest::newRow("glass top, left half") << QRect(56, 32, 40, 32);
    QTest::newRow("tube, left half") << QRect(56, 64, 40, 405);
    QTest::newRow("unit of viscosity") << QRect(360, 392, 70, 15);
}

// Drawn into an image of twice the pixels, a picture shows finer detail than it has in an image
// of single pixels stretched to twice its size.
void MainWindowRunTest::shouldDrawPicturesAtTheTargetsPixelRatio() {
    QFETCH(QRect, part);

    QWidget* canvas = fixture_.canvas();
    const QImage single = canvasImage(canvas, 1).copy(part);
    const QImage stretched = single.scaled(single.size() * 2);
    const QImage fine = canvasImage(canvas, 2).copy(QRect(part.topLeft() * 2, part.size() * 2));
    QVERIFY2(!support::firstDifference(fine, stretched).isEmpty(),
             "no finer than the single pixels");
}

QTEST_MAIN(MainWindowRunTest)
#include "main_window_run_test.moc"
