#pragma once

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace ui {

// Moves a top-level window so that the whole of it, frame and all, stands in the middle of the
// free area of its screen.
inline void centreOnScreen(QWidget& window) {
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace ui
