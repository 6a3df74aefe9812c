#include "main_window.h"

namespace ui {

MainWindow::MainWindow(experiment::Form1& form, QWidget* parent)
    : QMainWindow(parent), form_(form) {
    setObjectName(QStringLiteral("form1"));
    setWindowTitle(QString::fromStdString(form_.form1.Caption));
}

MainWindow::~MainWindow() = default;

}  // namespace ui
