// SPDX-License-Identifier: GPL-3.0-or-later
// The main window through a run: the timers, Reset, the About window, Start without a result,
// what a tick repaints and what the drawing shows, in part and whole and at two pixel ratios.

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScopeGuard>
#include <QTimer>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>

#include "form1_window_fixture.h"
#include "tests/support/qt/deferred_delete.h"
#include "tests/support/qt/image_difference.h"
#include "ui/about_window.h"
#include "ui/form1_canvas.h"
#include "ui/twips.h"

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

// The colours a look at the window expects: the button face behind everything, window text.
struct Colours {
    QColor face;
    QColor text;
};

// Rows of each pixel ratio in the usual colours and in a dark scheme.
void addLookRows() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("dark");
    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool dark : {false, true}) {
            QTest::newRow(QByteArray(dark ? "dark" : "usual") + " colours at ratio " +
                          QByteArray::number(ratio))
                << ratio << dark;
        }
    }
}

// Compares one pixel of an image with a colour, saying where and what it is.
#define QCOMPARE_PIXEL(image, x, y, expected, where)                               \
    QVERIFY2((image).pixelColor((x), (y)) == (expected),                           \
             qPrintable((where) +                                                  \
                        QStringLiteral(": device pixel %1,%2 is %3 instead of %4") \
                            .arg(x)                                                \
                            .arg(y)                                                \
                            .arg((image).pixelColor((x), (y)).name(), QColor(expected).name())))

// What a test drives the window through before it looks.
enum Step { kStart, kBallOverUpperMark, kLanding, kStopwatchTick, kReset };

}  // namespace

class Form1WindowRunTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(fixture_.open()); }
    void cleanup() { fixture_.close(); }

    void shouldLandBallOnRealTimers();
    void shouldReturnToReadyOnReset_data();
    void shouldReturnToReadyOnReset();
    void shouldDisableWindowWhileAboutIsOpen();
    void shouldBringAboutForwardInsteadOfTheDisabledWindow_data();
    void shouldBringAboutForwardInsteadOfTheDisabledWindow();
    void shouldKeepEitherWindowInItsNormalState_data();
    void shouldKeepEitherWindowInItsNormalState();
    void shouldTakeNoInputYetKeepItsLookWhileAboutIsOpen();
    void shouldGiveTheFocusBackAfterAboutOpenedFromTheKeyboard();
    void shouldReportStartWithoutResult_data();
    void shouldReportStartWithoutResult();
    void shouldRepaintOnlyWhatTickChanged_data();
    void shouldRepaintOnlyWhatTickChanged();
    void shouldDrawBallOverPicturesAndMarks_data();
    void shouldDrawBallOverPicturesAndMarks();
    void shouldDrawResultBoxesOverLabelsBeforeThem();
    void shouldDrawGlassTopOnWholePixels_data();
    void shouldDrawGlassTopOnWholePixels();
    void shouldDrawBallInWholePixels_data();
    void shouldDrawBallInWholePixels();
    void shouldDrawViscosityUnitInWindowText_data();
    void shouldDrawViscosityUnitInWindowText();
    void shouldDrawNothingForBallOutsideWindow_data();
    void shouldDrawNothingForBallOutsideWindow();
    void shouldDrawEveryTileAsAWholeRepaintDoes_data();
    void shouldDrawEveryTileAsAWholeRepaintDoes();
    void shouldRepaintWhatChangedAsAWholeRepaintDoes_data();
    void shouldRepaintWhatChangedAsAWholeRepaintDoes();
    void shouldDrawPicturesAtTheTargetsPixelRatio_data();
    void shouldDrawPicturesAtTheTargetsPixelRatio();

  private:
    // The window in the usual colours or in a dark scheme: light window text on a dark face.
    Colours showIn(bool dark) const {
        if (!dark) {
            const QPalette palette = fixture_.canvas()->palette();
            return {palette.color(QPalette::Button), palette.color(QPalette::WindowText)};
        }
        const Colours colours{QColor(45, 45, 48), QColor(230, 230, 220)};
        QPalette palette = fixture_.window->palette();
        palette.setColor(QPalette::Button, colours.face);
        palette.setColor(QPalette::WindowText, colours.text);
        palette.setColor(QPalette::ButtonText, colours.text);
        fixture_.window->setPalette(palette);
        return colours;
    }

    QWidget* find(const QString& name) const { return fixture_.find(name); }
    QTimer* timer(const char* name) const { return fixture_.window->findChild<QTimer*>(name); }
    void pressStart() const { QTest::mouseClick(find("k1"), Qt::LeftButton); }
    QImage picture() const { return fixture_.canvas()->grab().toImage(); }

    Form1WindowFixture fixture_;
};

void Form1WindowRunTest::shouldLandBallOnRealTimers() {
    experiment::Form1& form = *fixture_.form;
    // About 1.6 s of fall time, which the ball covers in about 0.9 s.
    form.L.Text = "0.1";
    pressStart();
    QVERIFY(timer("time")->isActive());
    QCOMPARE(timer("time")->interval(), 62);
    QCOMPARE(timer("time")->timerType(), Qt::PreciseTimer);
    QVERIFY(timer("time2")->isActive());
    QCOMPARE(timer("time2")->interval(), 1000);

    QVERIFY(QTest::qWaitFor([&] { return form.bal.Top == 6720.0F; }, 5000));
    QVERIFY(!timer("time")->isActive());
    QVERIFY(!timer("time2")->isActive());
    QCOMPARE(fixture_.ball()->bounds(), fixture_.ballDiscAt(448));
    // The stopwatch stays as the landing left it.
    for (const experiment::Label* digit :
         {&form.desminut, &form.minut, &form.dessecund, &form.secund}) {
        QCOMPARE(shownText(find(QString::fromStdString(digit->name()))),
                 QString::fromStdString(digit->Caption));
    }
}

void Form1WindowRunTest::shouldReturnToReadyOnReset_data() {
    QTest::addColumn<int>("ballTicks");
    QTest::addColumn<int>("stopwatchTicks");

    QTest::newRow("mid-run") << 20 << 3;
    QTest::newRow("landed") << 200 << 9;
}

void Form1WindowRunTest::shouldReturnToReadyOnReset() {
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
    QCOMPARE(fixture_.ball()->bounds(), fixture_.ballDiscAt(48));
    for (const char* zero : {"desminut", "minut", "dessecund", "secund", "v", "t"}) {
        QCOMPARE(shownText(find(zero)), QStringLiteral("0"));
    }
    QVERIFY(find("k1")->isEnabled());
    QVERIFY(!find("k2")->isEnabled());
    QCOMPARE(shownText(find("l1")), QStringLiteral("1"));
}

void Form1WindowRunTest::shouldDisableWindowWhileAboutIsOpen() {
    experiment::Form1& form = *fixture_.form;
    pressStart();
    find("ro2")->setFocus(Qt::TabFocusReason);
    fixture_.window->findChild<QAction*>("help")->trigger();

    QWidget* about = topLevel("about");
    QVERIFY(about != nullptr);
    // About is owned by the main window; on Windows modal to it too, elsewhere not.
    QCOMPARE(about->parentWidget(), fixture_.window.get());
#ifdef Q_OS_WIN
    QCOMPARE(about->windowModality(), Qt::WindowModal);
#else
    QCOMPARE(about->windowModality(), Qt::NonModal);
#endif
    QVERIFY(!fixture_.takesInput());
    QVERIFY(!form.form1.Enabled);
    // The run goes on behind the About window.
    const float top = form.bal.Top;
    QVERIFY(QTest::qWaitFor([&] { return form.bal.Top > top; }, 2000));
    QVERIFY(timer("time2")->isActive());

    about->close();
    QVERIFY(fixture_.takesInput());
    QVERIFY(form.form1.Enabled);
    QVERIFY(QTest::qWaitFor([&] { return topLevel("about") == nullptr; }));
    // The keyboard goes back to where it was.
    QCOMPARE(fixture_.window->focusWidget(), find("ro2"));

    // Each opening makes a new window.
    fixture_.window->findChild<QAction*>("help")->trigger();
    QVERIFY(topLevel("about") != nullptr);
    QVERIFY(!fixture_.takesInput());
    topLevel("about")->close();
    QVERIFY(fixture_.takesInput());
}

// Behind About the window looks as it does when another window is active, every control drawn
// as enabled or disabled by the store, and takes no click, key or wheel, neither through the
// window system nor sent straight to a widget, nor a screen reader's press. A screen reader
// learns that it takes no input.
void Form1WindowRunTest::shouldTakeNoInputYetKeepItsLookWhileAboutIsOpen() {
    experiment::Form1& form = *fixture_.form;
    ui::Form1Window& window = *fixture_.window;
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &other; }));
    const QImage inactive = window.grab().toImage();
    other.close();

    window.findChild<QAction*>("help")->trigger();
    QWidget* about = topLevel("about");
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == about; }));
    const QString changed = support::firstDifference(window.grab().toImage(), inactive);
    QVERIFY2(changed.isEmpty(), qPrintable(QStringLiteral("behind About: ") + changed));

    auto* k1 = fixture_.find<QAbstractButton>("k1");
    auto* r1 = fixture_.find<QLineEdit>("r1");
    auto* ro1 = fixture_.find<QComboBox>("ro1");
    const QPoint k1Centre = k1->mapTo(&window, k1->rect().center());
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, k1Centre);
    QTest::mouseClick(k1, Qt::LeftButton);
    k1->click();
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    typeText(r1, QStringLiteral("5"));
    QWheelEvent wheel(QPointF(5, 5), QPointF(ro1->mapToGlobal(QPoint(5, 5))), {}, {0, -120},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ro1, &wheel);
    window.findChild<QAction*>("help")->trigger();
    flushEvents();
    QVERIFY(!form.time.Enabled);
    QCOMPARE(r1->text(), QStringLiteral("0.004"));
    QCOMPARE(form.r1.Text.get(), std::string("0.004"));
    QCOMPARE(ro1->currentText(), QStringLiteral("Свинец"));
    QCOMPARE(form.ro1.Text.get(), std::string("Свинец"));
    QCOMPARE(topLevel("about"), about);
    int abouts = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        abouts += widget->objectName() == QStringLiteral("about") && widget->isVisible() ? 1 : 0;
    }
    QCOMPARE(abouts, 1);
    for (QWidget* readable : {static_cast<QWidget*>(&window), fixture_.canvas()}) {
        QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(readable);
        QVERIFY(interface != nullptr);
        QVERIFY(interface->state().disabled);
    }
    QAccessibleInterface* help =
        QAccessible::queryAccessibleInterface(window.findChild<QAction*>("help"));
    QVERIFY(help != nullptr);
    QVERIFY(help->state().disabled);
    QVERIFY(window.isEnabled());
    QVERIFY(k1->isEnabled());

    about->close();
    QVERIFY(!QAccessible::queryAccessibleInterface(&window)->state().disabled);
    QTest::mouseClick(k1, Qt::LeftButton);
    QVERIFY(form.time.Enabled);
}

// Opened from the keyboard (Alt, then Return on "?"), About takes the focus from the menu bar;
// once it has closed, the focus is back on the control that had it before Alt.
void Form1WindowRunTest::shouldGiveTheFocusBackAfterAboutOpenedFromTheKeyboard() {
    // The menu bar gives the focus back as it leaves its keyboard mode, after the action has run,
    // while the window still holds the focus: X and Windows activate a window shown meanwhile
    // later, Qt's minimal platform (the Windows build's tests under Wine) at once.
    if (QGuiApplication::platformName() == QLatin1String("minimal")) {
        QSKIP("the minimal platform activates a window as it is shown");
    }
    ui::Form1Window& window = *fixture_.window;
    window.activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    QWidget* r3 = find("r3");
    r3->setFocus(Qt::TabFocusReason);
    QTest::keyClick(r3, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), window.menuBar());
    QTest::keyClick(window.menuBar(), Qt::Key_Return);
    auto* about = qobject_cast<ui::AboutWindow*>(topLevel("about"));
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == about; }));

    about->ok_Click();
    QVERIFY(fixture_.takesInput());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
    QCOMPARE(QApplication::focusWidget(), r3);
}

enum class Forward { CloseRequest, CloseCall, Activation };
Q_DECLARE_METATYPE(Forward)
Q_DECLARE_METATYPE(Qt::WindowState)

void Form1WindowRunTest::shouldKeepEitherWindowInItsNormalState_data() {
    QTest::addColumn<bool>("about");
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("main window maximised") << false << Qt::WindowMaximized;
    QTest::newRow("main window full screen") << false << Qt::WindowFullScreen;
    QTest::newRow("About maximised") << true << Qt::WindowMaximized;
    QTest::newRow("About full screen") << true << Qt::WindowFullScreen;
}

// Neither window can be resized, yet a window manager may maximise either or put it full screen
// all the same (openbox puts a window of a fixed size full screen on request): the window goes
// back to its normal state, its size and place unchanged.
void Form1WindowRunTest::shouldKeepEitherWindowInItsNormalState() {
    QFETCH(bool, about);
    QFETCH(Qt::WindowState, state);
    fixture_.window->showCentred();
    QWidget* window = fixture_.window.get();
    if (about) {
        fixture_.window->findChild<QAction*>("help")->trigger();
        window = topLevel("about");
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    const QRect before = window->geometry();
    window->setWindowState(state);
    QVERIFY(window->windowState().testFlag(state));
    QVERIFY(QTest::qWaitFor([&] {
        return (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    }));
    QCOMPARE(window->geometry(), before);
}

void Form1WindowRunTest::shouldBringAboutForwardInsteadOfTheDisabledWindow_data() {
    QTest::addColumn<Forward>("way");
    QTest::addColumn<bool>("minimised");
    QTest::newRow("close request") << Forward::CloseRequest << false;
    QTest::newRow("close request, About minimised") << Forward::CloseRequest << true;
    QTest::newRow("close()") << Forward::CloseCall << false;
    QTest::newRow("activation") << Forward::Activation << false;
    QTest::newRow("activation, About minimised") << Forward::Activation << true;
}

// While About is open the main window can neither be closed nor be the active window: whatever
// would close or activate it brings About forward, restored if it was minimised, and the program
// goes on.
void Form1WindowRunTest::shouldBringAboutForwardInsteadOfTheDisabledWindow() {
    QFETCH(Forward, way);
    QFETCH(bool, minimised);
    fixture_.window->findChild<QAction*>("help")->trigger();
    QWidget* about = topLevel("about");
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    // Owned by the main window on every platform, so that the window system keeps it above.
    QCOMPARE(about->windowHandle()->transientParent(), fixture_.window->windowHandle());
    if (minimised) {
        about->showMinimized();
        QVERIFY(QTest::qWaitFor([&] { return about->isMinimized(); }));
    }

    switch (way) {
        case Forward::CloseRequest:
            QVERIFY(!fixture_.window->windowHandle()->close());
            break;
        case Forward::CloseCall:
            QVERIFY(!fixture_.window->close());
            break;
        case Forward::Activation:
            fixture_.window->activateWindow();
            break;
    }
    flushEvents();

    QVERIFY(fixture_.window->isVisible());
    QVERIFY(!fixture_.takesInput());
    QCOMPARE(topLevel("about"), about);
    QVERIFY(!about->isMinimized());
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == about; }));
    about->close();
    QVERIFY(fixture_.takesInput());
    QVERIFY(fixture_.window->close());
}

void Form1WindowRunTest::shouldReportStartWithoutResult_data() {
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
        << "Время падения не вычислено: средний диаметр дробинки равен нулю или слишком мал. "
           "Дробную часть отделяйте точкой, например 0.004." +
               then;
    QTest::newRow("diameters typed with a comma")
        << "0,004"
        << "Свинец"
        << "Глицерин"
        << "1" << false
        << "Время падения не вычислено: средний диаметр дробинки равен нулю или слишком мал. "
           "Дробную часть отделяйте точкой, например 0.004." +
               then;
    QTest::newRow("material and liquid unknown")
        << "0.004"
        << "Медь"
        << "Вода"
        << "1" << true
        << "Время падения не вычислено: материал дробинки и жидкость неизвестны: выберите "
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

void Form1WindowRunTest::shouldReportStartWithoutResult() {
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
    QVERIFY(QTest::qWaitFor([&] { return box->isVisible(); }));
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
    // A screen reader learns that the window behind the box takes no input, and that it takes
    // input again once the box has closed.
    const auto readsDisabled = [this] {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(fixture_.window.get());
        QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(fixture_.canvas());
        return window->state().disabled && canvas->state().disabled;
    };
    QVERIFY(readsDisabled());

    box->accept();
    support::runDeferredDeletes();
    QVERIFY(fixture_.window->findChild<QMessageBox*>("noResult") == nullptr);
    QVERIFY(!readsDisabled());
}

void Form1WindowRunTest::shouldRepaintOnlyWhatTickChanged_data() {
    QTest::addColumn<bool>("ballTick");
    QTest::addColumn<QRect>("within");

    // The ball's column, and the seconds digit at the top of the window.
    QTest::newRow("ball tick") << true << QRect(98, 0, 13, 488);
    QTest::newRow("stopwatch tick") << false << QRect(128, 0, 24, 24);
}

void Form1WindowRunTest::shouldRepaintOnlyWhatTickChanged() {
    QFETCH(bool, ballTick);
    QFETCH(QRect, within);

    // The text cursor of the field that takes the focus from «Старт» blinks on real time, and a
    // blink repaints the canvas under the field: on a slow machine (Wine under load) one falls
    // within the tick.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restoreFlashTime =
        qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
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

void Form1WindowRunTest::shouldDrawBallOverPicturesAndMarks_data() {
    QTest::addColumn<float>("ballTop");
    QTest::addColumn<int>("row");

    // The disc is 9 pixels across, from x 100 to 109; the rows cross its middle.
    QTest::newRow("landed, over the lower mark at 6770") << 6720.0F << 451;
    QTest::newRow("over the upper mark at 1560") << 1500.0F << 104;
    QTest::newRow("in the liquid") << 3000.0F << 204;
    QTest::newRow("in the glass top after Reset") << 720.0F << 52;
}

void Form1WindowRunTest::shouldDrawBallOverPicturesAndMarks() {
    QFETCH(float, ballTop);
    QFETCH(int, row);

    fixture_.form->bal.Top = ballTop;
    const QImage image = picture();
    QCOMPARE(image.pixelColor(104, row), kBallFill);
    for (int x = 102; x <= 106; ++x) {
        QVERIFY2(image.pixelColor(x, row) != QColor(255, 0, 0), qPrintable(QString::number(x)));
    }
}

void Form1WindowRunTest::shouldDrawResultBoxesOverLabelsBeforeThem() {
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

void Form1WindowRunTest::shouldDrawGlassTopOnWholePixels_data() {
    addLookRows();
}

// The glass top's box runs from x 56 to 156 and y 32 to 100; its sides show alone from below
// the rim down to the tube's surface (y 55 to 75). They are one pixel of the window wide, stand
// on the tube's sides (x 56 and 156) in pure black with the face beside them, and its far rim is
// black at its top. Its rims are as crisp as its sides: above the liquid (y 64) every pixel is
// black or the face, and every column of the far rim is inked.
void Form1WindowRunTest::shouldDrawGlassTopOnWholePixels() {
    QFETCH(qreal, ratio);
    QFETCH(bool, dark);

    const Colours colours = showIn(dark);
    fixture_.form->bal.Top = -1e30F;
    const QImage image = canvasImage(fixture_.canvas(), ratio);
    const int r = int(ratio);
    for (const int side : {56, 156}) {
        for (int y = 55 * r; y < 76 * r; ++y) {
            const QString where = QStringLiteral("side at x %1, device row %2").arg(side).arg(y);
            QCOMPARE_PIXEL(image, side * r - 1, y, colours.face, where);
            for (int x = side * r; x < (side + 1) * r; ++x) {
                QCOMPARE_PIXEL(image, x, y, QColor(Qt::black), where);
            }
            QCOMPARE_PIXEL(image, (side + 1) * r, y, colours.face, where);
        }
    }
    // The rim's top lies over x 106.5.
    for (int x = 106 * r; x < 107 * r; ++x) {
        const QString where = QStringLiteral("far rim, device column %1").arg(x);
        QCOMPARE_PIXEL(image, x, 32 * r - 1, colours.face, where);
        for (int y = 32 * r; y < 33 * r; ++y) {
            QCOMPARE_PIXEL(image, x, y, QColor(Qt::black), where);
        }
    }
    for (int x = 55 * r; x < 158 * r; ++x) {
        int farRim = 0;
        for (int y = 31 * r; y < 64 * r; ++y) {
            const QColor colour = image.pixelColor(x, y);
            QVERIFY2(colour == Qt::black || colour == colours.face,
                     qPrintable(QStringLiteral("glass top: device pixel %1,%2 is %3")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colour.name())));
            farRim += y < 50 * r && colour == Qt::black ? 1 : 0;
        }
        if (x >= 56 * r && x < 157 * r) {
            QVERIFY2(farRim >= r, qPrintable(QStringLiteral("far rim: device column %1 holds %2 "
                                                            "black pixels")
                                                 .arg(x)
                                                 .arg(farRim)));
        }
    }
}

void Form1WindowRunTest::shouldDrawBallInWholePixels_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<float>("ballTop");

    for (const qreal ratio : {1.0, 2.0}) {
        for (const bool dark : {false, true}) {
            const QByteArray look = QByteArray(dark ? "dark" : "usual") + " colours at ratio " +
                                    QByteArray::number(ratio);
            QTest::newRow("in the glass top, " + look) << ratio << dark << 720.0F;
            QTest::newRow("between pixels in the liquid, " + look) << ratio << dark << 3007.5F;
        }
    }
}

// The disc, 9 pixels across from x 100, is drawn in whole device pixels of window text and dark
// grey: round, closed by an outline one pixel of the window wide, with nothing blended into
// what lies behind.
void Form1WindowRunTest::shouldDrawBallInWholePixels() {
    QFETCH(qreal, ratio);
    QFETCH(bool, dark);
    QFETCH(float, ballTop);

    const Colours colours = showIn(dark);
    QWidget* canvas = fixture_.canvas();
    fixture_.form->bal.Top = -1e30F;
    const QImage behind = canvasImage(canvas, ratio);
    fixture_.form->bal.Top = ballTop;
    const QImage image = canvasImage(canvas, ratio);

    const int r = int(ratio);
    const int size = 9 * r;
    const QPoint corner(100 * r, ui::roundedPixels(ballTop) * r);
    // 0 for what lies behind, 1 for the outline, 2 for the fill.
    QVector<QVector<int>> disc(size, QVector<int>(size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QPoint at = corner + QPoint(x, y);
            const QColor shown = image.pixelColor(at);
            if (shown == colours.text) {
                disc[y][x] = 1;
            } else if (shown == kBallFill) {
                disc[y][x] = 2;
            } else {
                QVERIFY2(shown == behind.pixelColor(at),
                         qPrintable(QStringLiteral("device pixel %1,%2 is %3")
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(shown.name())));
            }
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QString where = QStringLiteral("%1,%2 of the disc").arg(x).arg(y);
            // Round: the same across, down and mirrored.
            QVERIFY2(disc[y][x] == disc[x][y], qPrintable(where));
            QVERIFY2(disc[y][x] == disc[y][size - 1 - x], qPrintable(where));
            QVERIFY2(disc[y][x] == disc[size - 1 - y][x], qPrintable(where));
            // Closed: the fill meets nothing but the outline.
            if (disc[y][x] == 2) {
                QVERIFY2(x > 0 && y > 0 && x < size - 1 && y < size - 1, qPrintable(where));
                QVERIFY2(disc[y - 1][x] && disc[y + 1][x] && disc[y][x - 1] && disc[y][x + 1],
                         qPrintable(where));
            }
        }
    }
    QCOMPARE(disc[0][0], 0);
    // Across the middle: one pixel of the window of outline on each side, the fill between.
    QVector<int> middle(size, 2);
    for (int x = 0; x < r; ++x) {
        middle[x] = middle[size - 1 - x] = 1;
    }
    QCOMPARE(disc[size / 2], middle);
}

void Form1WindowRunTest::shouldDrawViscosityUnitInWindowText_data() {
    addLookRows();
}

// The unit beside `v` (x 360 to 430, y 392 to 407) is text in window text on the face: every
// pixel a blend of the two, some of them close to window text.
void Form1WindowRunTest::shouldDrawViscosityUnitInWindowText() {
    QFETCH(qreal, ratio);
    QFETCH(bool, dark);

    const Colours colours = showIn(dark);
    const QImage image = canvasImage(fixture_.canvas(), ratio);
    const int r = int(ratio);
    const auto channels = [](const QColor& colour) {
        return std::array<int, 3>{colour.red(), colour.green(), colour.blue()};
    };
    const std::array<int, 3> face = channels(colours.face);
    const std::array<int, 3> text = channels(colours.text);
    qreal darkest = 0;
    for (int y = 392 * r; y < 407 * r; ++y) {
        for (int x = 360 * r; x < 430 * r; ++x) {
            const std::array<int, 3> shown = channels(image.pixelColor(x, y));
            // How far from the face towards window text, by the first channel; the others agree.
            const qreal share = qreal(shown[0] - face[0]) / (text[0] - face[0]);
            const QString where = QStringLiteral("device pixel %1,%2").arg(x).arg(y);
            QVERIFY2(share >= -0.02 && share <= 1.02, qPrintable(where));
            for (int channel = 1; channel < 3; ++channel) {
                const qreal expected = face[channel] + share * (text[channel] - face[channel]);
                QVERIFY2(qAbs(shown[channel] - expected) <= 3, qPrintable(where));
            }
            darkest = std::max(darkest, share);
        }
    }
    QVERIFY2(darkest >= 0.8, qPrintable(QString::number(darkest)));
}

void Form1WindowRunTest::shouldDrawNothingForBallOutsideWindow_data() {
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

void Form1WindowRunTest::shouldDrawNothingForBallOutsideWindow() {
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

void Form1WindowRunTest::shouldDrawEveryTileAsAWholeRepaintDoes_data() {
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
void Form1WindowRunTest::shouldDrawEveryTileAsAWholeRepaintDoes() {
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

void Form1WindowRunTest::shouldRepaintWhatChangedAsAWholeRepaintDoes_data() {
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
void Form1WindowRunTest::shouldRepaintWhatChangedAsAWholeRepaintDoes() {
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

void Form1WindowRunTest::shouldDrawPicturesAtTheTargetsPixelRatio_data() {
    QTest::addColumn<QRect>("part");

    // Parts of the pictures away from the ball, in pixels of the canvas.
    QTest::newRow("glass top, left half") << QRect(56, 32, 40, 32);
    QTest::newRow("tube, left half") << QRect(56, 64, 40, 405);
    QTest::newRow("unit of viscosity") << QRect(360, 392, 70, 15);
}

// Drawn into an image of twice the pixels, a picture shows finer detail than it has in an image
// of single pixels stretched to twice its size.
void Form1WindowRunTest::shouldDrawPicturesAtTheTargetsPixelRatio() {
    QFETCH(QRect, part);

    QWidget* canvas = fixture_.canvas();
    const QImage single = canvasImage(canvas, 1).copy(part);
    const QImage stretched = single.scaled(single.size() * 2);
    const QImage fine = canvasImage(canvas, 2).copy(QRect(part.topLeft() * 2, part.size() * 2));
    QVERIFY2(!support::firstDifference(fine, stretched).isEmpty(),
             "no finer than the single pixels");
}

QTEST_MAIN(Form1WindowRunTest)
#include "form1_window_run_test.moc"
