// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Keeps a window from taking input while it is blocked: no click, key, wheel, touch, hover or drop
// reaches the window or any widget on it, and a screen reader learns that it takes none. Unlike a
// disabled window it keeps its look: Qt draws every widget of a disabled window greyed, where a
// window disabled on the desktop the windows were laid out for keeps its colours, so that what runs
// on it stays readable.
class InputBlock : public QObject {
    Q_OBJECT

  public:
    // It goes with `window`.
    explicit InputBlock(QWidget& window);

    void setBlocked(bool blocked);
    bool isBlocked() const { return blocked_; }

    // Whether the window `widget` is on takes no input now: it is blocked, or a modal window (a
    // message box) blocks it.
    static bool blocks(const QWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void reportStateChange();

    QWidget& window_;
    bool blocked_ = false;
    bool modallyBlocked_ = false;
};

}  // namespace ui
