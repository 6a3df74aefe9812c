// SPDX-License-Identifier: GPL-3.0-or-later
// The main window at start-up and under the keyboard: texts, places, focus, typing and what
// screen readers are told.

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QTimer>

#include "experiment/reference_data.h"
#include "form1_window_fixture.h"
#include "tests/support/change_count.h"
#include "tests/support/form1_texts.h"
#include "ui/about_window.h"
#include "ui/form1_canvas.h"
#include "ui/pictures.h"

using support::inputText;

class Form1WindowTest : public QObject {
    Q_OBJECT

  private slots:
    // QtTest calls this before each test function and again before each data row. If the window
    // fails to open, the QVERIFY fails here and the test body is not run.
    void init() { QVERIFY(fixture_.open()); }
    // Closing belongs here and not at the end of the tests: a failed QVERIFY or QCOMPARE returns
    // from the slot at once, and QtTest still calls cleanup.
    void cleanup() { fixture_.close(); }

    void shouldShowStartValuesAtStartUp_data();
    void shouldShowStartValuesAtStartUp();
    void shouldHoldFocusOnStartAtStartUp();
    void shouldShowTitleNameAndIconAtStartUp();
    void shouldKeepTimersStoppedUntilStart();
    void shouldMakeNoWidgetForTheHiddenMean();
    void shouldPlaceControlsAtDesignBoxes_data();
    void shouldPlaceControlsAtDesignBoxes();
    void shouldHaveFixedClientAreaUnderMenuWithoutMaximise();
    void shouldMoveFocusInDesignOrder_data();
    void shouldMoveFocusInDesignOrder();
    void shouldPressOnlyFocusedButtonWithEnterAndSpace_data();
    void shouldPressOnlyFocusedButtonWithEnterAndSpace();
    void shouldPassTypedTextToStore_data();
    void shouldPassTypedTextToStore();
    void shouldTakeChoiceFromListIntoStore_data();
    void shouldTakeChoiceFromListIntoStore();
    void shouldKeepTypedNameOutOfList_data();
    void shouldKeepTypedNameOutOfList();
    void shouldListExactlyTheNamesStartKnows_data();
    void shouldListExactlyTheNamesStartKnows();
    void shouldShowStoreWritesWithoutWritingBack_data();
    void shouldShowStoreWritesWithoutWritingBack();
    void shouldShowResultsWithStoreSeparator_data();
    void shouldShowResultsWithStoreSeparator();
    void shouldShortenNumbersInTheirOwnSeparator();
    void shouldNameControlsForScreenReaders_data();
    void shouldNameControlsForScreenReaders();
    void shouldLabelInputsForScreenReaders_data();
    void shouldLabelInputsForScreenReaders();
    void shouldReadTheStopwatchAsOneTimeInTheOrderShown_data();
    void shouldReadTheStopwatchAsOneTimeInTheOrderShown();
    void shouldDescribeTheHelpItemAndOpenAboutOnItsPress();
    void shouldKeepItsNameWhenMinimised();

  private:
    // Looks a widget up by object name and gives null if there is none, which the test for the
    // hidden mean relies on. Tests that need the combo box type call `fixture_.find<QComboBox>`
    // instead.
    QWidget* find(const QString& name) const { return fixture_.find(name); }

    Form1WindowFixture fixture_;
};

void Form1WindowTest::shouldShowStartValuesAtStartUp_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // The name serves twice, as the row's tag in the test output and as the object name to find.
    // Some names are Cyrillic, so the bytes must be read as UTF-8.
    auto row = [](const char* name, const QString& text, bool enabled = true) {
        QTest::newRow(name) << QString::fromUtf8(name) << text << enabled;
    };
    row("r1", "0.004");
    row("r2", "0.004");
    row("r3", "0.004");
    row("ro1", "Свинец");
    row("ro2", "Глицерин");
    row("L", "1");
    row("k1", "Старт");
    // Reset has nothing to do before a run, so it starts greyed; Start enables it.
    row("k2", "Сброс", false);
    row("Комманда1", ">>>", false);
    row("Комманда2", ">>>", false);
    row("desminut", "0");
    row("minut", "0");
    row("Метка15", ":");
    row("dessecund", "0");
    row("secund", "0");
    row("l1", "L");
    row("Метка2", "Параметры:");
    row("Метка3", "Диаметр дробинки (м):");
    row("Метка7", "Дробинка из:");
    row("Метка8", "Изучаемая жидкость :");
    row("Метка9", "Расстояние между метками (м):");
    // A Latin t, and a Cyrillic С at the end.
    row("Метка10", QStringLiteral("Эксперимент проводится при t = 18 \u0421"));
    row("Метка6", "Результат:");
    row("Метка11", "Время :");
    // The result labels are empty but present: the test still wants them found and visible before
    // any result exists.
    row("t", "");
    row("Метка1", "сек.");
    row("Метка12", "Вязкость : ");
    row("v", "");
}

void Form1WindowTest::shouldShowStartValuesAtStartUp() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    QWidget* widget = find(name);
    QVERIFY(widget != nullptr);
    // One call reads labels, buttons, fields and combo boxes alike, so the table needs no column
    // for the kind of widget.
    QCOMPARE(shownText(widget), text);
    QCOMPARE(widget->isEnabled(), enabled);
    // Qt reports a widget as visible only if its parents are shown too, so this also needs the
    // window to be on show.
    QVERIFY(widget->isVisible());
}

void Form1WindowTest::shouldHoldFocusOnStartAtStartUp() {
    // Asks the window, not the application: a window remembers which child has its focus even
    // while another window is the active one.
    QCOMPARE(fixture_.window->focusWidget(), find("k1"));
}

void Form1WindowTest::shouldShowTitleNameAndIconAtStartUp() {
    QCOMPARE(fixture_.window->windowTitle(),
             QStringLiteral("Демонстрация измерения вязкости жидкости методом Стокса"));
    QCOMPARE(fixture_.window->objectName(), QStringLiteral("form1"));
    // Images of different pixel formats do not compare as equal, and a pixmap may hand back
    // another format than the one it was made from, so the picture is converted before comparing.
    const QImage icon = fixture_.window->windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32), ui::windowIconImage());
}

void Form1WindowTest::shouldKeepTimersStoppedUntilStart() {
    // The timers are found as named children of the window, so renaming either one breaks this
    // lookup.
    for (const char* timer : {"time", "time2"}) {
        QVERIFY(!fixture_.window->findChild<QTimer*>(timer)->isActive());
    }
    QTest::mouseClick(find("k1"), Qt::LeftButton);
    for (const char* timer : {"time", "time2"}) {
        QVERIFY(fixture_.window->findChild<QTimer*>(timer)->isActive());
    }
}

// The mean diameter `d` is never shown: the window makes no widget for it, so the keyboard and
// screen readers cannot reach it, and its text shows nowhere.
void Form1WindowTest::shouldMakeNoWidgetForTheHiddenMean() {
    experiment::Form1& form = *fixture_.form;
    // Three different diameters give a mean that no input shows: (0.001 + 0.002 + 0.004) / 3 =
    // 0.00233333333333333, with r3 left at its start value. With the start values the mean would
    // be 0.004, the same text as in the fields, and the search below would find it there.
    form.r1.Text = "0.001";
    form.r2.Text = "0.002";
    QTest::mouseClick(find("k1"), Qt::LeftButton);
    const QString mean = QString::fromStdString(form.d.Text);
    QCOMPARE(mean, QStringLiteral("0.00233333333333333"));

    QVERIFY(find("d") == nullptr);
    // findChildren goes down through all levels, so inner widgets such as the edit fields of the
    // combo boxes are searched as well.
    for (const QWidget* widget : fixture_.window->findChildren<QWidget*>()) {
        QVERIFY2(shownText(widget) != mean, qPrintable(widget->objectName()));
    }
    QList<QAccessibleInterface*> pending{
        QAccessible::queryAccessibleInterface(fixture_.window.get())};
    // Walks the accessibility tree with a list used as a stack: take the last node, check it, add
    // its children. This also reaches nodes that have no widget of their own, such as the menu
    // item.
    while (!pending.isEmpty()) {
        QAccessibleInterface* node = pending.takeLast();
        for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Value}) {
            QVERIFY2(node->text(text) != mean, qPrintable(node->text(QAccessible::Name)));
        }
        // Looks for the name as well as the number, so a node that announced the mean without its
        // value would fail too.
        QVERIFY(node->text(QAccessible::Name) != QStringLiteral("Средний диаметр дробинки, м"));
        for (int i = 0; i < node->childCount(); ++i) {
            pending.append(node->child(i));
        }
    }
}

void Form1WindowTest::shouldPlaceControlsAtDesignBoxes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<bool>("sizedToText");

    // Pixels: the design's twips divided by 15. A label sized to its text keeps its corner.
    auto row = [](const char* name, QRect box, bool sizedToText = false) {
        QTest::newRow(name) << QString::fromUtf8(name) << box << sizedToText;
    };
    // The boxes are x, y, width and height within the canvas. For example, x = 384 stands for 384
    // * 15 = 5760 twips and the width 73 for 1095.
    row("r1", {384, 48, 73, 19});
    row("r2", {464, 48, 73, 19});
    row("r3", {544, 48, 73, 19});
    row("ro1", {400, 96, 137, 21});
    row("ro2", {400, 144, 137, 21});
    row("Комманда1", {544, 96, 33, 21});
    row("Комманда2", {544, 144, 33, 21});
    row("L", {440, 192, 97, 19});
    row("k1", {392, 272, 100, 22});
    row("k2", {392, 440, 100, 22});
    row("Метка2", {248, 8, 81, 17});
    row("Метка6", {256, 320, 81, 17});
    row("Метка11", {264, 360, 49, 17});
    row("t", {312, 360, 33, 17});
    row("Метка1", {352, 360, 25, 17});
    row("Метка12", {264, 392, 65, 17});
    row("v", {320, 392, 33, 17});
    row("l1", {176, 256, 33, 25});
    // Only the corner counts in these rows. The zero width and height are never compared, because
    // the expected size is measured from the text.
    row("Метка3", {256, 48, 0, 0}, true);
    row("Метка10", {264, 240, 0, 0}, true);
    row("desminut", {72, 0, 0, 0}, true);
    row("Метка15", {104, 0, 0, 0}, true);
    row("secund", {128, 0, 0, 0}, true);
}

void Form1WindowTest::shouldPlaceControlsAtDesignBoxes() {
    QFETCH(QString, name);
    QFETCH(QRect, box);
    QFETCH(bool, sizedToText);

    QWidget* widget = find(name);
    QVERIFY(widget != nullptr);
    // Geometry is relative to the parent widget, so the boxes mean something only if the control
    // sits directly on the canvas.
    QCOMPARE(widget->parentWidget(), fixture_.canvas());
    if (!sizedToText) {
        QCOMPARE(widget->geometry(), box);
        return;
    }
    // The size of such a label depends on the fonts of the machine, so it is worked out from the
    // widget's own font: the advance width of the text by the height of one line. A fixed number
    // would pass on some systems only.
    const QFontMetrics metrics(widget->font());
    const QString text = shownText(widget);
    QCOMPARE(widget->geometry(),
             QRect(box.topLeft(), QSize(metrics.horizontalAdvance(text), metrics.height())));
}

void Form1WindowTest::shouldHaveFixedClientAreaUnderMenuWithoutMaximise() {
    ui::Form1Window& window = *fixture_.window;
    QCOMPARE(fixture_.canvas()->size(), QSize(628, 488));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    // The menu bar's height varies with style and font, so it is read from the bar. The canvas
    // keeps its full 488 pixels and the bar comes on top of them.
    QCOMPARE(window.height(), 488 + window.menuBar()->height());
    QCOMPARE(window.width(), 628);

    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);

    const QList<QAction*> items = window.menuBar()->actions();
    QCOMPARE(items.size(), 1);
    QAction* help = items.front();
    QCOMPARE(help->objectName(), QStringLiteral("help"));
    QCOMPARE(help->text(), QStringLiteral("?"));
    // The item acts when pressed and opens no submenu; what it does is checked in
    // shouldDescribeTheHelpItemAndOpenAboutOnItsPress.
    QVERIFY(help->menu() == nullptr);
    QVERIFY(help->shortcut().isEmpty());
    // The bottom of a QRect is its last pixel row, so the strict comparison allows the two to
    // touch: a bar 22 pixels high at the top ends at row 21, and the canvas may begin at 22.
    QVERIFY(window.menuBar()->geometry().bottom() < fixture_.canvas()->geometry().top());
}

// The order is not the one seen on screen: r3 comes before r2, though r2 stands to its left.
// Greyed controls are skipped by Tab, which is why k1 or k2 drops out of a cycle and the two ">>>"
// buttons appear in none.
void Form1WindowTest::shouldMoveFocusInDesignOrder_data() {
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<bool>("resetEnabled");
    QTest::addColumn<QStringList>("cycle");

    // Each cycle begins at the control that takes the focus first and ends back there.
    QTest::newRow("ready: Старт enabled, Сброс greyed")
        << true << false << QStringList{"k1", "r1", "r3", "r2", "ro1", "ro2", "L", "k1"};
    QTest::newRow("running: Старт greyed, Сброс enabled")
        << false << true << QStringList{"r1", "r3", "r2", "ro1", "ro2", "L", "k2", "r1"};
    QTest::newRow("both enabled") << true << true << QStringList{"k1",  "r1", "r3", "r2", "ro1",
                                                                 "ro2", "L",  "k2", "k1"};
}

void Form1WindowTest::shouldMoveFocusInDesignOrder() {
    QFETCH(bool, startEnabled);
    QFETCH(bool, resetEnabled);
    QFETCH(QStringList, cycle);

    // The state is set in the store, not on the widgets, so the test also depends on the window
    // passing `Enabled` on to its buttons.
    fixture_.form->k1.Enabled = startEnabled;
    fixture_.form->k2.Enabled = resetEnabled;
    for (const bool forwards : {true, false}) {
        // A cycle ends where it begins, so its reverse is a complete cycle too and serves as the
        // expected order for Shift+Tab.
        const QStringList order = forwards ? cycle : QStringList(cycle.rbegin(), cycle.rend());
        find(order.front())->setFocus(Qt::OtherFocusReason);
        for (const QString& expected : order.mid(1)) {
            // The key goes to whichever widget has the focus now, since it moves with each step.
            // For a combo box that is the box itself and not its inner edit field, so the names in
            // the cycle match.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                            forwards ? Qt::NoModifier : Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        }
    }
}

void Form1WindowTest::shouldPressOnlyFocusedButtonWithEnterAndSpace_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed");

    QTest::newRow("Return on Старт") << false << "k1" << int(Qt::Key_Return) << true;
    // Qt has separate codes for the main Return key and the keypad Enter key, so each needs its
    // own row.
    QTest::newRow("keypad Enter on Старт") << false << "k1" << int(Qt::Key_Enter) << true;
    QTest::newRow("Space on Старт") << false << "k1" << int(Qt::Key_Space) << true;
    QTest::newRow("Escape on Старт") << false << "k1" << int(Qt::Key_Escape) << false;
    QTest::newRow("Return on Сброс") << true << "k2" << int(Qt::Key_Return) << true;
    QTest::newRow("Escape on Сброс") << true << "k2" << int(Qt::Key_Escape) << false;
    // No default button: Enter in a box presses nothing.
    QTest::newRow("Return in r1") << false << "r1" << int(Qt::Key_Return) << false;
    QTest::newRow("Return in ro2") << false << "ro2" << int(Qt::Key_Return) << false;
    QTest::newRow("Escape in L") << false << "L" << int(Qt::Key_Escape) << false;
}

void Form1WindowTest::shouldPressOnlyFocusedButtonWithEnterAndSpace() {
    QFETCH(bool, running);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, pressed);

    experiment::Form1& form = *fixture_.form;
    // Reset can take the focus only while it is enabled, so the rows for it first start a run with
    // the mouse.
    if (running) {
        QTest::mouseClick(find("k1"), Qt::LeftButton);
        // Makes sure the run has begun; otherwise the checks at the end would compare against the
        // wrong starting state.
        QVERIFY(!form.k1.Enabled);
    }
    find(focus)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    // Start disables "Старт", Reset enables it again.
    QCOMPARE(form.k1.Enabled.get(), running == pressed);
    // `time2` runs exactly while Start is greyed. Pressing Start when idle gives false != true, so
    // it runs; pressing Reset during a run gives true != true, so it stops. A key that presses
    // nothing leaves `running` as it was.
    QCOMPARE(form.time2.Enabled.get(), running != pressed);
}

// The store gets exactly what was typed, and the window goes on showing it: nothing is
// converted, trimmed, completed or matched to a listed name.
void Form1WindowTest::shouldPassTypedTextToStore_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");

    QTest::newRow("r1 replaced") << "r1"
                                 << "0.005";
    QTest::newRow("r3 with a comma") << "r3"
                                     << "0,003";
    QTest::newRow("L with a unit") << "L"
                                   << "0.5 м";
    QTest::newRow("ro1 an unknown material") << "ro1"
                                             << "Медь";
    QTest::newRow("ro2 a listed liquid typed") << "ro2"
                                               << "Масло машинное";
    QTest::newRow("ro2 with a trailing blank") << "ro2"
                                               << "Глицерин ";
    // Another letter case is another name, also once the field is left.
    QTest::newRow("ro1 in lower case") << "ro1"
                                       << "свинец";
    QTest::newRow("ro2 in upper case") << "ro2"
                                       << "ГЛИЦЕРИН";
}

// Types as a user would, then leaves the field in two ways, by Return and by Tab, since an
// editable combo box may complete or match its text at either moment.
void Form1WindowTest::shouldPassTypedTextToStore() {
    QFETCH(QString, name);
    QFETCH(QString, typed);

    QWidget* widget = find(name);
    widget->setFocus(Qt::TabFocusReason);
    // Selects the start text so that typing replaces it; without this the new characters would be
    // mixed with the old value.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    typeText(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Confirms that the field was really left, so the comparisons below see the text after any
    // handling on loss of focus.
    QVERIFY(!widget->hasFocus());

    QCOMPARE(QString::fromStdString(inputText(*fixture_.form, name.toStdString())), typed);
    QCOMPARE(shownText(widget), typed);
}

void Form1WindowTest::shouldTakeChoiceFromListIntoStore_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("stored");

    // "Свинец" is the last of the sorted materials, "Глицерин" the first liquid.
    QTest::newRow("ro1 up to Олово") << "ro1" << int(Qt::Key_Up) << "Олово";
    QTest::newRow("ro2 down to Масло машинное") << "ro2" << int(Qt::Key_Down) << "Масло машинное";
}

void Form1WindowTest::shouldTakeChoiceFromListIntoStore() {
    QFETCH(QString, name);
    QFETCH(int, key);
    QFETCH(QString, stored);

    auto* combo = fixture_.find<QComboBox>(name);
    combo->setFocus(Qt::TabFocusReason);
    // An arrow key changes the choice without opening the list. From "Свинец", fourth of the four
    // materials, Up leads to the third, "Олово".
    QTest::keyClick(combo, Qt::Key(key));

    // Both branches are objects of the form and the result is bound by reference, so this reads
    // the store itself and not a copy.
    const experiment::ComboBox& box = name == "ro1" ? fixture_.form->ro1 : fixture_.form->ro2;
    QCOMPARE(QString::fromStdString(box.Text), stored);
    QCOMPARE(combo->currentText(), stored);
}

void Form1WindowTest::shouldKeepTypedNameOutOfList_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("list");

    // The lists are written in the order shown, because this test compares order as well as
    // content. shouldListExactlyTheNamesStartKnows sorts both sides and would not notice a change
    // of order.
    QTest::newRow("ro1 sorted") << "ro1" << QStringList{"Алюминий", "Железо", "Олово", "Свинец"};
    QTest::newRow("ro2 in its order") << "ro2" << QStringList{"Глицерин", "Масло машинное"};
}

// An editable QComboBox by default adds typed text to its list on Return and completes it from the
// listed names. Both would show here, as an extra item or as a longer text.
void Form1WindowTest::shouldKeepTypedNameOutOfList() {
    QFETCH(QString, name);
    QFETCH(QStringList, list);

    auto* combo = fixture_.find<QComboBox>(name);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_A, Qt::ControlModifier);
    // "Ал" and "Гл" begin listed names: nothing may complete them.
    typeText(combo, name == "ro1" ? QStringLiteral("Ал") : QStringLiteral("Гл"));
    QTest::keyClick(combo, Qt::Key_Return);
    // Typing goes on after Return to show that the text was neither replaced nor left selected:
    // "Ал" plus "ь" must give "Аль". Had "Ал" been completed to "Алюминий", or been selected and
    // typed over, the result would differ.
    typeText(combo, QStringLiteral("ь"));
    QTest::keyClick(combo, Qt::Key_Return);

    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) {
        shown.append(combo->itemText(i));
    }
    QCOMPARE(shown, list);
    QCOMPARE(combo->currentText(), name == "ro1" ? QStringLiteral("Аль") : QStringLiteral("Гль"));
}

namespace {

// Takes the table as an array reference, so its length comes from the type and no row can be left
// out. The explicit std::string also accepts a name held as a string view.
template <typename Row, std::size_t N>
QStringList namesOf(const Row (&rows)[N]) {
    QStringList names;
    for (const Row& row : rows) {
        names.append(QString::fromStdString(std::string(row.name)));
    }
    return names;
}

}  // namespace

// The expected names come from the tables themselves, so a row added there is required in the list
// without touching this test.
void Form1WindowTest::shouldListExactlyTheNamesStartKnows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("known");

    QTest::newRow("ro1, the materials") << "ro1" << namesOf(experiment::kMaterials);
    QTest::newRow("ro2, the liquids") << "ro2" << namesOf(experiment::kLiquids);
}

// Any choice from a list matches a row of the table Start looks names up in, and every row can
// be chosen: a name the list has and the table lacks fails, and so does the other way round.
void Form1WindowTest::shouldListExactlyTheNamesStartKnows() {
    QFETCH(QString, name);
    QFETCH(QStringList, known);

    auto* combo = fixture_.find<QComboBox>(name);
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i) {
        listed.append(combo->itemText(i));
    }
    // Sorting makes the comparison independent of order but still counts entries: a name listed
    // twice makes the lists differ in length and fails.
    listed.sort();
    known.sort();
    QCOMPARE(listed, known);
}

void Form1WindowTest::shouldShowStoreWritesWithoutWritingBack_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Longer than a field takes (10 000 characters): the field shows the beginning, and cutting
    // it must not write the shorter text back into the store.
    const QString longText(40000, QLatin1Char('7'));
    const QString longTextShown = longText.left(10'000);
    QTest::newRow("r2 short") << "r2"
                              << "0.002"
                              << "0.002";
    QTest::newRow("r2 long") << "r2" << longText << longTextShown;
    QTest::newRow("ro1 unknown") << "ro1"
                                 << "Медь"
                                 << "Медь";
    QTest::newRow("ro1 listed") << "ro1"
                                << "Железо"
                                << "Железо";
    QTest::newRow("ro2 long") << "ro2" << longText << longTextShown;
}

// Goes from the store to the window, the opposite direction to shouldPassTypedTextToStore.
void Form1WindowTest::shouldShowStoreWritesWithoutWritingBack() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    experiment::Form1& form = *fixture_.form;
    experiment::Property<std::string>& property = inputText(form, name.toStdString());
    {
        // Counts the reports of changes to this one property, and only within the block. The
        // assignment accounts for the single report; if the window wrote its shown text back as a
        // change, there would be a second.
        const support::ChangeCount reports(form, name.toStdString(),
                                           experiment::PropertyName::Text);
        property = text.toStdString();
        QCOMPARE(reports.count(), 1);
    }

    QCOMPARE(shownText(find(name)), shown);
    // For the long rows the widget shows 10 000 characters while the store must still hold all 40
    // 000.
    QCOMPARE(QString::fromStdString(property.get()), text);
}

void Form1WindowTest::shouldShowResultsWithStoreSeparator_data() {
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("viscosity");
    QTest::addColumn<QString>("fallTime");

    QTest::newRow("period") << "."
                            << "1.393"
                            << "15.8322801211118";
    QTest::newRow("comma") << ","
                           << "1,393"
                           << "15,8322801211118";
}

void Form1WindowTest::shouldShowResultsWithStoreSeparator() {
    QFETCH(QString, separator);
    QFETCH(QString, viscosity);
    QFETCH(QString, fallTime);

    // Comes before the click, because Start is what turns the results into text; the separator has
    // to be in place by then.
    fixture_.form->setDecimalSeparator(separator.toStdString());
    QTest::mouseClick(find("k1"), Qt::LeftButton);

    QCOMPARE(shownText(find("v")), viscosity);
    QCOMPARE(shownText(find("t")), fallTime);
    // Before Start this label shows the letter "L"; afterwards it shows the distance that was
    // entered.
    QCOMPARE(shownText(find("l1")), QStringLiteral("1"));
    // The inputs are shown as typed, with the period.
    QCOMPARE(shownText(find("r1")), QStringLiteral("0.004"));
}

// `t` and `v` show numbers in the store's separator, `l1` the distance as typed, with the period:
// each is shortened only as a number of its own separator.
void Form1WindowTest::shouldShortenNumbersInTheirOwnSeparator() {
    fixture_.form->setDecimalSeparator(",");
    fixture_.form->L.Text = "100000.5";
    QTest::mouseClick(find("k1"), Qt::LeftButton);

    for (const char* name : {"t", "l1"}) {
        const auto* label = dynamic_cast<const ui::DrawnLabel*>(find(QString::fromUtf8(name)));
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), name == std::string("t") ? QStringLiteral("1583235,92825124")
                                                         : QStringLiteral("100000.5"));
        QVERIFY2(label->showsPartOfNumber(), name);
        QVERIFY2(label->shownText() != label->text(), name);
    }
}

void Form1WindowTest::shouldNameControlsForScreenReaders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::addColumn<QString>("description");

    // Rows without a description expect an empty one, so a description that appears on an input or
    // button by accident fails the test.
    auto row = [](const char* name, const QString& accessibleName,
                  const QString& description = {}) {
        QTest::newRow(name) << QString::fromUtf8(name) << accessibleName << description;
    };
    row("r1", "Диаметр дробинки, измерение 1, м");
    row("r2", "Диаметр дробинки, измерение 2, м");
    row("r3", "Диаметр дробинки, измерение 3, м");
    row("L", "Расстояние между метками, м");
    row("k1", "Старт");
    row("k2", "Сброс");
    // Labels that show values keep their text as their name; the description tells what it is.
    row("t", "15.8322801211118", "Время падения, с");
    row("v", "1.393", "Вязкость, Па·с");
    row("l1", "1", "Расстояние между метками, м");
    row("desminut", "0", "Секундомер: десятки минут");
    row("minut", "0", "Секундомер: минуты");
    row("dessecund", "0", "Секундомер: десятки секунд");
    // Reads 1 and not 0 because the test lets the stopwatch tick once before it looks.
    row("secund", "1", "Секундомер: секунды");
}

void Form1WindowTest::shouldNameControlsForScreenReaders() {
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    QFETCH(QString, description);

    // Start fills the result labels, whose texts are their accessible names. The tick is then made
    // by calling the handler directly, so there is no waiting for the timer.
    QTest::mouseClick(find("k1"), Qt::LeftButton);
    fixture_.form->time2_Timer();

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(find(name));
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QVERIFY(!accessible->state().invisible);

    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(fixture_.window.get());
    QCOMPARE(window->text(QAccessible::Name), fixture_.window->windowTitle());
}

void Form1WindowTest::shouldLabelInputsForScreenReaders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    // Used only for combo boxes, as the name of the edit field inside. It is the label's text
    // without the closing colon and any blank before it: "Изучаемая жидкость :" becomes "Изучаемая
    // жидкость". For plain fields it stays empty and is not looked at.
    QTest::addColumn<QString>("fieldName");

    QTest::newRow("r1") << "r1"
                        << "Диаметр дробинки (м):"
                        << "";
    QTest::newRow("ro1") << "ro1"
                         << "Дробинка из:"
                         << "Дробинка из";
    QTest::newRow("ro2") << "ro2"
                         << "Изучаемая жидкость :"
                         << "Изучаемая жидкость";
    QTest::newRow("L") << "L"
                       << "Расстояние между метками (м):"
                       << "";
}

void Form1WindowTest::shouldLabelInputsForScreenReaders() {
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, fieldName);

    QWidget* input = find(name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(input);
    // Each relation is a pair whose first part is the related object, here the label. Exactly one
    // is wanted, so that a screen reader has no second label to announce.
    const auto labels = accessible->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->text(QAccessible::Name), label);
    // The cast gives null for the plain fields, for which the label relation is all there is to
    // check.
    if (auto* combo = qobject_cast<QComboBox*>(input)) {
        // On Linux the combo box itself is announced by its text (AT-SPI names it by its label
        // relation); on Windows Qt gives UI Automation the label's text as its name. Its edit
        // field is named on both.
#ifdef Q_OS_WIN
        QCOMPARE(accessible->text(QAccessible::Name), fieldName);
#else
        QCOMPARE(accessible->text(QAccessible::Name), combo->currentText());
#endif
        QCOMPARE(accessible->text(QAccessible::Value), combo->currentText());
        // The edit field inside a combo box is an accessible object of its own and can be the one
        // a screen reader lands on, so it needs a name as well.
        QCOMPARE(QAccessible::queryAccessibleInterface(combo->lineEdit())->text(QAccessible::Name),
                 fieldName);
    }
}

void Form1WindowTest::shouldReadTheStopwatchAsOneTimeInTheOrderShown_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("reading");
    QTest::newRow("at start-up") << 0 << "00:00";
    QTest::newRow("30 s") << 30 << "00:30";
    // Going from 00:59 to 01:00 changes three digits in one tick: the seconds from 9 to 0, their
    // tens from 5 to 0 and the minutes from 0 to 1.
    QTest::newRow("a minute, three digits carried") << 60 << "01:00";
    // 10 * 60 + 9 = 609 ticks, enough to carry into the tens of minutes.
    QTest::newRow("10 min 9 s") << 609 << "10:09";
}

// A screen reader reads the stopwatch as it is shown, minutes, colon, seconds, as one text; the
// digits and the colon are not offered on their own.
void Form1WindowTest::shouldReadTheStopwatchAsOneTimeInTheOrderShown() {
    QFETCH(int, seconds);
    QFETCH(QString, reading);
    // One call stands for one second. The handler counts without Start having been pressed, so 609
    // seconds pass at once.
    for (int second = 0; second < seconds; ++second) {
        fixture_.form->time2_Timer();
    }

    const QStringList shownApart{"desminut", "minut", "Метка15", "dessecund", "secund"};
    QRect digits;
    // Unites the five labels into one rectangle. Accessible objects give their place in screen
    // coordinates, so each label is mapped to the screen first. The empty rectangle at the
    // beginning adds nothing to the union.
    for (const QString& name : shownApart) {
        const QWidget* label = find(name);
        digits |= QRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    }
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(fixture_.canvas());
    QList<QAccessibleInterface*> stopwatches;
    for (int i = 0; i < canvas->childCount(); ++i) {
        QAccessibleInterface* child = canvas->child(i);
        QVERIFY(child->isValid());
        // A screen reader moves through the tree in both directions, so the index a child reports
        // must lead back to the same child.
        QCOMPARE(canvas->indexOfChild(child), i);
        QVERIFY2(!shownApart.contains(child->object()->objectName()),
                 qPrintable(child->object()->objectName()));
        // The stopwatch is recognised by its description, because its name is the reading and
        // changes with each row.
        if (child->text(QAccessible::Description) == QStringLiteral("Секундомер")) {
            stopwatches.append(child);
        }
    }
    QCOMPARE(stopwatches.size(), 1);
    QAccessibleInterface* stopwatch = stopwatches.front();
    QCOMPARE(stopwatch->text(QAccessible::Name), reading);
    QCOMPARE(stopwatch->role(), QAccessible::StaticText);
    QCOMPARE(stopwatch->parent(), canvas);
    // The area reported must cover the digits and the colon exactly, as that is what a screen
    // reader outlines or finds under the pointer.
    QCOMPARE(stopwatch->rect(), digits);
    QVERIFY(!stopwatch->state().invisible);
}

void Form1WindowTest::shouldDescribeTheHelpItemAndOpenAboutOnItsPress() {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(fixture_.window->menuBar());
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* help = bar->child(0);
    QCOMPARE(help->role(), QAccessible::MenuItem);
    QCOMPARE(help->text(QAccessible::Name), QStringLiteral("?"));
    QCOMPARE(help->text(QAccessible::Description), QStringLiteral("О программе"));
    QCOMPARE(help->parent(), bar);
    // Parent and index must agree with the way the item was reached, or moving from it to its
    // neighbours or back to the bar would go wrong.
    QCOMPARE(bar->indexOfChild(help), 0);
    QVERIFY(help->actionInterface());
    QCOMPARE(help->actionInterface()->actionNames(),
             QStringList{QAccessibleActionInterface::pressAction()});

    // Presses the item as a screen reader would, without mouse or keyboard. The call returns while
    // the About window is still open, so the checks below can run.
    help->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ui::AboutWindow* about = nullptr;
    // The press gives back no pointer, so the window is looked for among the top-level ones.
    // Hidden windows do not count as opened.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* open = qobject_cast<ui::AboutWindow*>(window); open && open->isVisible()) {
            about = open;
        }
    }
    QVERIFY(about != nullptr);
    // The About window blocks the main window while it is open, and the help item must report
    // itself as disabled, so that a screen reader does not offer a press that does nothing.
    QVERIFY(!fixture_.takesInput());
    QVERIFY(help->state().disabled);
    // Removing the About window must give input back to the main window at once; the next line
    // checks it.
    delete about;
    QVERIFY(fixture_.takesInput());
}

// Qt names a minimised window by its icon text.
void Form1WindowTest::shouldKeepItsNameWhenMinimised() {
    fixture_.window->showMinimized();
    // Without this check the test could pass on a window that never became minimised and so never
    // used the icon text.
    QVERIFY(fixture_.window->isMinimized());
    QCOMPARE(QAccessible::queryAccessibleInterface(fixture_.window.get())->text(QAccessible::Name),
             QStringLiteral("Демонстрация измерения вязкости жидкости методом Стокса"));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(Form1WindowTest)
#include "form1_window_test.moc"
