# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program in a real window under Wine, with openbox managing it: it starts centred
with a 628 x 488 client area under its menu bar and a fixed border (no resizing, no maximising),
Start lands the ball on the lower mark, Reset puts it back, "?" opens About centred with a fixed
border too, the main window's close brings About forward instead, OK closes it, and closing the
main window ends the program.

    python3 real_window.py <wine-run.sh> <base prefix> <stokes-demo.exe>

It runs in a prefix of its own, copied from the base prefix's pristine copy, on an X server of
its own.
"""

import os
import shutil
import subprocess
import sys

# The desktop harness is imported from the source tree, which a test run leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import desktop  # noqa: E402
from about_window_manager import WindowMessages, centring_error  # noqa: E402
from desktop import check  # noqa: E402

MAIN_TITLE = "Демонстрация измерения вязкости жидкости методом Стокса"
ABOUT_TITLE = "О программе..."
BALL_FILL = (64, 64, 64)


def centre(box):
    """The pixel at the middle of a box given in twips as (left, top, width, height)."""
    left, top, width, height = box
    return ((2 * left + width) // 30, (2 * top + height) // 30)


# Places from the window's design, in twips of the client area under the menu bar.
START = centre((5880, 4080, 1500, 330))
RESET = centre((5880, 6600, 1500, 330))
DISTANCE = centre((6600, 2880, 1455, 285))
BALL_AT_TOP = centre((1440, 720, 255, 135))
BALL_LANDED = centre((1440, 6720, 255, 135))
OK = centre((5760, 3360, 345, 285))


def pixel(d, shot, x, y):
    d.screenshot(shot)
    text = subprocess.run(["convert", shot, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                          stdout=subprocess.PIPE, text=True, check=True).stdout
    inside = text[text.index("(") + 1:text.index(")")]
    return tuple(int(float(part)) for part in inside.split(",")[:3])


def windows_titled(d, title):
    found = d.xdotool("search", "--onlyvisible", "--name", title).split()
    return [int(w) for w in found if title in d.title(w)]


def hints(d, window):
    """The minimum and maximum size the window asks for, as xprop prints them."""
    output = subprocess.run(["xprop", "-id", str(window), "WM_NORMAL_HINTS"],
                            stdout=subprocess.PIPE, text=True).stdout
    sizes = {}
    for line in output.splitlines():
        line = line.strip()
        for kind in ("minimum", "maximum"):
            if line.startswith("program specified %s size:" % kind):
                width, _, height = line.split(":", 1)[1].strip().partition(" by ")
                sizes[kind] = (int(width), int(height))
    return sizes


def allowed_actions(d, window):
    value = d._window_property(window, "_NET_WM_ALLOWED_ACTIONS") or ""
    return {action.strip() for action in value.split(",")}


def centred(d, window):
    """Whether the window's frame stands in the middle of the screen. The program centres the
    frame Windows gives it; under Wine that is Wine's reckoning of a Windows frame, while openbox
    draws its own, with a taller title bar and a thicker bottom edge than its sides: across the two
    agree, down they differ by up to 5 pixels."""
    across, down = centring_error(d, window)
    return abs(across) <= 1 and abs(down) <= 5


def check_fixed_border(d, window, name, maximise_allowed):
    sizes = hints(d, window)
    geometry = d.client_geometry(window)[2:]
    check(sizes.get("minimum") == geometry and sizes.get("maximum") == geometry,
          "%s asks for a fixed size %s, not %s" % (name, geometry, sizes))
    actions = allowed_actions(d, window)
    check("_NET_WM_ACTION_RESIZE" not in actions, "%s can be resized: %s" % (name, actions))
    check(("_NET_WM_ACTION_MAXIMIZE_HORZ" in actions) == maximise_allowed,
          "%s maximising allowed: %s" % (name, actions))


def main():
    wine_run, base, program = sys.argv[1:4]
    desktop.require("convert", "xwininfo")
    prefix = os.path.abspath(base) + "-window"
    subprocess.run([wine_run, "--prefix", prefix, "--fresh-from", base], check=True)
    try:
        with desktop.Desktop() as d:
            try:
                run(d, wine_run, prefix, program)
            finally:
                # Wine's own processes end before the display does.
                subprocess.run(["wineserver", "--kill"], env=dict(os.environ, WINEPREFIX=prefix))
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    desktop.finish()


def run(d, wine_run, prefix, program):
    shot = os.path.join(prefix, "screen.png")
    started = d.start(wine_run, "--prefix", prefix, program)
    d.wait_for(lambda: windows_titled(d, MAIN_TITLE), 60, "the main window appears")
    main_window = windows_titled(d, MAIN_TITLE)[0]
    d.wait_for(lambda: d.frame_extents(main_window) != (0, 0, 0, 0), 10,
               "openbox frames the main window")
    x, y, width, height = d.client_geometry(main_window)
    menu = height - 488
    check(width == 628 and 15 <= menu <= 30,
          "the client area is %d x %d: 628 wide, 488 high under a menu bar" % (width, height))
    d.wait_for(lambda: centred(d, main_window), 10, "the main window stands centred")
    check_fixed_border(d, main_window, "the main window", maximise_allowed=False)

    def click(window, place, dy=0):
        d.xdotool("mousemove", "--window", window, place[0], place[1] + dy, "click", "1")

    def ball_at(place):
        return pixel(d, shot, x + place[0], y + menu + place[1]) == BALL_FILL

    check(ball_at(BALL_AT_TOP), "the ball starts in the glass top")
    # A tenth of the distance, so that the ball lands in 1.6 s.
    click(main_window, DISTANCE, menu)
    d.xdotool("key", "ctrl+a")
    d.xdotool("type", "0.1")
    click(main_window, START, menu)
    d.wait_for(lambda: ball_at(BALL_LANDED), 20, "the ball lands on the lower mark")
    check(not ball_at(BALL_AT_TOP), "the landed ball has left the glass top")
    click(main_window, RESET, menu)
    d.wait_for(lambda: ball_at(BALL_AT_TOP), 10, "Reset puts the ball back")
    check(not ball_at(BALL_LANDED), "after Reset the lower mark is bare")

    # "?" is the menu bar's only item, at its left.
    d.xdotool("mousemove", "--window", main_window, 10, menu // 2, "click", "1")
    d.wait_for(lambda: windows_titled(d, ABOUT_TITLE), 20, "About opens")
    about = windows_titled(d, ABOUT_TITLE)[0]
    d.wait_for(lambda: d.frame_extents(about) != (0, 0, 0, 0), 10, "openbox frames About")
    check(d.client_geometry(about)[2:] == (442, 271), "About's client area is 442 x 271")
    d.wait_for(lambda: centred(d, about), 10, "About stands centred with its frame")
    check_fixed_border(d, about, "About", maximise_allowed=False)
    # While About is open the main window refuses to close and brings About forward.
    WindowMessages().send(main_window)
    d.wait_for(lambda: d.active() == about, 10, "About is active after the main window's close")
    check(started.alive() and windows_titled(d, MAIN_TITLE) == [main_window],
          "the main window refuses to close while About is open")
    click(about, OK)
    d.wait_for(lambda: not windows_titled(d, ABOUT_TITLE), 10, "OK closes About")

    WindowMessages().send(main_window)
    status = started.wait(30)
    check(status == 0, "closing the main window ends the program (status %s)" % status)


if __name__ == "__main__":
    main()
