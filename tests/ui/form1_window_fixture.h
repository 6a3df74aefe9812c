// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "experiment/form1.h"
#include "ui/form1_canvas.h"
#include "ui/form1_window.h"
#include "ui/input_block.h"

// A fresh store and main window for each test, started up as the program starts them.
class Form1WindowFixture {
  public:
    bool open() {
        form = std::make_unique<experiment::Form1>();
        window = std::make_unique<ui::Form1Window>(*form);
        form->form1_Load();
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }

    void close() {
        window.reset();
        form.reset();
    }

    template <typename T = QWidget>
    T* find(const QString& name) const {
        return window->findChild<T*>(name);
    }

    QWidget* canvas() const { return window->centralWidget(); }

    // Whether the window takes clicks and keys; while About is open it does not, though it is
    // not disabled.
    bool takesInput() const { return !ui::InputBlock::blocks(*window); }

    // The ball `bal`. It has no meta-object of its own (Qt 6.8's findChild refuses such a
    // class), so it is found as an object by its name and then told apart by its C++ type.
    ui::DrawnBall* ball() const {
        return dynamic_cast<ui::DrawnBall*>(canvas()->findChild<QObject*>(QStringLiteral("bal")));
    }

    // The pixels of the disc the window draws for a ball whose top is at `top` pixels: the
    // ball's box is 255 twips wide from 1440 and 135 high, so the disc is 9 pixels across from 100.
    static QRect ballDiscAt(int top) { return {100, top, 9, 9}; }

    std::unique_ptr<experiment::Form1> form;
    std::unique_ptr<ui::Form1Window> window;
};

// What a control shows: the text of a box, a combo box's field, a button's caption or a label.
inline QString shownText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        return edit->text();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    return {};
}

// Types text as key presses, one character at a time (keyClicks cannot send Cyrillic).
inline void typeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}
