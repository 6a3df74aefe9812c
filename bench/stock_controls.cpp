// SPDX-License-Identifier: GPL-3.0-or-later
#include "stock_controls.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTextStream>

namespace bench {
namespace {

// One line a widget, its fields separated by tabs; a list's items by a unit separator.
constexpr QChar kField = u'\t';
// Differs from the field separator so that a whole list fits into one field of its line.
constexpr QChar kItem = u'\x1f';

// A box at (10, 20) of 60 by 21 becomes "10 20 60 21", which boxOf splits at the spaces again.
QString boxText(const QRect& box) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height());
}

QRect boxOf(const QString& text) {
    // value() returns an empty string past the end and toInt() turns that into 0, so a short text
    // gives zeros instead of an out-of-range access.
    const QStringList numbers = text.split(u' ');
    return {numbers.value(0).toInt(), numbers.value(1).toInt(), numbers.value(2).toInt(),
            numbers.value(3).toInt()};
}

// Tabs and newlines delimit the file, so one inside a text would shift the fields or split the
// line. The change is one-way: the rebuilt widget shows spaces.
QString flat(QString text) {
    return text.replace(kField, u' ').replace(u'\n', u' ');
}

}  // namespace

bool writeStockControls(const QMainWindow& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream out(&file);
    const QWidget* client = window.centralWidget();
    // Written first because buildStockControls compares each widget's font with the client's,
    // which must be set by then.
    out << "client" << kField << boxText(client->geometry()) << kField << client->font().toString()
        << '\n';
    for (const QAction* action : window.menuBar()->actions()) {
        out << "menu" << kField << flat(action->text()) << '\n';
    }
    // Writes fields 0 to 3 and a closing tab, so what each kind adds starts at field 4: the text
    // of a label or button, the limit and text of an edit, the items and current text of a combo.
    // The indices in buildStockControls depend on this.
    const auto common = [&out](const char* kind, const QWidget* widget) {
        out << kind << kField << boxText(widget->geometry()) << kField << widget->font().toString()
            << kField << (widget->isEnabled() ? 1 : 0) << kField;
    };
    // Only direct children are visited, so the line edit inside an editable combo box does not get
    // a line of its own.
    for (const QObject* child : client->children()) {
        if (const auto* label = qobject_cast<const QLabel*>(child)) {
            common("label", label);
            out << flat(label->text());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(child)) {
            common("edit", edit);
            out << edit->maxLength() << kField << flat(edit->text());
        } else if (const auto* combo = qobject_cast<const QComboBox*>(child)) {
            common("combo", combo);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items.append(flat(combo->itemText(i)));
            }
            out << items.join(kItem) << kField << flat(combo->currentText());
        } else if (const auto* button = qobject_cast<const QPushButton*>(child)) {
            common("button", button);
            out << flat(button->text());
        } else {
            // Nothing has been written for this child yet, so the newline is skipped as well.
            continue;
        }
        out << '\n';
    }
    return out.status() == QTextStream::Ok;
}

// Returns false when the file cannot be opened or a line has an unknown kind; in the second case
// the window keeps what was built from the lines before it.
bool buildStockControls(QMainWindow& window, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    auto* client = new QWidget;
    window.setCentralWidget(client);
    // Keeps the menu bar inside the window on platforms that would otherwise move it to a shared
    // one.
    window.menuBar()->setNativeMenuBar(false);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(kField);
        const QString& kind = fields.front();
        if (kind == QLatin1String("client")) {
            // Only the size is used; the main window's layout decides the position.
            client->setFixedSize(boxOf(fields.value(1)).size());
            QFont font;
            font.fromString(fields.value(2));
            client->setFont(font);
            continue;
        }
        if (kind == QLatin1String("menu")) {
            window.menuBar()->addAction(fields.value(1));
            continue;
        }
        QWidget* widget = nullptr;
        if (kind == QLatin1String("label")) {
            widget = new QLabel(fields.value(4), client);
        } else if (kind == QLatin1String("edit")) {
            auto* edit = new QLineEdit(fields.value(5), client);
            edit->setMaxLength(fields.value(4).toInt());
            widget = edit;
        } else if (kind == QLatin1String("combo")) {
            auto* combo = new QComboBox(client);
            // Must precede setEditText, which has no effect on a combo box that is not editable.
            combo->setEditable(true);
            combo->addItems(fields.value(4).split(kItem));
            combo->setEditText(fields.value(5));
            widget = combo;
        } else if (kind == QLatin1String("button")) {
            widget = new QPushButton(fields.value(4), client);
        } else {
            return false;
        }
        widget->setGeometry(boxOf(fields.value(1)));
        // As in the main window, a widget in the client's font takes it from the client.
        QFont font;
        font.fromString(fields.value(2));
        if (font != client->font()) {
            widget->setFont(font);
        }
        widget->setEnabled(fields.value(3) == QLatin1String("1"));
    }
    return true;
}

}  // namespace bench
