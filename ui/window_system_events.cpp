// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_system_events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#ifdef STOKES_HAVE_XCB
#include <xcb/xcb.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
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

#ifdef Q_OS_WIN
namespace {

// Wine keeps the id of a window's X window in a property of the window of this name, from the
// time it makes the X window until that is destroyed, by Wine or by another X client.
constexpr wchar_t kWineXWindow[] = L"__wine_x11_whole_window";

// How often a window looks for its X window under Wine.
constexpr int kWineWindowLookMs = 500;

// Whether a WM_SETCURSOR to a disabled window tells of a mouse button pressed on it.
bool pressOnDisabled(const MSG& message) {
    if (message.message != WM_SETCURSOR || LOWORD(message.lParam) != static_cast<WORD>(HTERROR)) {
        return false;
    }
    switch (HIWORD(message.lParam)) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_XBUTTONDOWN:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool runsUnderWine() {
    static const bool wine = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return wine;
}
#endif

WindowSystemEvents::WindowSystemEvents(QWidget& window) : QObject(&window), window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
#ifdef Q_OS_WIN
    // Wine sends no message when another X client destroys a window's X window (it notes it in
    // its own log only): the window looks for it instead, and a window found without one is
    // reported as destroyed, as on X.
    if (runsUnderWine()) {
        auto* look = new QTimer(this);
        connect(look, &QTimer::timeout, this, &WindowSystemEvents::lookForWineWindow);
        look->start(kWineWindowLookMs);
        // The first look comes as soon as the window is shown, so that an X window destroyed
        // before the next one is known to have been there.
        window.installEventFilter(this);
    }
#endif
}

bool WindowSystemEvents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show) {
        QMetaObject::invokeMethod(this, &WindowSystemEvents::lookForWineWindow,
                                  Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void WindowSystemEvents::showPaintedNow() {
#ifdef Q_OS_WIN
    GdiFlush();
    // A wait of no time for no kind of message: it handles nothing, and Wine copies the pixels.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, 0);
#endif
}

void WindowSystemEvents::lookForWineWindow() {
#ifdef Q_OS_WIN
    if (!window_.isVisible() || window_.internalWinId() == 0) {
        hadWineWindow_ = false;
        return;
    }
    const bool hasWineWindow =
        GetPropW(reinterpret_cast<HWND>(window_.internalWinId()), kWineXWindow) != nullptr;
    if (hasWineWindow) {
        hadWineWindow_ = true;
    } else if (hadWineWindow_) {
        hadWineWindow_ = false;
        emit destroyedUnderUs();
    }
#endif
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
#elif defined(Q_OS_WIN)
    if (eventType == "windows_generic_MSG" && window_.internalWinId() != 0 && runsUnderWine()) {
        const MSG& sent = *static_cast<const MSG*>(message);
        if (sent.hwnd == reinterpret_cast<HWND>(window_.internalWinId()) && pressOnDisabled(sent)) {
            // Queued: the window system is in the middle of a message to the window.
            QMetaObject::invokeMethod(this, &WindowSystemEvents::pressedWhileBlocked,
                                      Qt::QueuedConnection);
        }
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

}  // namespace ui
