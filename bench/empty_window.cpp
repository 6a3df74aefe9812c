// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build's and the web page's baseline for start-up: the least a statically linked Qt
// Widgets program shows, a main window with one label as large as the main window's client area,
// built with the same Qt and flags as stokes-demo.exe or the page. bench/windows_startup.sh times
// both under Wine, bench/web/first_frame.sh in headless Chromium.
#include <QApplication>
#include <QLabel>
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
    return QApplication::exec();
}
