// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace ui {

// The dots per inch that X resources give for fonts: the value of `Xft.dpi` (a whole number
// above 0, as xrdb sets it at login) in `resources`, the text of the root window's
// RESOURCE_MANAGER property; none when the entry is missing or not such a number.
std::optional<int> xftDpi(std::string_view resources);

// The same, read from the X server named by DISPLAY before the application connects to it.
// Only a Qt 5 build on X reads it (ui/qt_compat.h); elsewhere, and without an X server, none.
std::optional<int> xftDpiOfDisplay();

}  // namespace ui
