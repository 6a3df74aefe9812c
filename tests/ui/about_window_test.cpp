// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include "tests/support/qt/deferred_delete.h"
#include "ui/about_window.h"
#include "ui/pictures.h"

using ui::AboutWindow;

namespace {

// Where `ok` stands on a new window and while it is pressed, in pixels.
constexpr QPoint kOkPlace(384, 224);
// Two pixels right of and two below kOkPlace.
constexpr QPoint kOkPressed(386, 226);

// Records where a label stands each time it is painted: the press pauses the thread, so the
// paint is the only moment the shifted label can be seen.
class PaintPlaces : public QObject {
  public:
    // In the coordinates of the label's parent, one entry for each paint, so the same place can
    // occur many times.
    QList<QPoint> places;

  protected:
    // Returning false lets the event go on to the label, which therefore still paints itself. The
    // position is read before that painting, but it is the one the label is painted at.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            places.append(static_cast<QWidget*>(watched)->pos());
        }
        return false;
    }
};

using support::runDeferredDeletes;

// PressOnOkReleaseOutside stands apart from the clicks because its two halves happen at different
// points: a button counts as clicked only when the release falls inside it.
enum class Input { Key, LeftClick, RightClick, PressOnOkReleaseOutside };
// SecondCloseCall calls close() twice in a row on one window; Deletion destroys the window without
// closing it first.
enum class Closing { CloseCall, PlatformRequest, SecondCloseCall, Deletion };

}  // namespace

// QFETCH and addColumn carry values by their meta-type, so the types need declaring before the
// test class uses them. The macro specialises a Qt template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(Closing)
Q_DECLARE_METATYPE(Qt::Key)

class AboutWindowTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each test and again before each data row, so every row starts with a window of
    // its own. The window is made with new because it deletes itself when closed.
    void init() {
        about_ = new AboutWindow;
        about_->show();
        QVERIFY(QTest::qWaitForWindowExposed(about_));
    }

    // A test that closed its window leaves about_ null, and deleting null does nothing. Running
    // the deferred deletions here keeps them from reaching into the next test.
    void cleanup() {
        delete about_;
        runDeferredDeletes();
    }

    void shouldBeAFixedTopLevelWindowWithACaptionAndNoButtons() {
        QCOMPARE(about_->objectName(), QStringLiteral("about"));
        QCOMPARE(about_->windowTitle(), QStringLiteral("О программе..."));
        QVERIFY(about_->isWindow());
        QCOMPARE(about_->parentWidget(), nullptr);
        QVERIFY(about_->testAttribute(Qt::WA_DeleteOnClose));
        const Qt::WindowFlags flags = about_->windowFlags();
        // A dialog on X, where Qt names the owner of a dialog only.
#ifdef Q_OS_WIN
        QCOMPARE(about_->windowType(), Qt::Window);
#else
        QCOMPARE(about_->windowType(), Qt::Dialog);
#endif
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint));
        for (Qt::WindowType button :
             {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
              Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
            QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(int(button), 16)));
        }
        QCOMPARE(about_->size(), QSize(442, 271));
        QCOMPARE(about_->minimumSize(), about_->size());
        QCOMPARE(about_->maximumSize(), about_->size());
        QCOMPARE(
            about_->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
            ui::windowIconImage());
    }

    void shouldComeBackAtOnceWhenMinimisedAlone_data() {
        QTest::addColumn<bool>("owned");
        QTest::addColumn<bool>("ownerMinimised");
        QTest::newRow("no owner") << false << false;
        QTest::newRow("owner shown") << true << false;
        QTest::newRow("owner minimised") << true << true;
    }

    // Without a minimise button the window can still be minimised by the window system (from a
    // menu or a key of its own, or with its owner). Minimised alone it comes back at once, and
    // active: nothing else would bring it back while the main window takes no input. Minimised
    // with its owner it stays so, and comes back with the owner.
    void shouldComeBackAtOnceWhenMinimisedAlone() {
        QFETCH(bool, owned);
        QFETCH(bool, ownerMinimised);
#ifdef Q_OS_WIN
        if (!owned) {
            // The program gives About its owner on Windows always; without one, About is modal
            // to the whole program there, and Qt's minimal platform leaves the window it blocks
            // the active one.
            QSKIP("About always has an owner on Windows");
        }
#endif
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        AboutWindow* about = about_;
        if (owned) {
            about = new AboutWindow(&owner);
            about->show();
            QVERIFY(QTest::qWaitForWindowExposed(about));
        }
        if (ownerMinimised) {
            owner.showMinimized();
        }
        about->showMinimized();
        QVERIFY(about->isMinimized());
        QApplication::processEvents();
        QCOMPARE(about->isMinimized(), ownerMinimised);
        if (!ownerMinimised) {
            QVERIFY(about->isVisible());
            QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == about; }));
        }
        if (owned) {
            delete about;
        }
    }

    // The window system keeps a copy of every icon it is given, so each new window must bring
    // the same icon, not one made anew.
    void shouldShareOneIconWithEveryWindow() {
        AboutWindow second;
        // Copies of an icon share its cache key, while an icon built anew from the same picture
        // gets another. Comparing pixels would not tell the two apart.
        QCOMPARE(about_->windowIcon().cacheKey(), ui::windowIcon().cacheKey());
        QCOMPARE(second.windowIcon().cacheKey(), about_->windowIcon().cacheKey());
    }

    void shouldBeCentredOnTheScreen() {
        // The available geometry leaves out panels and task bars, and the frame geometry takes in
        // the title bar.
        const QRect screen = about_->screen()->availableGeometry();
        const QPoint offset = about_->frameGeometry().center() - screen.center();
        // One pixel of slack allows for rounding: a width of 442 starting at 0 ends at 441, and
        // its centre comes out as 220 rather than 220.5.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    void shouldStackTheControlsFromBackToFront() {
        QStringList names;
        // Qt keeps a widget's children in stacking order, the last one in front, so the order of
        // this list is the order in which the controls cover one another.
        for (const QWidget* child :
             about_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            names << child->objectName();
        }
        const QStringList design{"Форма1", "Изображение2", "Метка6", "Label2", "Label1",
                                 "ok",     "Метка2",       "Метка3", "Метка4", "Метка5",
                                 "Метка9", "Line1",        "Label3", "Line2"};
        QCOMPARE(names, design);
    }

    void shouldPlaceEachControl_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<bool>("sizedToText");
        // Boxes in pixels (the design's twips divided by 15); a label sized to its text keeps
        // only its corner.
        QTest::newRow("Форма1") << "Форма1" << QRect(0, 0, 441, 273) << false;
        QTest::newRow("Изображение2") << "Изображение2" << QRect(96, 8, 281, 57) << false;
        QTest::newRow("Метка6") << "Метка6" << QRect(344, 48, 55, 13) << true;
        QTest::newRow("Label2") << "Label2" << QRect(8, 248, 249, 17) << false;
        QTest::newRow("Label1") << "Label1" << QRect(8, 232, 249, 17) << false;
        QTest::newRow("ok") << "ok" << QRect(384, 224, 23, 19) << true;
        QTest::newRow("Метка2") << "Метка2" << QRect(88, 176, 49, 17) << false;
        QTest::newRow("Метка3") << "Метка3" << QRect(160, 192, 154, 13) << true;
        QTest::newRow("Метка4") << "Метка4" << QRect(160, 176, 161, 17) << false;
        QTest::newRow("Метка5") << "Метка5" << QRect(160, 208, 145, 13) << true;
        QTest::newRow("Метка9") << "Метка9" << QRect(64, 120, 328, 45) << false;
        QTest::newRow("Line1") << "Line1" << QRect(32, 168, 376, 1) << false;
        QTest::newRow("Label3") << "Label3" << QRect(32, 80, 385, 33) << false;
        QTest::newRow("Line2") << "Line2" << QRect(32, 112, 376, 1) << false;
    }

    void shouldPlaceEachControl() {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        QFETCH(bool, sizedToText);
        const auto* control = about_->findChild<QWidget*>(name);
        QVERIFY(control);
        // The size of such a label depends on the font at hand, so only its corner can be compared
        // exactly.
        if (sizedToText) {
            QCOMPARE(control->pos(), box.topLeft());
        } else {
            QCOMPARE(control->geometry(), box);
        }
    }

    void shouldShowEveryTextWholeInItsBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("version") << "Метка6"
                                 << "Версия 2.0";
        QTest::newRow("title")
            << "Label3"
            << "Интерактивная лабораторная работа по измерению вязкости жидкости методом Стокса";
        QTest::newRow("authors") << "Метка2"
                                 << "Авторы:";
        QTest::newRow("close") << "ok"
                               << "OK";
        // A null text marks a control whose wording is not compared. The test still demands that
        // it shows something and that this fits its box.
        QTest::newRow("web address") << "Label2" << QString();
        QTest::newRow("edition") << "Label1" << QString();
        QTest::newRow("first name") << "Метка4" << QString();
        QTest::newRow("second name") << "Метка3" << QString();
        QTest::newRow("third name") << "Метка5" << QString();
        QTest::newRow("acknowledgement") << "Метка9" << QString();
    }

    // The texts without a design wording are ours; whatever they say must not be cut off.
    void shouldShowEveryTextWholeInItsBox() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QString shown;
        QRect inside;
        // Centring is what the button is measured with; a label replaces it with its own
        // alignment.
        Qt::Alignment alignment = Qt::AlignCenter;
        const QWidget* control = about_->findChild<QWidget*>(name);
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            shown = label->text();
            inside = label->contentsRect();
            alignment = label->alignment();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // Inside the button's one-pixel border.
            shown = button->text();
            inside = button->rect().adjusted(1, 1, -1, -1);
        }
        // Casting a null pointer gives null, so a missing control passes through both branches
        // above unharmed and is reported here.
        QVERIFY(control);
        if (!text.isNull()) {
            QCOMPARE(shown, text);
        }
        QVERIFY(!shown.isEmpty());
        // The text is wrapped to the width of the box but may grow past its height, and a word too
        // long for a line past its width. Either way the needed rectangle sticks out and the check
        // below fails.
        const QRect needed =
            control->fontMetrics().boundingRect(inside, Qt::TextWordWrap | alignment, shown);
        QVERIFY2(
            inside.contains(needed),
            qPrintable(QStringLiteral("needs %1 × %2").arg(needed.width()).arg(needed.height())));
    }

    void shouldWrapTheTitleOfTheWorkIntoTwoLines() {
        const auto* title = about_->findChild<QLabel*>("Label3");
        QVERIFY(title);
        QTextLayout layout(title->text(), title->font());
        layout.beginLayout();
        int lines = 0;
        // Each line takes its share of the text once its width is set, and the next line starts
        // where it ended. An invalid line means that no text is left, so the count is that of the
        // lines at the label's width.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(title->contentsRect().width());
            ++lines;
        }
        layout.endLayout();
        QCOMPARE(lines, 2);
    }

    void shouldTakeNoKeyboardFocus() {
        QCOMPARE(about_->focusPolicy(), Qt::NoFocus);
        // Searches children at every depth, not just the direct ones.
        for (const QWidget* child : about_->findChildren<QWidget*>()) {
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        }
        QCOMPARE(QApplication::focusWidget(), nullptr);
    }

    void shouldStayOpenOnKeysAndOnClicksBesideOk_data() {
        QTest::addColumn<Input>("input");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("point");
        // In the rows with keys the target and the point go unused, since the key is sent to the
        // window itself.
        QTest::newRow("Escape") << Input::Key << Qt::Key_Escape << "" << QPoint();
        QTest::newRow("Enter") << Input::Key << Qt::Key_Return << "" << QPoint();
        QTest::newRow("keypad Enter") << Input::Key << Qt::Key_Enter << "" << QPoint();
        QTest::newRow("Space") << Input::Key << Qt::Key_Space << "" << QPoint();
        QTest::newRow("click on the ground")
            << Input::LeftClick << Qt::Key_unknown << "about" << QPoint(20, 20);
        QTest::newRow("click on the title picture")
            << Input::LeftClick << Qt::Key_unknown << "Изображение2" << QPoint(100, 30);
        QTest::newRow("click on a text")
            << Input::LeftClick << Qt::Key_unknown << "Label3" << QPoint(100, 5);
        QTest::newRow("right click on OK")
            << Input::RightClick << Qt::Key_unknown << "ok" << QPoint(5, 5);
        // The point is relative to OK, so -10 lies ten pixels left of its edge.
        QTest::newRow("press on OK, release beside it")
            << Input::PressOnOkReleaseOutside << Qt::Key_unknown << "ok" << QPoint(-10, 5);
    }

    void shouldStayOpenOnKeysAndOnClicksBesideOk() {
        QFETCH(Input, input);
        QFETCH(Qt::Key, key);
        QFETCH(QString, target);
        QFETCH(QPoint, point);
        QSignalSpy closed(about_, &AboutWindow::closed);
        // findChild() looks only below the window, so the window's own name has to be handled
        // apart.
        QWidget* widget =
            target == about_->objectName() ? about_.data() : about_->findChild<QWidget*>(target);
        switch (input) {
            case Input::Key:
                QTest::keyClick(about_, key);
                break;
            case Input::LeftClick:
                QTest::mouseClick(widget, Qt::LeftButton, {}, point);
                break;
            case Input::RightClick:
                QTest::mouseClick(widget, Qt::RightButton, {}, point);
                break;
            case Input::PressOnOkReleaseOutside:
                QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(5, 5));
                QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
                break;
        }
        // Had the input closed the window, its deletion would be pending at this point. Running it
        // makes about_ null, and the next check fails instead of passing on a window about to
        // vanish.
        runDeferredDeletes();
        QVERIFY(about_);
        QVERIFY(about_->isVisible());
        QCOMPARE(closed.count(), 0);
    }

    void shouldPressOkInThenCloseAfterAnEighthOfASecond_data() {
        QTest::addColumn<bool>("byScreenReader");
        QTest::newRow("a click of the mouse") << false;
        QTest::newRow("a screen reader's press") << true;
    }

    void shouldPressOkInThenCloseAfterAnEighthOfASecond() {
        QFETCH(bool, byScreenReader);
        auto* ok = about_->findChild<QAbstractButton*>("ok");
        QVERIFY(ok);
        QAccessibleActionInterface* okActions = nullptr;
        if (byScreenReader) {
            // Found by way of the window's accessible children, so the test also shows that a
            // screen reader can get to the button.
            QAccessibleInterface* okInterface = screenReaderChild(ok);
            QVERIFY(okInterface);
            okActions = okInterface->actionInterface();
            QVERIFY(okActions);
            QCOMPARE(okActions->actionNames(),
                     QStringList{QAccessibleActionInterface::pressAction()});
        }
        PaintPlaces painted;
        ok->installEventFilter(&painted);
        // A timer that falls due during the pause must wait for it to end.
        int ticksBeforeClosing = -1;
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        // An interval of 0 makes the timer due whenever the event loop runs, so events processed
        // during the pause would show up as ticks.
        timer.start(0);
        QPoint okWhenClosing;
        qint64 nanosecondsToClosing = 0;
        QElapsedTimer clock;
        QSignalSpy closed(about_, &AboutWindow::closed);
        // The button's place is taken down inside the signal, while the button still exists; by
        // the end of the test it is gone together with its window.
        connect(about_, &AboutWindow::closed, this, [&] {
            nanosecondsToClosing = clock.nsecsElapsed();
            okWhenClosing = ok->pos();
            ticksBeforeClosing = ticks;
        });

        // The click is the button's release: a screen reader's press holds the button down a
        // moment first, as Qt's buttons do.
        connect(ok, &QAbstractButton::released, this, [&] {
            // A button emits released() before clicked(), so the clock is running before anything
            // that answers the click. Ticks counted until then, such as those while a screen
            // reader's press holds the button, are dropped.
            clock.start();
            ticks = 0;
        });
        if (okActions != nullptr) {
            okActions->doAction(QAccessibleActionInterface::pressAction());
            // The event loop that releases the button also deletes the closed window.
            QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }));
        } else {
            QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
            // The mouse click is handled before mouseClick() returns, pause and closing included.
            // The window is hidden by then, but the object lives on until its deferred deletion
            // runs.
            QVERIFY(!about_->isVisible());
            runDeferredDeletes();
            QVERIFY(about_.isNull());
        }

        // The shifted place has to turn up among the paints, while okWhenClosing shows the button
        // back at its own place by the time the window closes.
        QVERIFY(painted.places.contains(kOkPressed));
        QCOMPARE(closed.count(), 1);
        // An eighth of a second is 0.125 s, or 125,000,000 ns.
        QVERIFY2(nanosecondsToClosing > 125'000'000,
                 qPrintable(QString::number(nanosecondsToClosing)));
        QCOMPARE(okWhenClosing, kOkPlace);
        QCOMPARE(ticksBeforeClosing, 0);
    }

    void shouldPutOkAtItsDesignPlaceOnEachNewWindow() {
        // The first round uses the window from init(). The second shows that the shift made by
        // pressing the first window's OK does not carry over. The last window made stays open for
        // cleanup().
        for (int opening = 1; opening <= 2; ++opening) {
            auto* ok = about_->findChild<QAbstractButton*>("ok");
            QVERIFY(ok);
            QCOMPARE(ok->pos(), kOkPlace);
            QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(5, 5));
            runDeferredDeletes();
            QVERIFY(about_.isNull());
            about_ = new AboutWindow;
            about_->show();
            QVERIFY(QTest::qWaitForWindowExposed(about_));
        }
    }

    void shouldEmitClosedOnceHoweverItCloses_data() {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("close()") << Closing::CloseCall;
        QTest::newRow("close() twice") << Closing::SecondCloseCall;
        QTest::newRow("window manager") << Closing::PlatformRequest;
        QTest::newRow("deleted while open") << Closing::Deletion;
    }

    void shouldEmitClosedOnceHoweverItCloses() {
        QFETCH(Closing, closing);
        // The spy is separate from the window and keeps its count after the window is gone, so it
        // can be read even when the window was deleted.
        QSignalSpy closed(about_, &AboutWindow::closed);
        switch (closing) {
            case Closing::CloseCall:
                about_->close();
                break;
            case Closing::SecondCloseCall:
                about_->close();
                // The window is hidden but not yet deleted here, since deletion waits for the
                // deferred events. This call must not emit the signal again.
                about_->close();
                break;
            case Closing::PlatformRequest:
                // Closing the underlying QWindow brings the request to the widget from the
                // platform's side instead of through QWidget::close().
                about_->windowHandle()->close();
                break;
            case Closing::Deletion:
                // Emission has to happen during destruction here, as nothing closes the window
                // beforehand. The QPointer becomes null by itself.
                delete about_;
                break;
        }
        runDeferredDeletes();
        QVERIFY(about_.isNull());
        QCOMPARE(closed.count(), 1);
    }

    void shouldDrawTheGroundRulesAndOk_data() {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        const QColor black(0, 0, 0);
        const QColor blue(0, 0, 255);
        const QColor red(255, 0, 0);
        // The hatch lines run down to the right, one pixel every eight along a row.
        QTest::newRow("hatch line") << QPoint(20, 20) << blue;
        // Points on a hatch line have x - y divisible by 8: 20 - 20 and 21 - 21 give 0, and 28 -
        // 20 gives 8.
        QTest::newRow("hatch line, one down and right") << QPoint(21, 21) << blue;
        QTest::newRow("hatch line, eight to the right") << QPoint(28, 20) << blue;
        // Here x - y is 4, and in the next two rows 2 and -2, so no line passes. Those two lie on
        // the other diagonal through (20, 20), and would be blue if the lines ran up to the right.
        QTest::newRow("ground between hatch lines") << QPoint(24, 20) << black;
        QTest::newRow("ground one up and right") << QPoint(21, 19) << black;
        QTest::newRow("ground one down and left") << QPoint(19, 21) << black;
        // The border points are chosen off the hatch: 101 - 0 leaves 5 when divided by 8, so the
        // blue can come only from the border.
        QTest::newRow("border, top") << QPoint(101, 0) << blue;
        QTest::newRow("border, left") << QPoint(0, 101) << blue;
        QTest::newRow("border, right") << QPoint(440, 101) << blue;
        // The rectangle is 441 pixels wide from 0 and ends at column 440. The window is 442 wide,
        // which leaves column 441 as bare ground.
        QTest::newRow("ground right of the rectangle") << QPoint(441, 104) << black;
        QTest::newRow("upper rule, first pixel") << QPoint(32, 112) << red;
        // The rule starts at 32 and is 376 wide, so its last pixel is 32 + 376 - 1 = 407.
        QTest::newRow("upper rule, last pixel") << QPoint(407, 112) << red;
        // 408 - 112 = 296 = 37 × 8, a hatch point: blue here shows that the rule has ended.
        QTest::newRow("hatch past the upper rule's X2") << QPoint(408, 112) << blue;
        // 200 - 168 = 32 is on a hatch line, so red proves that the rule is drawn over it. One row
        // higher, 33 is off the hatch and the ground is black.
        QTest::newRow("lower rule over the hatch") << QPoint(200, 168) << red;
        QTest::newRow("hatch beside the lower rule") << QPoint(200, 167) << black;
        // 44 - 100 and 104 - 160 both give -56, a multiple of 8. Blue at these points means that
        // the labels' boxes do not cover the hatch.
        QTest::newRow("hatch through the title text's box") << QPoint(44, 100) << blue;
        QTest::newRow("hatch through the acknowledgement's box") << QPoint(104, 160) << blue;
        // 384 - 232 = 152 and 385 - 225 = 160 are both multiples of 8, so the hatch would show at
        // either point if OK let it through.
        QTest::newRow("OK border over the hatch") << QPoint(384, 232) << red;
        QTest::newRow("OK ground hides the hatch") << QPoint(385, 225) << black;
    }

    void shouldDrawTheGroundRulesAndOk() {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        // Renders the window together with its child controls, so the result holds what they cover
        // as well.
        const QImage picture = about_->grab().toImage();
        QCOMPARE(picture.pixelColor(point), colour);
    }

    void shouldDrawOkInRedOnOpaqueBlack() {
        auto* ok = about_->findChild<QAbstractButton*>("ok");
        QVERIFY(ok);
        const QImage picture = ok->grab().toImage();
        int redPixels = 0;
        // The outermost pixels are left out because the border is red too and would be counted as
        // lettering.
        for (int y = 1; y < picture.height() - 1; ++y) {
            for (int x = 1; x < picture.width() - 1; ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                // Black and the darker reds of smoothed letter edges pass; a trace of the blue
                // hatch would not.
                QVERIFY2(pixel.green() == 0 && pixel.blue() == 0,
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                if (pixel.red() == 255) {
                    ++redPixels;
                }
            }
        }
        QVERIFY(redPixels > 0);
    }

    void shouldDrawTextsInTheirColours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("version in highlight text") << "Метка6" << QColor(Qt::white);
        QTest::newRow("title of the work in highlight text") << "Label3" << QColor(Qt::white);
        QTest::newRow("names in highlight text") << "Метка4" << QColor(Qt::white);
        QTest::newRow("edition in light grey") << "Label1" << QColor(224, 224, 224);
        QTest::newRow("web address in light grey") << "Label2" << QColor(224, 224, 224);
        QTest::newRow("acknowledgement in light cyan") << "Метка9" << QColor(128, 255, 255);
    }

    // The letters' stems are solid pixels of the text's colour.
    void shouldDrawTextsInTheirColours() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        const auto* label = about_->findChild<QLabel*>(name);
        QVERIFY(label);
        // Taken from the window rather than the label, so the ground behind the text is in the
        // picture. The label's geometry serves as the area because the label is a direct child of
        // the window.
        const QImage picture = about_->grab(label->geometry()).toImage();
        bool found = false;
        for (int y = 0; y < picture.height() && !found; ++y) {
            for (int x = 0; x < picture.width() && !found; ++x) {
                found = picture.pixelColor(x, y) == colour;
            }
        }
        QVERIFY(found);
    }

    void shouldKeepTheSchemesHighlightTextOnlyWhereItReadsOnBlack_data() {
        QTest::addColumn<QColor>("scheme");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("white, the usual") << QColor(Qt::white) << QColor(Qt::white);
        QTest::newRow("yellow") << QColor(Qt::yellow) << QColor(Qt::yellow);
        // By the usual contrast formula against black, this grey gives (0.181 + 0.05) / 0.05 = 4.6
        // and the next (0.162 + 0.05) / 0.05 = 4.2, so the two rows lie on either side of the 4.5
        // limit.
        QTest::newRow("grey at 4.6:1") << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76);
        QTest::newRow("grey at 4.2:1") << QColor(0x70, 0x70, 0x70) << QColor(Qt::white);
        QTest::newRow("dark blue at 2.6:1") << QColor(0x20, 0x40, 0xc0) << QColor(Qt::white);
        QTest::newRow("near black at 1.06:1") << QColor(0x0a, 0x0a, 0x0a) << QColor(Qt::white);
    }

    // The texts in highlight text stand on the window's fixed black: a scheme whose highlight
    // text is dark (made for a light highlight) would make them vanish, so white stands in for
    // any colour that reads worse than 4.5:1 there.
    void shouldKeepTheSchemesHighlightTextOnlyWhereItReadsOnBlack() {
        QFETCH(QColor, scheme);
        QFETCH(QColor, shown);
        const QPalette usual = QApplication::palette();
        QPalette palette = usual;
        palette.setColor(QPalette::HighlightedText, scheme);
        QApplication::setPalette(palette);
        // Built while the changed palette is in force. The usual one is put back before any check,
        // since a failed check leaves the function at once and the palette belongs to the whole
        // application. The window must keep the colours it chose on construction.
        AboutWindow about;
        QApplication::setPalette(usual);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        for (const char* name : {"Метка6", "Метка2", "Метка3", "Метка4", "Метка5", "Label3"}) {
            const auto* label = about.findChild<QLabel*>(QString::fromUtf8(name));
            QVERIFY(label);
            QCOMPARE(label->palette().color(QPalette::WindowText), shown);
        }
        // The palette only says which colour is meant; looking for a pixel of exactly that colour
        // shows that the title is painted with it.
        const QImage title =
            about.grab(about.findChild<QLabel*>(QStringLiteral("Label3"))->geometry()).toImage();
        bool drawn = false;
        for (int y = 0; y < title.height() && !drawn; ++y) {
            for (int x = 0; x < title.width() && !drawn; ++x) {
                drawn = title.pixelColor(x, y) == shown;
            }
        }
        QVERIFY(drawn);
    }

    // A screen reader hears a dialog with the window's title, a picture with the program's
    // title, "OK" as a button, and the texts; the hatch and the rules are not on the tree.
    void shouldBeReadAsADialogOfWhatItShows() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about_);
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("О программе..."));
        QStringList offered;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            // Walks the tree both ways: the index must lead to the child, and the child back to
            // the same index and to the window.
            QCOMPARE(window->indexOfChild(child), i);
            QCOMPARE(child->parent(), window);
            QVERIFY2(!child->text(QAccessible::Name).isEmpty(),
                     qPrintable(child->object()->objectName()));
            offered.append(child->object()->objectName());
        }
        // The stacking order without Форма1, Line1 and Line2. The parentheses around the list keep
        // the macro from taking its commas as separators between arguments.
        QCOMPARE(offered, (QStringList{"Изображение2", "Метка6", "Label2", "Label1", "ok", "Метка2",
                                       "Метка3", "Метка4", "Метка5", "Метка9", "Label3"}));

        QAccessibleInterface* picture =
            screenReaderChild(about_->findChild<QWidget*>("Изображение2"));
        QCOMPARE(picture->role(), QAccessible::Graphic);
        QCOMPARE(picture->text(QAccessible::Name), QStringLiteral("Метод Стокса"));
        QAccessibleInterface* ok = screenReaderChild(about_->findChild<QAbstractButton*>("ok"));
        QVERIFY(ok);
        QCOMPARE(ok->role(), QAccessible::Button);
        QCOMPARE(ok->text(QAccessible::Name), QStringLiteral("OK"));
        QCOMPARE(ok->text(QAccessible::Description),
                 QStringLiteral("Закрывает окно «О программе...»"));
    }

    // Qt names a minimised window by its icon text.
    void shouldKeepItsNameWhenMinimised() {
        about_->showMinimized();
        // Checked before any events are processed, because the window comes back as soon as they
        // are.
        QVERIFY(about_->isMinimized());
        QCOMPARE(QAccessible::queryAccessibleInterface(about_)->text(QAccessible::Name),
                 QStringLiteral("О программе..."));
    }

  private:
    // The interface of a control of the window as a screen reader reaches it, from the window.
    QAccessibleInterface* screenReaderChild(const QObject* control) const {
        // Matches by the object behind each interface and gives null for a control that is not
        // offered, as the hatch and the rules are not.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(about_);
        for (int i = 0; i < window->childCount(); ++i) {
            if (window->child(i)->object() == control) {
                return window->child(i);
            }
        }
        return nullptr;
    }

    // Becomes null when the window is destroyed, whoever destroys it. The tests read the deletion
    // from this, and cleanup() relies on it to avoid deleting twice.
    QPointer<AboutWindow> about_;
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
