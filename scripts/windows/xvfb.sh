# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced: start_xvfb starts an X server on a display it picks itself, exports DISPLAY and sets
# xvfb_pid.
start_xvfb() {
    local fifo number
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    xvfb_pid=$!
    read -r number <"$fifo"
    rm -f "$fifo"
    export DISPLAY=:$number
}
