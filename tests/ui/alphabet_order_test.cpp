// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a sorted list: Russian alphabetical, with Ё in its place after Е.

#include <QtTest>
#include <algorithm>

#include "ui/alphabet_order.h"

// Feeds shuffled Russian names to std::sort with ui::precedesAlphabetically as the comparison,
// then checks the result and the comparison itself. The _data slot supplies rows of two lists, the
// shuffled names and the order expected of them, and Qt Test runs the slot of the same name once
// for each row. The rows share no state, so a new case needs only a new row, whose expected list
// must hold the same names without duplicates.
class AlphabetOrderTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldSortRussianNamesAlphabetically_data();
    void shouldSortRussianNamesAlphabetically();
};

void AlphabetOrderTest::shouldSortRussianNamesAlphabetically_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("the materials")
        << QStringList{QStringLiteral("Свинец"), QStringLiteral("Олово"), QStringLiteral("Железо"),
                       QStringLiteral("Алюминий")}
        << QStringList{QStringLiteral("Алюминий"), QStringLiteral("Железо"),
                       QStringLiteral("Олово"), QStringLiteral("Свинец")};
    // Ё has the lowest code point of the capitals, ё the highest of the small letters.
    QTest::newRow("Ё after every Е and before Ж")
        << QStringList{QStringLiteral("Жёлудь"), QStringLiteral("Ёж"), QStringLiteral("Енот"),
                       QStringLiteral("Ель"), QStringLiteral("Еж")}
        << QStringList{QStringLiteral("Еж"), QStringLiteral("Ель"), QStringLiteral("Енот"),
                       QStringLiteral("Ёж"), QStringLiteral("Жёлудь")};
    // The fourth letter decides before any later one: "Берет" precedes "Берёза" although т follows
    // з, because е and ё already differ there. Treating ё as a mere variant of е would put
    // "Берёза" first.
    QTest::newRow("ё inside a word")
        << QStringList{QStringLiteral("Берия"), QStringLiteral("Берёза"), QStringLiteral("Берет"),
                       QStringLiteral("Бережок"), QStringLiteral("Берег")}
        << QStringList{QStringLiteral("Берег"), QStringLiteral("Бережок"), QStringLiteral("Берет"),
                       QStringLiteral("Берёза"), QStringLiteral("Берия")};
    QTest::newRow("small ё between е and ж")
        << QStringList{QStringLiteral("жук"), QStringLiteral("ёлка"), QStringLiteral("ель")}
        << QStringList{QStringLiteral("ель"), QStringLiteral("ёлка"), QStringLiteral("жук")};
    // Plain code point order would fail here, since it puts the capitals of "Железо" and "Свинец"
    // before the small letters of "алюминий" and "олово".
    QTest::newRow("small and capital letters alike")
        << QStringList{QStringLiteral("Свинец"), QStringLiteral("олово"), QStringLiteral("Железо"),
                       QStringLiteral("алюминий")}
        << QStringList{QStringLiteral("алюминий"), QStringLiteral("Железо"),
                       QStringLiteral("олово"), QStringLiteral("Свинец")};
    QTest::newRow("А and Я at both ends")
        << QStringList{QStringLiteral("Яшма"), QStringLiteral("агат"), QStringLiteral("ясень"),
                       QStringLiteral("Аргон")}
        << QStringList{QStringLiteral("агат"), QStringLiteral("Аргон"), QStringLiteral("ясень"),
                       QStringLiteral("Яшма")};
    // Case only breaks ties: the letters put both spellings of "ёж" before both of "железо", and
    // within each pair the capital leads. Were the spellings equal to the comparison, std::sort
    // could leave them in either order.
    QTest::newRow("differing in case alone, capitals first")
        << QStringList{QStringLiteral("ёж"), QStringLiteral("железо"), QStringLiteral("Ёж"),
                       QStringLiteral("Железо")}
        << QStringList{QStringLiteral("Ёж"), QStringLiteral("ёж"), QStringLiteral("Железо"),
                       QStringLiteral("железо")};
    // At the sixth character the blank of "Масло машинное" meets the б of "Маслобойня", and the
    // blank must come first.
    QTest::newRow("a name before its longer forms")
        << QStringList{QStringLiteral("Масло машинное"), QStringLiteral("Масло"),
                       QStringLiteral("Маслобойня")}
        << QStringList{QStringLiteral("Масло"), QStringLiteral("Масло машинное"),
                       QStringLiteral("Маслобойня")};
}

void AlphabetOrderTest::shouldSortRussianNamesAlphabetically() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);

    // QFETCH made names a local copy, so sorting in place leaves the row's data alone.
    std::sort(names.begin(), names.end(), ui::precedesAlphabetically);
    QCOMPARE(names, sorted);
    // A strict order: each name before the next one and not after it, none before itself.
    for (QStringList::size_type i = 0; i < sorted.size(); ++i) {
        QVERIFY(!ui::precedesAlphabetically(sorted[i], sorted[i]));
        // The last name has no successor: four names give four checks against themselves but three
        // neighbouring pairs.
        if (i + 1 < sorted.size()) {
            QVERIFY2(ui::precedesAlphabetically(sorted[i], sorted[i + 1]), qPrintable(sorted[i]));
            QVERIFY2(!ui::precedesAlphabetically(sorted[i + 1], sorted[i]), qPrintable(sorted[i]));
        }
    }
}

QTEST_GUILESS_MAIN(AlphabetOrderTest)
#include "alphabet_order_test.moc"
