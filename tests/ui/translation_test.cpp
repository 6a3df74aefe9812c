// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts in the program's windows: Russian with Qt's translation, Qt's English without.

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include "form1_window_fixture.h"
#include "ui/qt_compat.h"
#include "ui/translation.h"

namespace {

// The entries of the context menu that Qt gives a text field, without their shortcut keys.
QStringList contextMenuEntries(QLineEdit* edit) {
    // The caller owns the menu Qt builds here, and its actions go with it, so the texts are copied
    // out before it is freed.
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Qt appends the shortcut after a tab: "&Copy\tCtrl+C" gives "&Copy". The ampersand
            // stays, so expected texts must include it.
            entries.append(action->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    return entries;
}

}  // namespace

class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before each data row too, so every field is looked up in a freshly opened window.
    void init() { QVERIFY(fixture_.open()); }
    void cleanup() { fixture_.close(); }

    // Runs first: once installed, the translation stays for the rest of the program.
    void shouldKeepQtTextsWhereNoTranslationIsInstalled();
    void shouldShowRussianContextMenusInTextAndComboBoxes_data();
    void shouldShowRussianContextMenusInTextAndComboBoxes();

  private:
    // A combo box yields its inner line edit, which exists only if the box is editable. Any other
    // kind of widget gives null, which contextMenuEntries can't take.
    QLineEdit* edit(const QString& name) const {
        QWidget* widget = fixture_.find(name);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            return combo->lineEdit();
        }
        return qobject_cast<QLineEdit*>(widget);
    }

    Form1WindowFixture fixture_;
};

void TranslationTest::shouldKeepQtTextsWhereNoTranslationIsInstalled() {
    // An existing directory without translations and a missing one must both be refused, leaving
    // the English texts.
    const QTemporaryDir empty;
    QVERIFY(!ui::installQtRussian(empty.path()));
    QVERIFY(!ui::installQtRussian(empty.path() + QStringLiteral("/missing")));
    QVERIFY(contextMenuEntries(edit("r1")).contains(QStringLiteral("&Copy")));
}

void TranslationTest::shouldShowRussianContextMenusInTextAndComboBoxes_data() {
    QTest::addColumn<QString>("field");
    for (const char* field : {"r1", "r2", "r3", "L", "ro1", "ro2"}) {
        QTest::newRow(field) << field;
    }
}

void TranslationTest::shouldShowRussianContextMenusInTextAndComboBoxes() {
    QFETCH(QString, field);
    // Checked before installing, so a machine without the file skips the row instead of failing
    // it.
    if (!QDir(ui::compat::qtTranslationsPath()).exists(QStringLiteral("qtbase_ru.qm"))) {
        QSKIP(
            "Qt's Russian translation is not installed (Debian: qt6-translations-l10n or "
            "qttranslations5-l10n)");
    }
    // Static, so the first row to get here installs the translation and later rows reuse its
    // result.
    static const bool installed = ui::installQtRussian();
    QVERIFY(installed);
    const QStringList entries = contextMenuEntries(edit(field));
    QVERIFY2(entries.contains(QStringLiteral("&Копировать")), qPrintable(entries.join(", ")));
    QVERIFY2(entries.contains(QStringLiteral("&Отменить действие")),
             qPrintable(entries.join(", ")));
    QVERIFY2(entries.contains(QStringLiteral("Выделить всё")), qPrintable(entries.join(", ")));
}

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
