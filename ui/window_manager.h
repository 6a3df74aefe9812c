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
// Under Wine, with no X window manager's frame to shape, the window is made a tool window in
// Windows' terms alone: Wine then has the X window manager draw no frame and draws the Windows
// caption itself, with the caption and no button (the window has no system menu), in the smaller
// font of a tool window's caption. On Windows itself it does nothing.
void askForTitleBarWithoutButtons(QWidget& window);

#ifdef Q_OS_WIN
// Under Wine, where Wine draws the window's caption (askForTitleBarWithoutButtons above), so that
// its X window holds the whole Windows frame: the frame's top left corner on the screen. None on
// Windows itself.
std::optional<QPoint> captionDrawnByWine(const QWidget& window);
#endif

// Under Wine, before `window` is first shown: has Wine pass the X window manager's roll-up of the
// window on to the program. openbox marks a rolled-up window Iconic in its WM_STATE, and Wine
// minimises a window for that, but only one with a minimise box: so the window gets one in
// Windows' terms alone, where Qt, and so the rest of the program, does not see it. Wine does not
// draw the box (the X window manager draws the frame), and without a system menu Windows shows
// none either. On Windows itself, and elsewhere, it does nothing.
void passRollUpOn(QWidget& window);

// Unrolls `window` if the window manager has rolled it up to its title bar (shaded it, as openbox
// does on a turn of the mouse wheel over the title bar), where a rolled-up window shows nothing
// of itself and takes no click. Under Wine, which tells the program nothing of a roll-up, the
// window is hidden and shown again in Windows' terms, rolled up or not, so that the window manager
// maps it afresh.
void unroll(QWidget& window);

}  // namespace ui
