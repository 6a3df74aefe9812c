// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows the results take the decimal separator of the user's regional settings (Control
// Panel, HKCU\Control Panel\International\sDecimal), not of an environment variable. ctest runs
// this under Wine in a prefix whose settings give the separator STOKES_DECIMAL_SEPARATOR names.
#include <QTest>

#include "tests/ui/form1_window_fixture.h"
#include "ui/translation.h"

class RegionalFormatTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldShowResultsWithTheRegionalSeparator();
};

void RegionalFormatTest::shouldShowResultsWithTheRegionalSeparator() {
    const QString separator = qEnvironmentVariable("STOKES_DECIMAL_SEPARATOR");
    QVERIFY2(separator == QLatin1String(".") || separator == QLatin1String(","),
             "STOKES_DECIMAL_SEPARATOR is . or ,");
    QCOMPARE(QString::fromStdString(ui::userDecimalSeparator()), separator);

    Form1WindowFixture fixture;
    QVERIFY(fixture.open());
    fixture.form->setDecimalSeparator(ui::userDecimalSeparator());
    QTest::mouseClick(fixture.find("k1"), Qt::LeftButton);
    const bool comma = separator == ",";
    QCOMPARE(shownText(fixture.find("v")), QLatin1String(comma ? "1,393" : "1.393"));
    QCOMPARE(shownText(fixture.find("t")),
             QLatin1String(comma ? "15,8322801211118" : "15.8322801211118"));
    // Typed inputs keep the period whatever the settings.
    QCOMPARE(shownText(fixture.find("r1")), QLatin1String("0.004"));
}

QTEST_MAIN(RegionalFormatTest)
#include "regional_format_test.moc"
