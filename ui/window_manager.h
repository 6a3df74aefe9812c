// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <optional>

#include <QPoint>
#endif

class QWidget;

namespace ui {

// What the program asks of an X window manager beyond what Qt asks of it. Where there is no X
// window manager to ask (Windows, the browser, Qt without a display) they do nothing.

// Before `window` is first shown: a title bar with its caption and no minimise or maximise button.
// Qt says so in the Motif hints, and a dialog's type says it too; most window managers follow
// either. openbox follows neither: it puts a minimise button on every window but a toolbar or a
// torn-off menu, and a maximise button beside it. Under openbox the window is therefore typed a
// toolbar first and a dialog second, which openbox frames with a title bar, its icon and a close
// button only; the other window managers are left the dialog Qt made.
// Under Wine, where openbox frames every window with a minimise button, the window is made a
// layered one, fully opaque, in Windows' terms alone: Wine asks the X window manager for no frame
// around a layered window and draws the Windows caption itself, in the caption font, with no
// button (the window has no system menu). A tool window would do as well, under a smaller caption
// in a smaller font. On Windows itself it does nothing.
void askForTitleBarWithoutButtons(QWidget& window);

#ifdef Q_OS_WIN
// Under Wine, where Wine draws the window's caption (askForTitleBarWithoutButtons above), so that
// its X window holds the whole Windows frame: the frame's top left corner on the screen. None on
// Windows itself.
std::optional<QPoint> captionDrawnByWine(const QWidget& window);
#endif

// Unrolls `window` if the window manager has rolled it up to its title bar (shaded it, as openbox
// does on a turn of the mouse wheel over the title bar), where a rolled-up window shows nothing
// of itself and takes no click. Under Wine, which tells the program nothing of a roll-up, the
// window is hidden and shown again in Windows' terms, rolled up or not, so that the window manager
// maps it afresh.
void unroll(QWidget& window);

}  // namespace ui
