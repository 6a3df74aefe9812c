// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_manager.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef STOKES_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#endif
#ifdef Q_OS_WIN
#include <windows.h>

#include "window_system_events.h"
#endif

namespace ui {

#ifdef STOKES_HAVE_XCB
namespace {

template <typename Reply>
using ReplyOf = std::unique_ptr<Reply, decltype(&std::free)>;

// Qt's own connection to the X server; Qt 5 keeps its connection to itself, so there the program
// opens one of its own, to the same display, for as long as it runs. None without an X display.
xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return nullptr;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
#else
    static xcb_connection_t* const own = [] {
        xcb_connection_t* opened = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(opened) != 0) {
            xcb_disconnect(opened);
            return static_cast<xcb_connection_t*>(nullptr);
        }
        return opened;
    }();
    return own;
#endif
}

xcb_atom_t atom(xcb_connection_t* x, const char* name) {
    const ReplyOf<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        std::free);
    return reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

ReplyOf<xcb_get_property_reply_t> property(xcb_connection_t* x, xcb_window_t window,
                                           xcb_atom_t name, xcb_atom_t type) {
    constexpr std::uint32_t longestRead = 256;  // in 32-bit units, far beyond a name or a window
    return {xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, longestRead),
                                   nullptr),
            std::free};
}

xcb_window_t rootOf(xcb_connection_t* x, xcb_window_t window) {
    const ReplyOf<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr), std::free);
    return geometry != nullptr ? geometry->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// The name the window manager gives itself (EWMH: _NET_WM_NAME of the window that
// _NET_SUPPORTING_WM_CHECK on the root names), empty where none is running or it gives none.
std::string windowManagerName(xcb_connection_t* x, xcb_window_t root) {
    const auto check = property(x, root, atom(x, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (check == nullptr || xcb_get_property_value_length(check.get()) < 4) {
        return {};
    }
    const xcb_window_t manager =
        *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name = property(x, manager, atom(x, "_NET_WM_NAME"), atom(x, "UTF8_STRING"));
    if (name == nullptr) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(name.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(name.get()))};
}

}  // namespace

void askForTitleBarWithoutButtons(QWidget& window) {
    xcb_connection_t* x = connection();
    if (x == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (windowManagerName(x, rootOf(x, id)) != "Openbox") {
        return;
    }
    const xcb_atom_t types[] = {atom(x, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                atom(x, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM,
                        32, 2, types);
    // The window manager reads the type when the window is mapped, so the change must reach the
    // server first: a round trip (Qt 5 maps the window through a connection of its own).
    const ReplyOf<xcb_get_input_focus_reply_t> done(
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr), std::free);
}

void unroll(QWidget& window) {
    xcb_connection_t* x = connection();
    if (x == nullptr || window.internalWinId() == 0) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    // EWMH: a request to the root window to take _NET_WM_STATE_SHADED off, from an application.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(x, "_NET_WM_STATE");
    request.data.data32[0] = 0;  // remove
    request.data.data32[1] = atom(x, "_NET_WM_STATE_SHADED");
    request.data.data32[3] = 1;  // from an application
    xcb_send_event(x, 0, rootOf(x, id),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(x);
}

#elif defined(Q_OS_WIN)
namespace {

// Under Wine, with Qt's own Windows platform: only that one gives a window a window handle (the
// test platforms do not).
bool windowsPlatformUnderWine() {
    return runsUnderWine() && QGuiApplication::platformName() == QLatin1String("windows");
}

}  // namespace

void askForTitleBarWithoutButtons(QWidget& window) {
    if (!windowsPlatformUnderWine()) {
        return;
    }
    // Wine asks the X window manager for no frame around a layered window and draws the Windows
    // caption itself, which shows no buttons for a window without a system menu. The X window
    // stays managed (it has a caption), so it keeps its owner, its place above it and the focus.
    // A layered window shows nothing until told how opaque it is: wholly.
    const auto id = reinterpret_cast<HWND>(window.winId());
    SetWindowLongPtrW(id, GWL_EXSTYLE, GetWindowLongPtrW(id, GWL_EXSTYLE) | WS_EX_LAYERED);
    constexpr BYTE opaque = 255;
    SetLayeredWindowAttributes(id, 0, opaque, LWA_ALPHA);
    SetWindowPos(id, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

std::optional<QPoint> captionDrawnByWine(const QWidget& window) {
    if (!runsUnderWine() || window.internalWinId() == 0) {
        return std::nullopt;
    }
    const auto id = reinterpret_cast<HWND>(window.internalWinId());
    RECT frame{};
    if ((GetWindowLongPtrW(id, GWL_EXSTYLE) & WS_EX_LAYERED) == 0 ||
        GetWindowRect(id, &frame) == FALSE) {
        return std::nullopt;
    }
    // Qt reckons its frame from the styles it gave the window; Windows knows the frame it draws.
    // Its rectangle is in the screen's pixels, Qt's in device-independent ones.
    return QPoint(frame.left, frame.top) / window.devicePixelRatioF();
}

void unroll(QWidget& window) {
    // Under Wine a window whose caption Wine draws (askForTitleBarWithoutButtons) is not rolled up
    // by openbox, which rolls up only a window it draws a title bar for; another X window manager
    // may frame it all the same and roll it up. Wine tells the program nothing of that, nor does
    // it pass on a request to unroll: its own map of a window that is only rolled up, as when it
    // restores a minimised one, is ignored. The one way back is to have the X window mapped
    // afresh, which the window manager frames unrolled: the window is hidden and shown again in
    // Windows' terms alone, in place and without activation, so that Qt still takes it for shown
    // and the window it blocks stays blocked (the main window, disabled by Windows' modality,
    // stays disabled). It may show as a flicker, so only a press on the blocked main window asks
    // for it. On Windows itself no window is rolled up.
    if (!windowsPlatformUnderWine() || window.internalWinId() == 0) {
        return;
    }
    const auto id = reinterpret_cast<HWND>(window.internalWinId());
    if (IsWindowVisible(id) == FALSE || IsIconic(id) != FALSE) {
        return;
    }
    constexpr UINT inPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(id, nullptr, 0, 0, 0, 0, inPlace | SWP_HIDEWINDOW);
    SetWindowPos(id, nullptr, 0, 0, 0, 0, inPlace | SWP_SHOWWINDOW);
}
#else
void askForTitleBarWithoutButtons(QWidget& /*window*/) {}
void unroll(QWidget& /*window*/) {}
#endif

}  // namespace ui
