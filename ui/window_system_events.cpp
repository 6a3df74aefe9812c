#include "window_system_events.h"

#include <QCoreApplication>
#include <QWidget>

#ifdef STOKES_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace ui {

WindowSystemEvents::WindowSystemEvents(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

bool WindowSystemEvents::nativeEventFilter(const QByteArray& eventType, void* message,
                                           qintptr* /*result*/) {
#ifdef STOKES_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || window_.internalWinId() == 0)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const auto ours = [this](xcb_window_t window) { return window == window_.internalWinId(); };
    switch (event->response_type & ~0x80) {
        case XCB_DESTROY_NOTIFY:
            if (ours(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window)) {
                // Queued: Qt's own bookkeeping of the event comes first.
                QMetaObject::invokeMethod(this, &WindowSystemEvents::destroyedUnderUs,
                                          Qt::QueuedConnection);
            }
            return false;
        case XCB_REPARENT_NOTIFY:
            if (!ours(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window))
                return false;
            break;
        case XCB_PROPERTY_NOTIFY:
            if (!ours(reinterpret_cast<const xcb_property_notify_event_t*>(event)->window))
                return false;
            break;
        case XCB_CONFIGURE_NOTIFY:
            if (!ours(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window))
                return false;
            break;
        case XCB_MAP_NOTIFY:
            if (!ours(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window))
                return false;
            break;
        default:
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
