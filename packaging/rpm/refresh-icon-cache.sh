# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=sh
# After the package's icons arrive or leave: refresh the icon theme's cache where the system
# keeps one, so that menus find the icon. Distributions whose file triggers do this, or that
# keep no cache, are left alone. The desktop entry declares no MIME types, so the desktop
# database has nothing to learn from it.
cache=/usr/share/icons/hicolor/icon-theme.cache
if [ -f "$cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache --force --quiet /usr/share/icons/hicolor || :
fi
exit 0
