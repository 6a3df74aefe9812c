// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's and the web page's baseline for start-up: the least a statically linked Qt
// Widgets program shows, a main window with one label as large as the main window's client area,
// built with the same Qt and flags as stokes-demo.exe or the page. bench/windows_startup.sh times
// both under Wine, bench/web/first_frame.sh in headless Chromium. Built with EMPTY_WINDOW_FIELD,
// the label carries a field that has the focus, its caret blinking: the web page's baseline for
// what an idle window costs with a field clicked.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("empty static Qt window"));
    auto* label = new QLabel(QStringLiteral("0"));
    label->setFixedSize(628, 488);
    window.setCentralWidget(label);
    // As the program shows its window: in a browser show() makes a window full screen without its
    // frame; elsewhere the two are the same.
    window.setVisible(true);
#ifdef EMPTY_WINDOW_FIELD
    auto* field = new QLineEdit(QStringLiteral("0.004"), label);
    field->setGeometry(10, 10, 73, 21);
    field->show();
    field->setFocus();
#endif
    return QApplication::exec();
}
