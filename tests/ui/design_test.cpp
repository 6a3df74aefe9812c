// SPDX-License-Identifier: GPL-3.0-or-later
// The check the main window's table passes when it compiles: rows that would bind a control to
// the wrong part of the store, or break the focus order, are caught before the window is built.

#include <QtTest>

#include "ui/form1_design.h"

using experiment::Form1;
using ui::form1_design::Control;
using ui::form1_design::isWellFormed;
using ui::form1_design::Kind;

namespace {

// Runs isWellFormed over small tables of three controls and compares its verdict with the one
// stored beside each table. This label, the button and the text box below form the accepted table,
// and every rejected case replaces one of the three, so a wrong verdict points at that row. The
// cases sit in a constant array, and the test rows carry only indexes into it.
constexpr Control kLabel{.kind = Kind::Label, .name = "Метка2", .text = "Параметры:"};
// Focus places count from 1 and must run without gaps or repeats: the button has 1 and the text
// box 2, so a text box at 1 or 3 is rejected. The label sets none.
constexpr Control kStart{.kind = Kind::Button, .focusPlace = 1, .shows = &Form1::k1};
constexpr Control kFirstDiameter{.kind = Kind::TextBox, .focusPlace = 2, .shows = &Form1::r1};

struct Case {
    const char* name;
    bool wellFormed;
    // The length is fixed, so a case listing fewer controls would be filled up with default ones,
    // which isWellFormed would then see too.
    Control rows[3];
};

constexpr Case kCases[] = {
    {"a label, a button and a text box", true, {kLabel, kStart, kFirstDiameter}},
    {"a text box that shows a label",
     false,
     {kLabel, kStart, {.kind = Kind::TextBox, .focusPlace = 2, .shows = &Form1::t}}},
    {"a combo box that shows a text box",
     false,
     {kLabel, kStart, {.kind = Kind::ComboBox, .focusPlace = 2, .shows = &Form1::r1}}},
    {"a text box that shows nothing",
     false,
     {kLabel, kStart, {.kind = Kind::TextBox, .name = "r1", .focusPlace = 2}}},
    {"a label of the store with a second name",
     false,
     {{.kind = Kind::Label, .name = "t", .shows = &Form1::t}, kStart, kFirstDiameter}},
    {"a fixed label without a name",
     false,
     {{.kind = Kind::Label, .text = "Параметры:"}, kStart, kFirstDiameter}},
    {"a stopwatch digit that shows a text box",
     false,
     {kLabel, kStart, {.kind = Kind::StopwatchLabel, .shows = &Form1::r1}}},
    {"a line that shows the store's label",
     false,
     {{.kind = Kind::Line, .shows = &Form1::l1}, kStart, kFirstDiameter}},
    {"two controls at one focus place",
     false,
     {kLabel, kStart, {.kind = Kind::TextBox, .focusPlace = 1, .shows = &Form1::r1}}},
    {"a gap in the focus order",
     false,
     {kLabel, kStart, {.kind = Kind::TextBox, .focusPlace = 3, .shows = &Form1::r1}}},
};

}  // namespace

class DesignTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldTakeOnlyTablesThatFitTheStore_data();
    void shouldTakeOnlyTablesThatFitTheStore();
};

void DesignTest::shouldTakeOnlyTablesThatFitTheStore_data() {
    QTest::addColumn<int>("index");
    // The index stays an int because the value streamed into a row must have exactly the type its
    // column was declared with.
    for (int index = 0; index < static_cast<int>(std::size(kCases)); ++index) {
        QTest::newRow(kCases[index].name) << index;
    }
}

void DesignTest::shouldTakeOnlyTablesThatFitTheStore() {
    QFETCH(int, index);
    const Case& tested = kCases[index];
    // Comparing with the expected verdict catches both errors, a bad table accepted and the good
    // one refused.
    QCOMPARE(isWellFormed(tested.rows), tested.wellFormed);
}

// No GUI application is needed: the rows hold pointers to members of Form1, and neither a store
// nor a widget is created.
QTEST_GUILESS_MAIN(DesignTest)
#include "design_test.moc"
