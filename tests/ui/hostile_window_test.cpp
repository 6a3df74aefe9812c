// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under bad and huge input, and the About window opened and closed over and over.

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QtMath>

#include "experiment/form1.h"
#include "form1_window_fixture.h"
#include "tests/support/form1_texts.h"
#include "tests/support/qt/deferred_delete.h"
#include "tests/support/tick_driver.h"
#include "ui/about_window.h"
#include "ui/form1_canvas.h"
#include "ui/twips.h"

namespace {

using support::inputText;
using support::runDeferredDeletes;

// The most characters a text box or combo box field takes: enough for any number or name, and
// short enough for the window to stay quick with a full field.
constexpr qsizetype kLongestFieldText = 10'000;

// The line edit the user types into: the box itself, or the edit field of a combo box.
QLineEdit* editOf(QWidget* input) {
    if (auto* combo = qobject_cast<QComboBox*>(input)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit*>(input);
}

// Replaces what the input holds with `text` as a user would: selects all and deletes it, then
// types the text key by key, or pastes it when it is too long to type.
void enter(QWidget* input, const QString& text) {
    QLineEdit* edit = editOf(input);
    QVERIFY(edit != nullptr);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    constexpr qsizetype kLongestTyped = 256;
    if (text.size() <= kLongestTyped) {
        typeText(edit, text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
}

QList<ui::AboutWindow*> aboutWindows() {
    QList<ui::AboutWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<ui::AboutWindow*>(widget)) {
            windows.append(about);
        }
    }
    return windows;
}

}  // namespace

class HostileWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QVERIFY(fixture_.open()); }
    void cleanup() {
        fixture_.close();
        runDeferredDeletes();
    }

    void shouldShowWhatTheConversionsMakeOfBadInput_data();
    void shouldShowWhatTheConversionsMakeOfBadInput();
    void shouldTakeTheBeginningOfALongPaste_data();
    void shouldTakeTheBeginningOfALongPaste();
    void shouldStayResponsiveWithAMegabyteDistance_data();
    void shouldStayResponsiveWithAMegabyteDistance();
    void shouldEnableWindowAfterEachOfAThousandAboutWindows();
    void shouldPlayAWholeRunBehindTheAboutWindow();

  private:
    QWidget* find(const QString& name) const { return fixture_.find(name); }
    void pressStart() const { QTest::mouseClick(find("k1"), Qt::LeftButton); }
    QMessageBox* noResultBox() const {
        return fixture_.window->findChild<QMessageBox*>("noResult");
    }

    Form1WindowFixture fixture_;
};

void HostileWindowTest::shouldShowWhatTheConversionsMakeOfBadInput_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // A mantissa of 99 992 zeros brought back by its exponent: 0.004 only when read whole, which
    // the field no longer allows; its first 10 000 characters are far beyond the double range.
    const QString longNumber =
        QStringLiteral("4") + QString(99'992, QLatin1Char('0')) + QStringLiteral("e-99995");
    // 0.004 and zeros up to 100 000 characters: the beginning taken still reads 0.004.
    const QString zerosAfterNumber =
        QStringLiteral("0.004").leftJustified(100'000, QLatin1Char('0'));
    const std::pair<const char*, QString> numbers[] = {
        {"empty", QString()},
        {"blanks only", QStringLiteral("   ")},
        {"letters", QStringLiteral("abc")},
        {"decimal comma", QStringLiteral("0,004")},
        {"overflow", QStringLiteral("1e999")},
        {"negative overflow", QStringLiteral("-1e999")},
        {"underflow", QStringLiteral("1e-999")},
        {"nan", QStringLiteral("nan")},
        {"inf", QStringLiteral("inf")},
        {"hexadecimal", QStringLiteral("0x10")},
        {"signed fraction without integer", QStringLiteral("+.5")},
        {"trailing point", QStringLiteral("5.")},
        {"lone point", QStringLiteral(".")},
        {"lone minus", QStringLiteral("-")},
        {"bare exponent mark", QStringLiteral("1e")},
        {"exponent mark and sign", QStringLiteral("1e+")},
        {"100 000 characters of a number and its exponent", longNumber},
        {"100 000 characters of a number and zeros", zerosAfterNumber},
        // Cyrillic О and З, which look like 0 and 3.
        {"Cyrillic digit look-alikes", QStringLiteral("О.ООЗ")},
    };
    for (const auto& [name, text] : numbers) {
        for (const char* field : {"r1", "L"}) {
            QTest::addRow("%s: %s", field, name) << field << text;
        }
    }
    QTest::newRow("ro1: unknown material") << "ro1" << QStringLiteral("Медь");
    QTest::newRow("ro2: unknown liquid") << "ro2" << QStringLiteral("Вода");
    QTest::newRow("ro1: trailing blank") << "ro1" << QStringLiteral("Свинец ");
    QTest::newRow("ro2: trailing blank") << "ro2" << QStringLiteral("Глицерин ");
    QTest::newRow("ro1: another letter case") << "ro1" << QStringLiteral("свинец");
}

// The window hands the store the text exactly as typed, or the beginning of a paste that is too
// long, and shows what the store made of it: the same results as a store given that text
// directly, or the no-result message.
void HostileWindowTest::shouldShowWhatTheConversionsMakeOfBadInput() {
    QFETCH(QString, field);
    QFETCH(QString, text);

    enter(find(field), text);
    pressStart();

    experiment::Form1& form = *fixture_.form;
    const std::string taken = text.left(kLongestFieldText).toStdString();
    QVERIFY(inputText(form, field.toStdString()).get() == taken);
    experiment::Form1 reference;
    reference.form1_Load();
    inputText(reference, field.toStdString()) = taken;
    const experiment::StartOutcome outcome = reference.k1_Click();

    for (const experiment::Label* label : {&reference.v, &reference.t, &reference.l1}) {
        const QString name = QString::fromStdString(label->name());
        QVERIFY2(shownText(find(name)) == QString::fromStdString(label->Caption), qPrintable(name));
    }
    QCOMPARE(find("k1")->isEnabled(), false);
    QCOMPARE(find("k2")->isEnabled(), true);
    QMessageBox* box = noResultBox();
    QCOMPARE(box != nullptr, outcome != experiment::StartOutcome::FallTime);
    if (box != nullptr) {
        box->accept();
    }
    QTest::mouseClick(find("k2"), Qt::LeftButton);
    QVERIFY(find("k1")->isEnabled());
}

void HostileWindowTest::shouldTakeTheBeginningOfALongPaste_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("replacing");

    // Digits and Cyrillic letters, so that any cut shows in what is taken.
    QString megabyte;
    for (int block = 0; megabyte.size() < (1 << 20); ++block) {
        megabyte += QString::number(block) + QStringLiteral("жидкость");
    }
    const std::pair<const char*, QString::size_type> lengths[] = {
        {"exactly the limit", kLongestFieldText},
        {"one past the limit", kLongestFieldText + 1},
        {"a megabyte", megabyte.size()},
    };
    for (const char* field : {"r1", "r2", "r3", "L", "ro1", "ro2"}) {
        for (const auto& [name, length] : lengths) {
            QTest::addRow("%s: %s over all", field, name) << field << megabyte.left(length) << true;
            QTest::addRow("%s: %s after the text", field, name)
                << field << megabyte.left(length) << false;
        }
    }
}

// A paste takes as much of its beginning as the field has room for, over the selection or after
// what the field holds, and the store gets what the field shows.
void HostileWindowTest::shouldTakeTheBeginningOfALongPaste() {
    QFETCH(QString, field);
    QFETCH(QString, pasted);
    QFETCH(bool, replacing);

    QLineEdit* edit = editOf(find(field));
    const QString before = edit->text();
    if (replacing) {
        edit->selectAll();
    } else {
        edit->end(false);
    }
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);

    const QString expected = replacing ? pasted.left(kLongestFieldText)
                                       : before + pasted.left(kLongestFieldText - before.size());
    QCOMPARE(edit->text().size(), expected.size());
    QVERIFY(edit->text() == expected);
    QVERIFY(inputText(*fixture_.form, field.toStdString()).get() == expected.toStdString());
}

void HostileWindowTest::shouldStayResponsiveWithAMegabyteDistance_data() {
    QTest::addColumn<QString>("distance");
    QTest::addColumn<bool>("result");

    constexpr qsizetype kMegabyte = 1 << 20;
    // "м" takes two bytes in the store.
    QTest::newRow("a distance and then letters")
        << QStringLiteral("0.1") + QString(kMegabyte / 2, QChar(0x043C)) << true;
    QTest::newRow("digits beyond the double range")
        << QString(kMegabyte, QLatin1Char('7')) << false;
}

// Of a megabyte pasted into `L` the field takes its beginning, which is shown beside the tube;
// the window still draws, ticks, takes clicks and typing.
void HostileWindowTest::shouldStayResponsiveWithAMegabyteDistance() {
    QFETCH(QString, distance);
    QFETCH(bool, result);

    experiment::Form1& form = *fixture_.form;
    enter(find("L"), distance);
    const QString taken = distance.left(kLongestFieldText);
    QVERIFY(form.L.Text.get() == taken.toStdString());
    pressStart();
    QVERIFY(form.l1.Caption.get() == form.L.Text.get());
    QVERIFY(shownText(find("l1")) == taken);
    QCOMPARE(noResultBox() != nullptr, !result);
    if (noResultBox() != nullptr) {
        noResultBox()->accept();
    }

    for (int tick = 0; tick < 5 && form.time.Enabled; ++tick) {
        form.time_Timer();
    }
    QCOMPARE(fixture_.ball()->bounds(), fixture_.ballDiscAt(ui::roundedPixels(form.bal.Top)));
    // Drawn, the window shows the ball where the store has it, and the beginning of the
    // megabyte in blue inside the box of `l1` (x 176 to 208, y 256 to 280).
    const QImage shown = fixture_.canvas()->grab().toImage();
    const int ballMiddle = qFloor((form.bal.Top.get() + 67.5) / 15);
    QCOMPARE(shown.pixelColor(104, ballMiddle), QColor(64, 64, 64));
    bool blue = false;
    for (int y = 256; y < 281; ++y) {
        for (int x = 176; x < 209; ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            blue = blue || (pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 80);
        }
    }
    QVERIFY(blue);

    QTest::mouseClick(find("k2"), Qt::LeftButton);
    QVERIFY(find("k1")->isEnabled());
    enter(find("r1"), QStringLiteral("0.005"));
    QCOMPARE(form.r1.Text.get(), std::string("0.005"));
}

// Each opening makes a window and each closing destroys it; none is left behind and the main
// window takes input again every time. The sanitized build checks that nothing leaks.
void HostileWindowTest::shouldEnableWindowAfterEachOfAThousandAboutWindows() {
    experiment::Form1& form = *fixture_.form;
    auto* help = fixture_.window->findChild<QAction*>("help");
    QVERIFY(help != nullptr);
    for (int opening = 0; opening < 1000; ++opening) {
        help->trigger();
        const QList<ui::AboutWindow*> open = aboutWindows();
        QCOMPARE(open.size(), 1);
        QVERIFY(!form.form1.Enabled);
        QVERIFY(!fixture_.takesInput());
        open.front()->close();
        runDeferredDeletes();
        if (!form.form1.Enabled || !fixture_.takesInput() || !aboutWindows().isEmpty()) {
            QFAIL(qPrintable(
                QStringLiteral("after closing the About window %1 times").arg(opening + 1)));
        }
    }
}

// The About window makes the main window refuse input but stops nothing: a run started before
// it opened lands behind it, and closing it gives back a window in the landed state.
void HostileWindowTest::shouldPlayAWholeRunBehindTheAboutWindow() {
    experiment::Form1& form = *fixture_.form;
    pressStart();
    fixture_.window->findChild<QAction*>("help")->trigger();
    QCOMPARE(aboutWindows().size(), 1);
    QTest::mouseClick(find("k2"), Qt::LeftButton);
    QVERIFY(form.time.Enabled);

    // Both timers, in the order they fall due, until the landing switches them off.
    support::TickDriver driver(form);
    while (driver.deliverNext()) {
    }
    QCOMPARE(driver.ballTicks(), 146);
    QCOMPARE(form.bal.Top.get(), 6720.0F);
    QCOMPARE(fixture_.ball()->bounds(), fixture_.ballDiscAt(448));
    QCOMPARE(shownText(find("secund")), QStringLiteral("9"));

    aboutWindows().front()->close();
    runDeferredDeletes();
    QVERIFY(aboutWindows().isEmpty());
    QVERIFY(form.form1.Enabled);
    QVERIFY(fixture_.takesInput());
    QVERIFY(!find("k1")->isEnabled());
    QVERIFY(find("k2")->isEnabled());
    QTest::mouseClick(find("k2"), Qt::LeftButton);
    QVERIFY(find("k1")->isEnabled());
}

QTEST_MAIN(HostileWindowTest)
#include "hostile_window_test.moc"
