# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine on a private X display
# (scripts/x-session.sh, sourced before this): the one way to end both. Wine's processes hold the
# display, so they end before it does.
#   wine_session_stop wait|kill [PREFIX...]
#     wait: until what the programs started there (an uninstaller's copy of itself) has ended;
#     kill: at once.
wine_session_stop() {
    local how=$1 prefix
    shift
    for prefix in "$@"; do
        [[ -d $prefix ]] || continue
        WINEPREFIX=$prefix wineserver "--$how" 2>/dev/null || true
    done
    x_session_stop
}
