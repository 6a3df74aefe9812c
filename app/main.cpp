#include <QApplication>

#include "experiment/form1.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    experiment::Form1 form;
    ui::MainWindow window(form);
    window.show();
    return QApplication::exec();
}
