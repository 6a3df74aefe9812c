// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>

#include "qt_compat.h"

namespace ui {

// Puts Qt's own texts (the context menus of the text boxes and combo boxes, the buttons Qt
// labels itself) into Russian, like every text of the program, whatever the user's locale.
// Returns false, and leaves Qt's texts as they are, when `directory` holds no Russian
// translation of Qt.
bool installQtRussian(const QString& directory = compat::qtTranslationsPath());

// The decimal separator of the user's regional format, which the results are shown with: on
// Linux the locale's (LC_NUMERIC, LANG), on Windows the one set in the regional settings.
std::string userDecimalSeparator();

}  // namespace ui
