# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by a shell script that needs a private X display for a while (scripts/x-session).
#   x_session_start [--wm] [--size WxH]   starts it, exports DISPLAY and XDG_RUNTIME_DIR
#   x_session_stop                        ends it and all it started
# The display ends with the script too, on whatever path the script ends.
x_session_command=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/x-session

x_session_start() {
    local line
    coproc x_session { exec "$x_session_command" "$@" --serve; }
    while read -r line <&"${x_session[0]}"; do
        [[ $line == ready ]] && return 0
        export "${line?}"
    done
    echo "x-session: the X display did not start" >&2
    return 1
}

x_session_stop() {
    [[ -n ${x_session_PID-} ]] || return 0
    kill "$x_session_PID" 2>/dev/null || true
    wait "$x_session_PID" 2>/dev/null || true
    unset x_session_PID
}
