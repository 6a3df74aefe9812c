// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "accessibility.h"

class QAbstractButton;

namespace ui {

// The About window `about`: a top-level window, created anew at each opening and destroyed when it
// closes (Qt::WA_DeleteOnClose). However it closes, by "OK", by the window manager or by being
// deleted while open, it emits closed() once, so the main window can take input again.
//
// It is owned by `mainWindow`, so that the window system keeps it above the main window whatever
// raises that (a click, a task bar, a pager). On Windows it is modal to it as well, so that Windows
// gives it the activation whenever the main window is clicked or asked to close; on X it is the
// main window's transient dialog, which the main window brings forward itself. In a browser, which
// has no window manager, it is a window of its own, as Qt stacks the page's windows itself.
class AboutWindow : public DialogWindow {
    Q_OBJECT

  public:
    explicit AboutWindow(QWidget* mainWindow = nullptr);
    ~AboutWindow() override;

    // The Click of `ok`: the button is pressed in by 30 twips for an eighth of a second, then
    // the window closes. A click of the mouse on the button runs it, and so does a screen
    // reader's press of the button.
    void ok_Click();

    // Shows the window above the others and active, out of a minimised state too.
    void bringForward();

  signals:
    void closed();

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // `Left` and `Top` of `ok` in twips, single precision; setting one moves the button.
    void setOkLeft(float left);
    void setOkTop(float top);

    void emitClosedOnce();

    QAbstractButton* ok_ = nullptr;
    float okLeft_ = 0;
    float okTop_ = 0;
    bool closedEmitted_ = false;
};

}  // namespace ui
