// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_system_events.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef STOKES_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace ui {

#ifdef STOKES_HAVE_XCB
namespace {

enum class Notice { None, Frame, Destroyed };

// What an X event tells about the window `ours`: each kind of event names its window in a field of
// its own.
Notice noticeFor(const xcb_generic_event_t& event, xcb_window_t ours) {
    const auto about = [ours](const auto* typed, Notice notice) {
        return typed->window == ours ? notice : Notice::None;
    };
    switch (event.response_type & ~0x80) {
        case XCB_DESTROY_NOTIFY:
            return about(reinterpret_cast<const xcb_destroy_notify_event_t*>(&event),
                         Notice::Destroyed);
        case XCB_REPARENT_NOTIFY:
            return about(reinterpret_cast<const xcb_reparent_notify_event_t*>(&event),
                         Notice::Frame);
        case XCB_PROPERTY_NOTIFY:
            return about(reinterpret_cast<const xcb_property_notify_event_t*>(&event),
                         Notice::Frame);
        case XCB_CONFIGURE_NOTIFY:
            return about(reinterpret_cast<const xcb_configure_notify_event_t*>(&event),
                         Notice::Frame);
        case XCB_MAP_NOTIFY:
            return about(reinterpret_cast<const xcb_map_notify_event_t*>(&event), Notice::Frame);
        default:
            return Notice::None;
    }
}

}  // namespace
#endif

WindowSystemEvents::WindowSystemEvents(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowSystemEvents& WindowSystemEvents::of(QWidget& window) {
    auto* events = window.findChild<WindowSystemEvents*>(QString(), Qt::FindDirectChildrenOnly);
    return events != nullptr ? *events : *new WindowSystemEvents(window);
}

bool WindowSystemEvents::nativeEventFilter(const QByteArray& eventType, void* message,
                                           compat::NativeEventResult* /*result*/) {
#ifdef STOKES_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || window_.internalWinId() == 0) {
        return false;
    }
    const Notice notice = noticeFor(*static_cast<const xcb_generic_event_t*>(message),
                                    static_cast<xcb_window_t>(window_.internalWinId()));
    if (notice == Notice::None) {
        return false;
    }
    if (notice == Notice::Destroyed) {
        // Queued: Qt's own bookkeeping of the event comes first.
        QMetaObject::invokeMethod(this, &WindowSystemEvents::destroyedUnderUs,
                                  Qt::QueuedConnection);
        return false;
    }
    // Qt reads the frame afresh only after it has handled the event itself; one report serves
    // a burst of them.
    if (!framePending_) {
        framePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                framePending_ = false;
                emit frameMayHaveChanged();
            },
            Qt::QueuedConnection);
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

}  // namespace ui
