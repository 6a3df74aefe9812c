// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include "qt_compat.h"

class QWidget;

namespace ui {

// Reports what the X server tells about one top-level window that Qt itself turns into no event
// of its own: the window manager framing the window or changing its frame (a reparenting, a new
// _NET_FRAME_EXTENTS, a configure or map), and the window being destroyed by another client.
// On other platforms it reports nothing.
class WindowSystemEvents : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    // The reports about `window`, made on first use and kept for as long as `window` lives, so
    // that every part of the program that listens to them shares one filter of the X events.
    static WindowSystemEvents& of(QWidget& window);

  signals:
    // The frame may have changed; Qt has taken the change into frameGeometry() by the time
    // this is emitted (it is queued after Qt's own handling of the event).
    void frameMayHaveChanged();
    // Another client destroyed the window (XDestroyWindow): it shows nothing and gets no more
    // events, though Qt still takes it for open.
    void destroyedUnderUs();

  private:
    explicit WindowSystemEvents(QWidget& window);

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           compat::NativeEventResult* result) override;

    QWidget& window_;
    bool framePending_ = false;
};

}  // namespace ui
