#include "about_window.h"

namespace ui {

AboutWindow::AboutWindow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("О программе..."));
}

}  // namespace ui
