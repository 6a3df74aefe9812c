# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows program in a real window under Wine, with openbox managing it: it starts centred
with a 628 x 488 client area under its menu bar and a fixed border (no resizing, no maximising),
Start lands the ball on the lower mark, Reset puts it back, "?" opens About centred with a fixed
border too. While About is open a click on the main window and its close leave About above it and
active, and so does a raise of the main window from outside; About has Wine's caption, without
buttons, and no frame of openbox's, and cannot be rolled up; the pressed OK reaches the screen
before About closes; About or the main window minimised by the window manager takes the other
with it, and both come back when the main window is brought back; About's X window destroyed by
another client frees the main window, so that "?" opens a new one; neither window stays maximised
or full screen, nor moves when asked to, and both move where the user drags them; closing the main
window ends the program, and so does its X window destroyed. At 150 % (a prefix whose LogPixels
is 144, with Wine's own font names) the client area is 942 wide and the texts are drawn in a
sans-serif face.

    python3 real_window.py <wine-run.sh> <base prefix> <stokes-demo.exe>

Each of the three lives of the program runs in a fresh prefix of its own (wine-run.sh
--fresh-from the base prefix), on an X server of its own.
"""

import os
import shutil
import subprocess
import sys
import time

# The desktop harness is imported from the source tree, which a test run leaves as it was.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
import desktop  # noqa: E402
from about_window_manager import (  # noqa: E402
    Screen, WindowMessages, centring_error, check_neither_window_enlarged,
    check_raised_main_stays_below, ok_corner_box, ok_press_seen, on_top_and_active, wait_until)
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
# In the main window's client area, left of the centred About window.
BESIDE_ABOUT = (40, 300)


def pixel(d, shot, x, y):
    d.screenshot(shot)
    text = subprocess.run(["convert", shot, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:"],
                          stdout=subprocess.PIPE, text=True, check=True).stdout
    inside = text[text.index("(") + 1:text.index(")")]
    return tuple(int(float(part)) for part in inside.split(",")[:3])


# Wine draws About's frame and caption itself in About's X window, openbox none around it: the
# client area stands in it at these pixels from its top left, under a caption 18 high inside a
# border 3 wide.
ABOUT_CLIENT_AT = (3, 22)
ABOUT_BORDER, ABOUT_CAPTION_HEIGHT = 3, 18
ABOUT_X_WINDOW = (448, 296)


class WineFramedAbout:
    """The desktop harness with About's frame where Wine draws it: About's client geometry is
    its client area inside its X window, and its frame geometry the X window itself."""

    def __init__(self, d):
        self._d = d

    def __getattr__(self, name):
        return getattr(self._d, name)

    def _about(self, window):
        return ABOUT_TITLE in self._d.title(window)

    def x_geometry(self, window):
        return self._d.client_geometry(window)

    def client_geometry(self, window):
        x, y, width, height = self._d.client_geometry(window)
        if not self._about(window):
            return (x, y, width, height)
        left, top = ABOUT_CLIENT_AT
        return (x + left, y + top, width - 2 * left, height - top - left)

    def frame_geometry(self, window):
        if self._about(window):
            return self._d.client_geometry(window)
        return self._d.frame_geometry(window)


def in_about(place):
    """A place in About's client area as a place in its X window."""
    return (place[0] + ABOUT_CLIENT_AT[0], place[1] + ABOUT_CLIENT_AT[1])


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


def centred(d, window):
    """Whether the window's frame stands in the middle of the screen. The program centres the
    frame Windows gives it; under Wine that is Wine's reckoning of a Windows frame, while openbox
    draws its own, with a taller title bar and a thicker bottom edge than its sides: across the two
    agree, down they differ by up to 5 pixels."""
    across, down = centring_error(d, window)
    return abs(across) <= 1 and abs(down) <= 5


def check_fixed_border(d, window, name, maximise_allowed):
    sizes = hints(d, window)
    geometry = d.x_geometry(window)[2:]
    check(sizes.get("minimum") == geometry and sizes.get("maximum") == geometry,
          "%s asks for a fixed size %s, not %s" % (name, geometry, sizes))
    actions = d.allowed_actions(window)
    check("_NET_WM_ACTION_RESIZE" not in actions, "%s can be resized: %s" % (name, actions))
    check(("_NET_WM_ACTION_MAXIMIZE_HORZ" in actions) == maximise_allowed,
          "%s maximising allowed: %s" % (name, actions))


def box_pixels(d, shot, left, top, width, height):
    """The screen's pixels in a box, row by row, left to right: red, green and blue, a byte each."""
    d.screenshot(shot)
    data = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                           "+repage", "-depth", "8", "ppm:-"],
                          stdout=subprocess.PIPE, check=True).stdout
    return data.split(b"\n", 3)[3]


def caption_rows(d, about, shot):
    """The rows of pixels of About's caption, each a list of (red, green, blue), left to right."""
    x, y, width, _ = d.x_geometry(about)
    across, down = width - 2 * ABOUT_BORDER, ABOUT_CAPTION_HEIGHT
    raw = box_pixels(d, shot, x + ABOUT_BORDER, y + ABOUT_BORDER, across, down)
    return [[tuple(raw[3 * (r * across + i):3 * (r * across + i) + 3]) for i in range(across)]
            for r in range(down)]


def check_caption_without_buttons(d, about, shot):
    """openbox draws no frame around About (it would put a minimise and a maximise on it), and
    Wine draws the caption in About's X window: a bar of one colour above the client area, its
    text at the left, and no button at the right (Windows draws a button's grey face)."""
    check(d.frame_extents(about) == (0, 0, 0, 0) and not d.title_bar_boxes(about),
          "openbox draws no frame around About: extents %s, boxes %s"
          % (d.frame_extents(about), d.title_bar_boxes(about)))
    actions = d.allowed_actions(about)
    check("_NET_WM_ACTION_SHADE" not in actions, "About cannot be rolled up: %s" % actions)
    rows = caption_rows(d, about, shot)
    bar = rows[0][-1]
    right = {pixel for row in rows for pixel in row[-80:]}
    check(bar[2] > 128 and bar[2] > bar[0] + 64 and right == {bar},
          "the right end of About's caption is bare %s, no button on it: %s"
          % (bar, sorted(right)[:6]))
    text = sum(pixel != bar for row in rows for pixel in row[:120])
    check(text > 60, "About's caption shows its title at the left: %d pixels of text" % text)


def click_ok(d, about):
    """Clicks OK once About shows it, and waits until About has closed."""
    screen = Screen()
    d.wait_for(lambda: screen.red_corner(*ok_corner_box(d, about)) == (4, 4), 10,
               "About shows OK")
    d.xdotool("mousemove", "--window", about, *in_about(OK), "click", "1")
    d.wait_for(lambda: not windows_titled(d, ABOUT_TITLE), 10, "OK closes About")


def stopwatch_zero_strokes(d, shot, left, top):
    """The first "0" of the stopwatch, green in the top left of the main window's client area
    (left, top on the screen): how thick its left side is across and its top is down, in pixels;
    None while the stopwatch is not drawn."""
    width, height = 330, 90
    raw = box_pixels(d, shot, left, top, width, height)

    def channels(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return (0, 0, 0)
        return tuple(raw[(y * width + x) * 3:(y * width + x) * 3 + 3])

    def green(x, y):
        red, grn, blue = channels(x, y)
        return grn > 128 and red < 128 and blue < 128

    def ink(x, y):
        """How much of the pixel the green covers, 0 to 1, on the window's grey: the green
        channel's lead over the other two."""
        red, grn, blue = channels(x, y)
        return max(0, grn - max(red, blue)) / 255

    columns = [x for x in range(width) if any(green(x, y) for y in range(height))]
    if not columns:
        return None
    first = right = columns[0]
    while any(green(right + 1, y) for y in range(height)):
        right += 1
    rows = [y for y in range(height) for x in range(first, right + 1) if green(x, y)]
    middle_row, middle_column = (min(rows) + max(rows)) // 2, (first + right) // 2

    def stroke(points):
        """The first stroke met along the points, its blended edge pixels counted by how much
        they cover: a level more or less at an edge moves the figure by a 255th of a pixel,
        where a count of the pixels past a threshold would move it by a whole one."""
        thickness = 0
        for point in points:
            if ink(*point) > 0:
                thickness += ink(*point)
            elif thickness:
                break
        return thickness

    return (stroke([(x, middle_row) for x in range(first - 1, right + 2)]),
            stroke([(middle_column, y) for y in range(min(rows) - 1, max(rows) + 2)]))


def fresh_prefix(wine_run, base, name, scaled=False):
    """A prefix of its own for one life of the program, from the pristine copy of the base
    prefix; scaled, at 150 % with only the font names Wine itself has."""
    prefix = os.path.abspath(base) + "-" + name
    subprocess.run([wine_run, "--prefix", prefix, "--fresh-from", base]
                   + (["--scaled"] if scaled else []), check=True)
    return prefix


def main():
    wine_run, base, program = sys.argv[1:4]
    desktop.require("convert", "xwininfo")
    # The scaled window, 942 x 761 with its frame, needs a screen larger than 1024 x 768.
    lives = [("window", run, False, "1024x768"),
             ("destroyed", run_destroyed_main, False, "1024x768"),
             ("scaled", run_scaled, True, "1280x1024")]
    for name, life, scaled, size in lives:
        prefix = fresh_prefix(wine_run, base, name, scaled)
        try:
            with desktop.Desktop(size=size) as d:
                try:
                    life(WineFramedAbout(d), wine_run, prefix, program)
                finally:
                    # Wine's own processes end before the display does.
                    subprocess.run(["wineserver", "--kill"],
                                   env=dict(os.environ, WINEPREFIX=prefix))
        finally:
            shutil.rmtree(prefix, ignore_errors=True)
    desktop.finish()


def start_main(d, wine_run, prefix, program):
    """Starts the program; its process, its main window and the height of its menu bar."""
    started = d.start(wine_run, "--prefix", prefix, program)
    d.wait_for(lambda: windows_titled(d, MAIN_TITLE), 60, "the main window appears")
    main_window = windows_titled(d, MAIN_TITLE)[0]
    d.wait_for(lambda: d.frame_extents(main_window) != (0, 0, 0, 0), 10,
               "openbox frames the main window")
    d.wait_for(lambda: d.client_geometry(main_window)[3] > 488, 10, "the menu bar is laid out")
    return started, main_window, d.client_geometry(main_window)[3] - 488


def open_about(d, main_window, menu):
    # "?" is the menu bar's only item, at its left.
    d.xdotool("mousemove", "--window", main_window, 10, menu // 2, "click", "1")
    d.wait_for(lambda: windows_titled(d, ABOUT_TITLE), 20, "About opens")
    return windows_titled(d, ABOUT_TITLE)[0]


def wait_above_and_active(d, about, timeout=5):
    return wait_until(d, lambda: on_top_and_active(d, about), timeout)


def states_while(d, window, action, settle=0.5):
    """Every state the window's _NET_WM_STATE went through while `action` ran and `settle`
    seconds after it (xprop -spy prints the property at each change), however briefly."""
    spy = subprocess.Popen(["xprop", "-spy", "-id", str(window), "_NET_WM_STATE"],
                           stdout=subprocess.PIPE, text=True)
    try:
        time.sleep(0.2)
        action()
        time.sleep(settle)
    finally:
        spy.terminate()
    return spy.communicate()[0]


def check_about_never_rolled_up(d, main_window, about, ball_at_top, start):
    """About is never rolled up to a title bar: openbox rolls up only a window it draws a title
    bar for, and Wine draws About's caption. openbox's gesture (the mouse wheel over the title
    bar) and a pager (_NET_WM_STATE_SHADED) leave it as it was, and so does a click on the main
    window after either, in the window or on its title bar (openbox's frame): in its place, above
    the main window and active, its OK on the screen, while the main window still takes no
    input. With openbox's title bar on About, both rolled About up."""
    place = d.client_geometry(about)
    screen = Screen()
    ok_box = ok_corner_box(d, about)

    def by_wheel():
        x, y, width, _ = d.frame_geometry(about)
        d.xdotool("mousemove", x + width // 2, y + 8, "click", "4")

    def in_window():
        d.xdotool("mousemove", "--window", main_window, BESIDE_ABOUT[0], BESIDE_ABOUT[1],
                  "click", "1")

    def on_title_bar():
        x, y, _, _ = d.frame_geometry(main_window)
        d.xdotool("mousemove", x + 40, y + 8, "click", "1")

    cases = [("not rolled up", None),
             ("rolled up by the mouse wheel over its title bar", by_wheel),
             ("rolled up by a pager",
              lambda: WindowMessages().change_state(about, True, "_NET_WM_STATE_SHADED"))]
    clicks = [("in the main window", in_window), ("on the main window's title bar", on_title_bar)]
    for name, roll_up in cases:
        for where, click in clicks:
            for attempt in range(2):
                what = "About %s, click %d %s" % (name, attempt + 1, where)
                if roll_up:
                    check("_NET_WM_STATE_SHADED" not in states_while(d, about, roll_up),
                          "%s: openbox leaves About as it was" % what)
                click()
                check(wait_until(d, lambda: "_NET_WM_STATE_SHADED" not in d.state(about)
                                 and screen.red_corner(*ok_box) == (4, 4), 3),
                      "%s: About is whole with OK on the screen where it was (state %s, OK's "
                      "corner at %s)" % (what, d.state(about), screen.red_corner(*ok_box)))
                check(d.client_geometry(about) == place,
                      "%s: About stays at %s, not %s" % (what, place, d.client_geometry(about)))
                check(wait_above_and_active(d, about),
                      "%s: About is above the main window and active (stacking %s, active %s)"
                      % (what, d.stacking(), d.active()))
    shots = os.environ.get("STOKES_SCREENSHOTS")
    if shots:
        d.screenshot(os.path.join(shots, "about-unrolled-wine.png"))
    # Unrolled, About still blocks the main window: «Старт» does not start the ball.
    start()
    check(not wait_until(d, lambda: not ball_at_top(), 1),
          "behind the unrolled About a click on «Старт» does nothing")
    check(wait_above_and_active(d, about) and "_NET_WM_STATE_SHADED" not in d.state(about),
          "a click on «Старт» leaves About unrolled, above and active")


def drag(d, window, grip, offset, alt=False):
    """Drags the window by a point of its frame (grip, from the frame's top left) in five steps
    of a fifth of the offset, as a hand on the mouse does; with Alt held, openbox's move by any
    point of the window."""
    x, y, _, _ = d.frame_geometry(window)
    d.xdotool("mousemove", x + grip[0], y + grip[1], *(["keydown", "alt"] if alt else []),
              "mousedown", "1")
    for step in range(1, 6):
        d.xdotool("mousemove", x + grip[0] + offset[0] * step // 5,
                  y + grip[1] + offset[1] * step // 5)
        time.sleep(0.05)
    d.xdotool("mouseup", "1", *(["keyup", "alt"] if alt else []))


def check_dragged_windows_stay(d, main_window, about):
    """A window dragged by the user stays where it is put: the program takes a window put full
    screen back to its place, and under Wine it knows the full screen only by the move, so a move
    of the user's must not be taken for one. Each drag is undone by the next."""
    cases = [("the main window", main_window, "by its title bar", False, (-40, 30)),
             ("the main window", main_window, "with Alt", True, (40, -30)),
             ("About", about, "by its title bar", False, (-40, 30)),
             ("About", about, "with Alt", True, (40, -30))]
    for name, window, how, alt, offset in cases:
        before = d.frame_geometry(window)
        width = before[2]
        grip = (60, 100) if alt else (width // 3, 8)
        drag(d, window, grip, offset, alt)
        expected = (before[0] + offset[0], before[1] + offset[1]) + before[2:]
        wait_until(d, lambda: d.frame_geometry(window) == expected, 3)
        time.sleep(0.5)
        check(d.frame_geometry(window) == expected and
              not d.state(window) & {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT"},
              "%s dragged %s by %s stays at %s: %s, state %s"
              % (name, how, offset, expected, d.frame_geometry(window), d.state(window)))


def run(d, wine_run, prefix, program):
    shot = os.path.join(prefix, "screen.png")
    started, main_window, menu = start_main(d, wine_run, prefix, program)
    x, y, width, height = d.client_geometry(main_window)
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

    about = open_about(d, main_window, menu)
    d.wait_for(lambda: d.x_geometry(about)[2:] == ABOUT_X_WINDOW, 10,
               "About's X window holds its frame, %d x %d" % ABOUT_X_WINDOW)
    check(d.client_geometry(about)[2:] == (442, 271), "About's client area is 442 x 271")
    d.wait_for(lambda: centred(d, about), 10, "About stands centred with its frame")
    check_fixed_border(d, about, "About", maximise_allowed=False)
    check_caption_without_buttons(d, about, shot)
    shots = os.environ.get("STOKES_SCREENSHOTS")
    if shots:
        d.screenshot(os.path.join(shots, "frames-wine.png"))
    check_raised_main_stays_below(d, main_window, about)
    # While About is open a click on the main window leaves About above it and active.
    for attempt in range(2):
        click(main_window, BESIDE_ABOUT)
        time.sleep(0.3)
        check(wait_above_and_active(d, about),
              "click %d on the main window behind About leaves About above and active "
              "(stacking %s, active %s)" % (attempt + 1, d.stacking(), d.active()))
    # The main window refuses to close, and About stays active.
    WindowMessages().send(main_window)
    time.sleep(0.3)
    check(wait_above_and_active(d, about), "About is active after the main window's close")
    check(started.alive() and windows_titled(d, MAIN_TITLE) == [main_window],
          "the main window refuses to close while About is open")
    check_about_never_rolled_up(d, main_window, about, lambda: ball_at(BALL_AT_TOP),
                                     lambda: click(main_window, START, menu))
    seen = ok_press_seen(d, about, in_about(OK), lambda: not windows_titled(d, ABOUT_TITLE))
    check((6, 6) in seen, "the pressed OK, 2 pixels right and down, reaches the screen before "
                          "About closes (its corner was seen at %s)" % seen)
    d.wait_for(lambda: not windows_titled(d, ABOUT_TITLE), 10, "OK closes About")

    # Minimised by the window manager, About or the main window, the two stay minimised together
    # (openbox minimises an owned window with its owner), and the main window's task-bar entry
    # (_NET_ACTIVE_WINDOW) brings both back: a minimise by the window manager must not bring
    # About back on its own.
    about = open_about(d, main_window, menu)
    wait_above_and_active(d, about)
    place = d.client_geometry(about)
    for name, window in (("About", about), ("the main window", main_window)):
        d.xdotool("windowminimize", window)
        d.wait_for(lambda: "_NET_WM_STATE_HIDDEN" in d.state(window), 5,
                   "openbox minimises %s" % name)
        time.sleep(0.5)
        check({"_NET_WM_STATE_HIDDEN"} <= d.state(about) & d.state(main_window),
              "%s minimised by the window manager, both windows stay minimised (About %s, the "
              "main window %s)" % (name, d.state(about), d.state(main_window)))
        d.xdotool("windowactivate", main_window)
        # openbox draws the way back from the task bar: About stands in its place at the end.
        check(wait_above_and_active(d, about) and "_NET_WM_STATE_HIDDEN" not in d.state(about)
              and "_NET_WM_STATE_HIDDEN" not in d.state(main_window)
              and wait_until(d, lambda: d.client_geometry(about) == place, 3),
              "after %s was minimised the main window's task-bar entry brings both back, About "
              "in its place %s above and active (About %s at %s, the main window %s, active %s)"
              % (name, place, d.state(about), d.client_geometry(about), d.state(main_window),
                 d.active()))
    click_ok(d, about)

    # About's X window destroyed by another client: the main window takes input again.
    about = open_about(d, main_window, menu)
    d.xdotool("windowclose", about)
    d.wait_for(lambda: about not in windows_titled(d, ABOUT_TITLE), 5, "About's X window is gone")
    again = []

    def opens_again():
        d.xdotool("mousemove", "--window", main_window, 10, menu // 2, "click", "1")
        time.sleep(0.5)
        again[:] = windows_titled(d, ABOUT_TITLE)
        return bool(again)

    check(wait_until(d, opens_again, 5),
          "after About's X window was destroyed \"?\" opens a new one")
    if again:
        wait_above_and_active(d, again[0])
        click_ok(d, again[0])

    # Neither window can be maximised or put full screen, nor the main window maximised by a double
    # click, and both still move where the user drags them. Wine tells the program of a full
    # screen by nothing but a move: without the program's own check both windows stayed full
    # screen.
    # First where openbox placed them, then after a drag, since the program knows where a window
    # stands only by the moves it hears of.
    about = open_about(d, main_window, menu)
    wait_above_and_active(d, about)
    check_neither_window_enlarged(d, main_window, about, WindowMessages(),
                                  lambda: bool(windows_titled(d, ABOUT_TITLE)))
    about = open_about(d, main_window, menu)
    wait_above_and_active(d, about)
    check_dragged_windows_stay(d, main_window, about)
    check_neither_window_enlarged(d, main_window, about, WindowMessages(),
                                  lambda: bool(windows_titled(d, ABOUT_TITLE)), ["full screen"])

    WindowMessages().send(main_window)
    status = started.wait(30)
    check(status == 0, "closing the main window ends the program (status %s)" % status)


def run_destroyed_main(d, wine_run, prefix, program):
    """The main window's X window destroyed by another client while About is open: the program
    ends as when the main window is closed."""
    started, main_window, menu = start_main(d, wine_run, prefix, program)
    open_about(d, main_window, menu)
    d.xdotool("windowclose", main_window)
    status = started.wait(30)
    check(status == 0, "the main window's X window destroyed ends the program (status %s)"
                       % status)


def run_scaled(d, wine_run, prefix, program):
    """At 150 %: the window scales, and the texts meant to be sans are not drawn in a serif. The
    stopwatch's "0" tells the two apart: a sans-serif face draws its sides and its top about as
    thick (Tahoma: 2.6 and 2.1 pixels of ink), a serif face its sides about three times as
    thick as its top (3.9 and 1.4 in Liberation Serif Bold at 27 pixels)."""
    shot = os.path.join(prefix, "screen.png")
    started, main_window, _ = start_main(d, wine_run, prefix, program)
    x, y, width, height = d.client_geometry(main_window)
    menu = height - 732
    check(width == 942, "at 150 %% the client area is 942 wide, not %d" % width)
    strokes = []
    d.wait_for(lambda: strokes.append(stopwatch_zero_strokes(d, shot, x, y + menu)) or strokes[-1],
               10, "the stopwatch is drawn")
    across, down = strokes[-1]
    figures = ("its \"0\" is %.2f pixels thick at the side and %.2f at the top"
               % (across, down))
    print("At 150 %%: %s" % figures)
    check(0 < across <= 2 * down,
          "at 150 %% the stopwatch is drawn in a sans-serif face: %s" % figures)
    WindowMessages().send(main_window)
    status = started.wait(30)
    check(status == 0, "closing the scaled main window ends the program (status %s)" % status)


if __name__ == "__main__":
    main()
