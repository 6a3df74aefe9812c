// SPDX-License-Identifier: GPL-3.0-or-later
#include "translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace ui {

// Connects the program to Qt's Russian texts and to the system locale's decimal sign.
bool installQtRussian(const QString& directory) {
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), directory)) {
        return false;
    }
    // Once released, the translator is freed by its parent, the application object.
    return QCoreApplication::installTranslator(translator.release());
}

std::string userDecimalSeparator() {
    return QString(QLocale::system().decimalPoint()).toStdString();
}

}  // namespace ui
