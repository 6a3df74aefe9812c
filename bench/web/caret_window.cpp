// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's baseline for what an idle window costs while a caret blinks: the one-label
// window of bench/empty_window.cpp with a line edit on it that has the focus, as the program's
// main window has with a field clicked. bench/web/first_frame.mjs measures both pages' processor
// time in headless Chromium.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty static Qt window with a field"));
    auto* label = new QLabel(QStringLiteral("0"));
    label->setFixedSize(628, 488);
    auto* field = new QLineEdit(QStringLiteral("0.004"), label);
    field->setGeometry(10, 10, 73, 21);
    window.setCentralWidget(label);
    window.setVisible(true);
    field->setFocus();
    return QApplication::exec();
}
