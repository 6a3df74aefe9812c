// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "qt_compat.h"

class QWidget;

namespace ui {

// Reports what the window system tells about one top-level window that Qt itself turns into no
// event of its own. On X: the window manager framing the window or changing its frame (a
// reparenting, a new _NET_FRAME_EXTENTS, a configure or map), and the window being destroyed by
// another client. Under Wine, which tells a program nothing when another X client destroys the X
// window of one of its windows, that loss is found by looking (below). On Windows itself nothing
// destroys a program's window from outside, and it reports nothing of that. Under Wine it also
// reports a click on the window while a modal window blocks it.
class WindowSystemEvents : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    // The reports about `window`, made on first use and kept for as long as `window` lives, so
    // that every part of the program that listens to them shares one filter of the X events.
    static WindowSystemEvents& of(QWidget& window);

    // Puts on the screen what has been painted so far, before the program holds its thread in a
    // pause: GDI may keep drawing back in the thread's batch, and Wine copies a window's pixels to
    // its X window only when the thread looks for messages. Where painting reaches the screen by
    // itself it does nothing.
    static void showPaintedNow();

  signals:
    // The frame may have changed; Qt has taken the change into frameGeometry() by the time
    // this is emitted (it is queued after Qt's own handling of the event).
    void frameMayHaveChanged();
    // Another client destroyed the window (XDestroyWindow): it shows nothing and gets no more
    // events, though Qt still takes it for open.
    void destroyedUnderUs();
    // Under Wine: a mouse button was pressed on the window while a modal window blocks it. Qt
    // disables a blocked window in Windows' terms, and Windows tells a disabled window of a press
    // only by asking it for the cursor (WM_SETCURSOR, HTERROR); Qt turns that into no event.
    void pressedWhileBlocked();

  private slots:
    // Under Wine: whether the window still has the X window Wine made for it.
    void lookForWineWindow();

  private:
    explicit WindowSystemEvents(QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           compat::NativeEventResult* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget& window_;
    bool framePending_ = false;
    // Under Wine: the window has had an X window since it was last shown.
    bool hadWineWindow_ = false;
};

#ifdef Q_OS_WIN
// Whether the program runs under Wine (which has `wine_get_version` in its ntdll), not on Windows.
bool runsUnderWine();
#endif

}  // namespace ui
