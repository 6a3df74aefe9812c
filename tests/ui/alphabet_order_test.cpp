// SPDX-License-Identifier: GPL-3.0-or-later
// The order of a sorted list: Russian alphabetical, with Ё in its place after Е.

#include <QtTest>
#include <algorithm>

#include "ui/alphabet_order.h"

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
        << QStringList{u"Свинец"_qs, u"Олово"_qs, u"Железо"_qs, u"Алюминий"_qs}
        << QStringList{u"Алюминий"_qs, u"Железо"_qs, u"Олово"_qs, u"Свинец"_qs};
    // Ё has the lowest code point of the capitals, ё the highest of the small letters.
    QTest::newRow("Ё after every Е and before Ж")
        << QStringList{u"Жёлудь"_qs, u"Ёж"_qs, u"Енот"_qs, u"Ель"_qs, u"Еж"_qs}
        << QStringList{u"Еж"_qs, u"Ель"_qs, u"Енот"_qs, u"Ёж"_qs, u"Жёлудь"_qs};
    QTest::newRow("ё inside a word")
        << QStringList{u"Берия"_qs, u"Берёза"_qs, u"Берет"_qs, u"Бережок"_qs, u"Берег"_qs}
        << QStringList{u"Берег"_qs, u"Бережок"_qs, u"Берет"_qs, u"Берёза"_qs, u"Берия"_qs};
    QTest::newRow("small ё between е and ж") << QStringList{u"жук"_qs, u"ёлка"_qs, u"ель"_qs}
                                             << QStringList{u"ель"_qs, u"ёлка"_qs, u"жук"_qs};
    QTest::newRow("small and capital letters alike")
        << QStringList{u"Свинец"_qs, u"олово"_qs, u"Железо"_qs, u"алюминий"_qs}
        << QStringList{u"алюминий"_qs, u"Железо"_qs, u"олово"_qs, u"Свинец"_qs};
    QTest::newRow("А and Я at both ends")
        << QStringList{u"Яшма"_qs, u"агат"_qs, u"ясень"_qs, u"Аргон"_qs}
        << QStringList{u"агат"_qs, u"Аргон"_qs, u"ясень"_qs, u"Яшма"_qs};
    QTest::newRow("differing in case alone, capitals first")
        << QStringList{u"ёж"_qs, u"железо"_qs, u"Ёж"_qs, u"Железо"_qs}
        << QStringList{u"Ёж"_qs, u"ёж"_qs, u"Железо"_qs, u"железо"_qs};
    QTest::newRow("a name before its longer forms")
        << QStringList{u"Масло машинное"_qs, u"Масло"_qs, u"Маслобойня"_qs}
        << QStringList{u"Масло"_qs, u"Масло машинное"_qs, u"Маслобойня"_qs};
}

void AlphabetOrderTest::shouldSortRussianNamesAlphabetically() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);

    std::sort(names.begin(), names.end(), ui::precedesAlphabetically);
    QCOMPARE(names, sorted);
    // A strict order: each name before the next one and not after it, none before itself.
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        QVERIFY(!ui::precedesAlphabetically(sorted[i], sorted[i]));
        if (i + 1 < sorted.size()) {
            QVERIFY2(ui::precedesAlphabetically(sorted[i], sorted[i + 1]), qPrintable(sorted[i]));
            QVERIFY2(!ui::precedesAlphabetically(sorted[i + 1], sorted[i]), qPrintable(sorted[i]));
        }
    }
}

QTEST_GUILESS_MAIN(AlphabetOrderTest)
#include "alphabet_order_test.moc"
