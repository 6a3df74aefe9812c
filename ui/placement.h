// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ui {

// Moves a top-level window so that the whole of it, frame and all, stands in the middle of the
// free area of its screen, and keeps it there while the window manager puts its frame around it.
// The frame is known only once the window manager has framed the window, which may be well after
// the window is shown and exposed, and the frame may grow in steps; so the window is centred again
// each time its frame size changes, for as long as the window lives. A move by the user keeps the
// frame's size and stays where the user put it. In a browser page the screen is the page's area
// for the program and Qt's platform draws the frame: there the window is centred again each time
// that area changes (the browser's window resized, a phone turned, the page scaled).
void centreOnScreen(QWidget& window);

// Shows a top-level window in its normal state, centred on its screen as above, and keeps it in
// that state: a window manager's maximising or full screen is undone at once. In a browser page
// Qt's platform draws the frame and there is no window manager; the window is only made visible,
// not shown with show(), which Qt's platform for WebAssembly takes for full screen without a
// frame.
void showWindow(QWidget& window);

}  // namespace ui
