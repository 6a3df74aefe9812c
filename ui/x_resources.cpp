// SPDX-License-Identifier: GPL-3.0-or-later
#include "x_resources.h"

#include <charconv>
#include <cstdint>
#include <memory>

#ifdef STOKES_READ_X_RESOURCES
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <cstdlib>
#endif

namespace ui {

// Finds the font resolution in X resource text, one line at a time. xftDpiOfDisplay fetches that
// text over a short-lived connection of its own and hands it to xftDpi, which needs no X server. A
// failure on the way gives an empty result.
std::optional<int> xftDpi(std::string_view resources) {
    constexpr std::string_view key = "Xft.dpi:";
    std::optional<int> found;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = resources.substr(0, end);
        // At npos, end + 1 would wrap to 0 and bring back the same text for ever, so the last line
        // leaves nothing instead.
        resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        int dpi = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), dpi);
        // The last entry counts, as in the X server's own resource database.
        found = error == std::errc() && rest == line.data() + line.size() && dpi > 0
                    ? std::optional<int>(dpi)
                    : std::nullopt;
    }
    return found;
}

std::optional<int> xftDpiOfDisplay() {
#ifdef STOKES_READ_X_RESOURCES
    if (std::getenv("DISPLAY") == nullptr) {
        return std::nullopt;
    }
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, and that one too must go to
    // xcb_disconnect.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(nullptr, &screenNumber), xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0) {
        return std::nullopt;
    }
    // The resources stand on the first screen's root window.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data;
    if (screen == nullptr) {
        return std::nullopt;
    }
    constexpr std::uint32_t longestRead = 1U << 16U;  // in 32-bit units: 256 KiB of resources
    const std::unique_ptr<xcb_get_property_reply_t, void (*)(void*)> reply(
        xcb_get_property_reply(
            connection.get(),
            xcb_get_property(connection.get(), 0, screen->root, XCB_ATOM_RESOURCE_MANAGER,
                             XCB_ATOM_STRING, 0, longestRead),
            nullptr),
        std::free);
    // A property that is not set comes back as a reply of format 0, not as null.
    if (reply == nullptr || reply->format != 8) {
        return std::nullopt;
    }
    // The view points into the reply's memory, which lives until xftDpi has returned its number.
    return xftDpi(
        std::string_view(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))));
#else
    return std::nullopt;
#endif
}

}  // namespace ui
