// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "experiment/form1.h"
#include "ui/form1_window.h"
#include "ui/qt_compat.h"
#include "ui/translation.h"

int main(int argc, char* argv[]) {
    // Set before the application exists, so the first window already carries them (on X11
    // the window's class is the application name).
    QCoreApplication::setApplicationName(QStringLiteral("stokes-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STOKES_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("stokes-demo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("stokes-demo.github.io"));
    QGuiApplication::setDesktopFileName(QStringLiteral(STOKES_APP_ID));
    ui::compat::enableHighDpiScaling();
    QApplication application(argc, argv);
    ui::installQtRussian();
    experiment::Form1 form;
    // Results are shown with the user's decimal separator; typed inputs always use the period.
    form.setDecimalSeparator(ui::userDecimalSeparator());
    ui::Form1Window window(form);
    form.form1_Load();
    window.showCentred();
    return QApplication::exec();
}
