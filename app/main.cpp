#include <QApplication>
#include <QLocale>

#include "experiment/form1.h"
#include "ui/main_window.h"
#include "ui/translation.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ui::installQtRussian();
#ifdef STOKES_APP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(STOKES_APP_ID));
#endif
    experiment::Form1 form;
    // Results are shown with the user's decimal separator; typed inputs always use the period.
    form.setDecimalSeparator(QLocale::system().decimalPoint().toStdString());
    ui::MainWindow window(form);
    form.form1_Load();
    window.showCentred();
    return QApplication::exec();
}
