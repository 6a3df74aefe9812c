// SPDX-License-Identifier: GPL-3.0-or-later
// A number too long for its box is shown as the same value with fewer digits, never as the
// beginning of its text when that beginning reads as another number.

#include <QtTest>
#include <string>

#include "ui/number_shortening.h"

class NumberShorteningTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldShowTheSameValueInTheRoomThereIs_data();
    void shouldShowTheSameValueInTheRoomThereIs();
};

void NumberShorteningTest::shouldShowTheSameValueInTheRoomThereIs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    // The room in characters: a text fits when it has at most that many.
    QTest::addColumn<int>("room");
    // What is shown; "none" for a text that is no number, which is cut as any text is.
    QTest::addColumn<QString>("shown");

    const struct {
        const char* name;
        const char* text;
        const char* separator;
        int room;
        const char* shown;
    } rows[] = {
        {"a number that fits", "15.8322801211118", ".", 16, "15.8322801211118"},
        {"a short exponent that fits", "1.5E-06", ".", 7, "1.5E-06"},
        {"cut by the box after the point", "15.8322801211118", ".", 6, "15.8322801211118"},
        {"cut by the box after a comma", "1,54551468251258", ",", 2, "1,54551468251258"},
        {"cut by the box after the first digit", "0.00233333333333333", ".", 5,
         "0.00233333333333333"},
        {"cut by the box after a negative point", "-608562.691234567", ".", 8, "-608562.691234567"},
        {"cut by the box after a zero", "0.000000", ".", 2, "0.000000"},
        {"cut before the first digit", "0.00233333333333333", ".", 4, "####"},
        {"cut before the point", "123449.987725153", ".", 6, "123450"},
        {"whole digits too many", "123449.987725153", ".", 5, "1E+05"},
        {"a large value", "1234499877.25153", ".", 7, "1.2E+09"},
        {"a large value, one digit", "1234499877.25153", ".", 6, "1E+09"},
        {"a large value with a comma", "1234499877,25153", ",", 8, "1,23E+09"},
        {"negative, cut before the point", "-608562.691234567", ".", 6, "-6E+05"},
        {"negative, whole digits fit", "-608562.691234567", ".", 7, "-608563"},
        {"negative, with a comma", "-608562,691234567", ",", 7, "-608563"},
        {"an exponent", "1.23449987725153E-06", ".", 7, "1.2E-06"},
        {"an exponent, one digit", "1.23449987725153E-06", ".", 6, "1E-06"},
        {"an exponent, rounded up", "1.23449987725153E-06", ".", 10, "1.2345E-06"},
        {"an exponent with a comma", "1,5E-06", ",", 6, "2E-06"},
        {"an exponent with a comma, two digits", "1,23449987725153E-06", ",", 7, "1,2E-06"},
        {"a negative exponent", "-9.18367346938776E+05", ".", 8, "-9.2E+05"},
        {"a carry into the exponent", "9.99999999999999E-05", ".", 7, "1.0E-04"},
        {"a carry past the room", "99999.9999999999", ".", 5, "1E+05"},
        {"a fraction in an exponent", "0.0000123456789", ".", 6, "1E-05"},
        {"no room for a digit", "0.00233333333333333", ".", 4, "####"},
        {"no room for a negative digit", "-0.000123", ".", 5, "#####"},
        {"no room at all", "-0.000123", ".", 0, "#"},
        {"typed with a small e", "7.79736e-08", ".", 7, "7.8e-08"},
        {"typed with a small e, one digit", "7.79736e-08", ".", 6, "8e-08"},
        {"typed exponent without a sign", "12345e5", ".", 4, "1e9"},
        {"typed exponent carried past the room", "9.5e9", ".", 3, "###"},
        {"typed plus sign", "+123456789", ".", 6, "+1E+08"},
        {"typed plus sign giving way to a digit", "+123456789", ".", 7, "1.2E+08"},
        {"typed plus sign giving way to the only digit", "+77973600000", ".", 5, "8E+10"},
        {"typed plus sign with no room for a digit", "+77973600000", ".", 4, "####"},
        {"typed whole number", "123456789", ".", 7, "1.2E+08"},
        {"typed point without a fraction, dropped", "12345.", ".", 5, "12345"},
        {"no number: an infinity", "-INF", ".", 2, "none"},
        {"no number: a comma with a period", "1,5", ".", 2, "none"},
        {"no number: a word after it", "1.5 м", ".", 2, "none"},
        {"no number: a blank before it", " 1.5", ".", 2, "none"},
        {"no number: an exponent without digits", "1e", ".", 1, "none"},
        {"no number: a sign alone", "-", ".", 0, "none"},
        {"no number: nothing", "", ".", 0, "none"},
    };
    for (const auto& row : rows) {
        QTest::newRow(row.name) << QString::fromUtf8(row.text) << QString::fromUtf8(row.separator)
                                << row.room << QString::fromUtf8(row.shown);
    }
}

void NumberShorteningTest::shouldShowTheSameValueInTheRoomThereIs() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, room);
    QFETCH(QString, shown);

    const auto fits = [room](std::string_view candidate) {
        return QString::fromStdString(std::string(candidate)).size() <= room;
    };
    const std::optional<std::string> result =
        ui::shortenedNumber(text.toStdString(), separator.toStdString(), fits);
    QCOMPARE(result ? QString::fromStdString(*result) : QStringLiteral("none"), shown);
}

QTEST_APPLESS_MAIN(NumberShorteningTest)
#include "number_shortening_test.moc"
