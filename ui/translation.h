// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "qt_compat.h"

namespace ui {

// Puts Qt's own texts (the context menus of the text boxes and combo boxes, the buttons Qt
// labels itself) into Russian, like every text of the program, whatever the user's locale.
// Returns false, and leaves Qt's texts as they are, when `directory` holds no Russian
// translation of Qt.
bool installQtRussian(const QString& directory = compat::qtTranslationsPath());

}  // namespace ui
