// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "experiment/form1.h"
#include "ui/fonts.h"
#include "ui/form1_window.h"
#include "ui/qt_compat.h"
#include "ui/translation.h"

namespace {

// What Qt says while the application connects to the window system, held back until it has
// connected: without a display Qt ends the program with a fatal message, after lines in English
// about its platform plugins that would only bury the one that says what is wrong.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler qtMessageHandler = nullptr;

void holdStartUpMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(
            "stokes-demo: программе нужен графический сеанс (дисплей X или Wayland), "
            "а его нет\n"
            "stokes-demo: the program needs a graphical session (an X display or "
            "Wayland), and there is none\n",
            stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    heldMessages.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = app::answerCommandLine(argc, argv)) {
        return *status;
    }
    // Set before the application exists, so the first window already carries them (on X11
    // the window's class is the application name).
    QCoreApplication::setApplicationName(QStringLiteral("stokes-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STOKES_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("stokes-demo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("stokes-demo.github.io"));
    QGuiApplication::setDesktopFileName(QStringLiteral(STOKES_APP_ID));
    ui::compat::enableHighDpiScaling();
    qtMessageHandler = qInstallMessageHandler(holdStartUpMessage);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessageHandler);
    for (const HeldMessage& held : heldMessages) {
        qtMessageHandler(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()),
                         held.text);
    }
    heldMessages.clear();
    ui::installQtRussian();
#ifdef Q_OS_WASM
    // A browser has no system font for what Qt draws of its own (the message box, the menu bar):
    // it takes the windows' face, built into the program, not Qt's larger fallback face.
    QApplication::setFont(ui::defaultFont());
#endif
    experiment::Form1 form;
    // Results are shown with the user's decimal separator; typed inputs always use the period.
    form.setDecimalSeparator(ui::userDecimalSeparator());
    ui::Form1Window window(form);
    form.form1_Load();
    window.showCentred();
    return QApplication::exec();
}
