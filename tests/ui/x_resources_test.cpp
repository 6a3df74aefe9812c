// SPDX-License-Identifier: GPL-3.0-or-later
// The dpi that X resources give for fonts, read as the X platform reads it: a Qt 5 build takes 96
// where this finds none, so a wrong "none" shrinks a high-dpi window and a wrong value scales it.

#include <QtTest>
#include <string>

#include "ui/x_resources.h"

class XResourcesTest : public QObject {
    Q_OBJECT

  private slots:
    void shouldReadXftDpi_data();
    void shouldReadXftDpi();
};

void XResourcesTest::shouldReadXftDpi_data() {
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<int>("dpi");  // 0: none

    QTest::newRow("none at all") << QByteArray() << 0;
    QTest::newRow("as xrdb writes it") << QByteArray("Xft.dpi:\t96\n") << 96;
    QTest::newRow("among others, without a last line end")
        << QByteArray("Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144") << 144;
    QTest::newRow("blanks before the value") << QByteArray("Xft.dpi:   120\n") << 120;
    QTest::newRow("other entries only") << QByteArray("Xft.hinting:\t1\nXft.rgba:\trgb\n") << 0;
    QTest::newRow("another program's dpi") << QByteArray("Emacs.dpi:\t200\n") << 0;
    QTest::newRow("a longer name that starts alike") << QByteArray("Xft.dpis:\t200\n") << 0;
    QTest::newRow("zero") << QByteArray("Xft.dpi:\t0\n") << 0;
    QTest::newRow("negative") << QByteArray("Xft.dpi:\t-96\n") << 0;
    QTest::newRow("a fraction") << QByteArray("Xft.dpi:\t96.5\n") << 0;
    QTest::newRow("not a number") << QByteArray("Xft.dpi:\thigh\n") << 0;
    QTest::newRow("empty value") << QByteArray("Xft.dpi:\n") << 0;
    QTest::newRow("the last entry counts") << QByteArray("Xft.dpi:\t96\nXft.dpi:\t192\n") << 192;
}

void XResourcesTest::shouldReadXftDpi() {
    QFETCH(QByteArray, resources);
    QFETCH(int, dpi);

    const std::optional<int> read = ui::xftDpi(
        std::string_view(resources.constData(), static_cast<std::size_t>(resources.size())));

    QCOMPARE(read.value_or(0), dpi);
}

QTEST_APPLESS_MAIN(XResourcesTest)
#include "x_resources_test.moc"
