// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QMainWindow;

namespace bench {

// The main window told as the stock Qt widgets it is made of: the menu bar's items, the client
// area's size and font, and each label, text box, combo box and button with its box, font, text
// and list. The stock-controls probe builds the same window from Qt's own widgets alone, so
// that the start-up of the main window can be set against what its controls cost by themselves.
bool writeStockControls(const QMainWindow& window, const QString& path);

// Builds into `window` the stock widgets that WriteStockControls wrote to `path`.
bool buildStockControls(QMainWindow& window, const QString& path);

}  // namespace bench
