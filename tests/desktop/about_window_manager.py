# SPDX-License-Identifier: GPL-3.0-or-later
"""The About window and the disabled main window under a real window manager (openbox): About
stays above the main window however the main window is clicked, closed or activated, opens
centred every time, closes on every close request, and however it ends the main window takes
input again."""

import ctypes
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

MAIN_TITLE = "Демонстрация"
ABOUT_TITLE = "О программе"
CYCLES = 30


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
        ("pad", ctypes.c_long * 24),  # an XEvent is 24 longs; this is more than enough
    ]


class WindowMessages:
    """Client messages: WM_DELETE_WINDOW to a client, as the window manager sends it for its close
    button, Alt+F4 or a pager's close; and to openbox, a request to take a window's frame off or
    put it back, which changes the frame after the window is shown, as a slow window manager
    does."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_long, ctypes.c_void_p]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise desktop.Failure("cannot open the X display")
        self.protocols = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.delete = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.state = self.x.XInternAtom(self.display, b"_NET_WM_STATE", 0)
        self.undecorated = self.x.XInternAtom(self.display, b"_OB_WM_STATE_UNDECORATED", 0)
        self.root = self.x.XDefaultRootWindow(self.display)

    def _send(self, window, message_type, data, to):
        event = _ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = message_type
        event.format = 32
        for index, value in enumerate(data):
            event.data[index] = value
        # To the root, as the window manager wants it: SubstructureNotify | SubstructureRedirect.
        mask = 0 if to == window else (1 << 19) | (1 << 20)
        self.x.XSendEvent(self.display, to, 0, mask, ctypes.byref(event))
        self.x.XFlush(self.display)

    def send(self, window):
        """WM_DELETE_WINDOW, at CurrentTime."""
        self._send(window, self.protocols, [self.delete, 0], window)

    def set_undecorated(self, window, undecorated):
        self._send(window, self.state, [1 if undecorated else 0, self.undecorated, 0, 2],
                   self.root)

    def change_state(self, window, add, *states):
        """Asks the window manager, as a pager does, to add (or take off) one or two states of
        _NET_WM_STATE: _NET_WM_STATE_SHADED, _NET_WM_STATE_FULLSCREEN..."""
        atoms = [self.x.XInternAtom(self.display, name.encode(), 0) for name in states]
        self._send(window, self.state, [1 if add else 0, *atoms, *[0] * (2 - len(atoms)), 2],
                   self.root)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Reads pixels of the screen straight from the X server, in about a millisecond, so that a
    picture shown for an eighth of a second is seen."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        self.root = self.x.XDefaultRootWindow(self.display)

    def red_corner(self, left, top, width, height):
        """The upper left corner of the pure red pixels in the box, relative to it, or None."""
        image = self.x.XGetImage(self.display, self.root, left, top, width, height,
                                 0xFFFFFFFF, 2)  # ZPixmap: 32 bits a pixel, blue first
        row = image.contents.bytes_per_line
        data = ctypes.string_at(image.contents.data, row * height)
        self.x.XFree(image.contents.data)
        self.x.XFree(image)
        # Blue, green, red: pure red.
        red = [(x, y) for y in range(height) for x in range(width)
               if data[y * row + 4 * x:y * row + 4 * x + 3] == b"\x00\x00\xff"]
        return (min(x for x, _ in red), min(y for _, y in red)) if red else None


def ok_corner_box(d, about):
    """A box around the released OK's upper left corner, at 384, 224 in About's client area,
    which is at 4, 4 in the box."""
    x, y = d.client_geometry(about)[:2]
    return (x + 380, y + 220, 12, 12)


def ok_press_seen(d, about, ok, closed):
    """Clicks OK and watches its corner until About has closed: the press moves it 2 pixels right
    and down for an eighth of a second before the window closes. `ok` is the place clicked in
    About, `closed` tells when About has closed. The positions seen, in order."""
    screen = Screen()
    box = ok_corner_box(d, about)
    d.wait_for(lambda: screen.red_corner(*box) == (4, 4), 10, "About shows OK")
    seen = []
    clicker = subprocess.Popen(["xdotool", "mousemove", "--window", str(about), str(ok[0]),
                                str(ok[1]), "click", "1"])
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        corner = screen.red_corner(*box)
        if not seen or seen[-1] != corner:
            seen.append(corner)
        if clicker.poll() is not None and closed():
            break
    clicker.wait()
    return seen


def centring_error(d, window):
    """How far, in pixels, the window's frame stands from the middle of the screen."""
    x, y, width, height = d.frame_geometry(window)
    screen_width, screen_height = d.screen_size()
    return (2 * x + width - screen_width) / 2, (2 * y + height - screen_height) / 2


def about_windows(d, program):
    return [w for w in d.windows(program.pid) if ABOUT_TITLE in d.title(w)]


def open_about(d, main, program):
    d.xdotool("mousemove", "--window", main, 8, 9, "click", "1")
    return d.window(ABOUT_TITLE, program.pid)


def wait_until_shut(d, program, about, timeout):
    try:
        d.wait_for(lambda: about not in d.windows(program.pid), timeout, "About closes")
        return True
    except desktop.Failure:
        return False


def on_top_and_active(d, about):
    stacking = d.stacking()
    return bool(stacking) and stacking[-1] == about and d.active() == about


def wait_until(d, condition, timeout):
    try:
        d.wait_for(condition, timeout)
        return True
    except desktop.Failure:
        return False


def wait_on_top_and_active(d, about, timeout=3):
    return wait_until(d, lambda: on_top_and_active(d, about), timeout)


def click_beside_about(d, main):
    # Inside the main window's client area, left of the centred About window.
    d.xdotool("mousemove", "--window", main, 40, 300, "click", "1")


def check_clicks_bring_about_forward(d, program, main, shots):
    about = open_about(d, main, program)
    d.wait_for(lambda: on_top_and_active(d, about), 5, "About opens above the main window")
    for attempt in range(3):
        click_beside_about(d, main)
        time.sleep(0.3)
        desktop.check(wait_on_top_and_active(d, about),
                      "click %d on the disabled main window: About stays above it and active "
                      "(stacking %s, active %s)" % (attempt + 1, d.stacking(), d.active()))
    if shots:
        d.screenshot(os.path.join(shots, "about-above-clicked-main.png"))
    return about


def check_close_requests_to_main_refused(d, program, main, about, closer):
    frame_x, frame_y, frame_width, _ = d.frame_geometry(main)
    # openbox's close button stands at the right end of the title bar.
    close_button = (frame_x + frame_width - 10, frame_y + 10)
    ways = [
        ("the close button", lambda: d.xdotool("mousemove", *close_button, "click", "1")),
        ("WM_DELETE_WINDOW", lambda: closer.send(main)),
    ]
    for name, request in ways:
        request()
        time.sleep(0.5)
        desktop.check(program.alive(), "closing the main window by %s while About is open "
                                       "leaves the program running" % name)
        if not program.alive():
            return
        desktop.check(about in d.windows(program.pid),
                      "closing the main window by %s leaves About open" % name)
        desktop.check(wait_on_top_and_active(d, about),
                      "closing the main window by %s brings About forward" % name)


def bring_main_back(d, main):
    """What a user does to get the main window back: a click on it, or, where the window manager
    has minimised it, its task-bar entry (_NET_ACTIVE_WINDOW)."""
    if "_NET_WM_STATE_HIDDEN" in d.state(main):
        d.xdotool("windowactivate", main)
    else:
        click_beside_about(d, main)


def check_minimised_about_comes_back(d, program, main, about):
    """A window manager asked to minimise About (WM_CHANGE_STATE, as a pager asks) refuses, as
    openbox does for the toolbar it takes About for, or minimises it, alone or with its owner:
    either way About is above the main window and active once the main window is brought back."""
    d.xdotool("windowminimize", about)
    time.sleep(0.5)
    bring_main_back(d, main)
    desktop.check(wait_on_top_and_active(d, about),
                  "a minimised About comes back above the main window when the main window is "
                  "brought back (state %s, main window %s)" % (d.state(about), d.state(main)))
    desktop.check("_NET_WM_STATE_HIDDEN" not in d.state(about) | d.state(main),
                  "neither window is left minimised")


def check_frames(d, main, about, shots):
    """What openbox draws and allows: About a title bar with its icon, caption and close button,
    no minimise, no maximise, no resizing; the main window no maximising and no resizing (openbox
    keeps a maximise button's place beside the minimise button, drawn disabled)."""
    boxes = d.title_bar_boxes(about)
    x, _, width, _ = d.frame_geometry(about)
    desktop.check(len(boxes) == 2 and boxes[0] < x + width // 2 < boxes[1],
                  "About's title bar shows its icon at the left and one button, close, at the "
                  "right: boxes at %s on a frame %d wide from %d" % (boxes, width, x))
    actions = d.allowed_actions(about)
    for action in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE", "FULLSCREEN"):
        desktop.check("_NET_WM_ACTION_" + action not in actions,
                      "About cannot be %s: %s" % (action.lower(), sorted(actions)))
    desktop.check("_NET_WM_ACTION_CLOSE" in actions, "About can be closed: %s" % sorted(actions))
    actions = d.allowed_actions(main)
    for action in ("MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"):
        desktop.check("_NET_WM_ACTION_" + action not in actions,
                      "the main window cannot be %s: %s" % (action.lower(), sorted(actions)))
    desktop.check("_NET_WM_ACTION_MINIMIZE" in actions,
                  "the main window can be minimised: %s" % sorted(actions))
    if shots:
        d.screenshot(os.path.join(shots, "frames-openbox.png"))


def check_raised_main_stays_below(d, main, about):
    """A raise of the main window from outside (a task bar, a pager) leaves About above it."""
    below = 0
    for _ in range(10):
        d.xdotool("windowraise", main)
        time.sleep(0.1)
        stacking = d.stacking()
        below += main in stacking and about in stacking and \
            stacking.index(main) < stacking.index(about)
    desktop.check(below == 10, "the main window raised from outside stays below About: %d of 10 "
                               "(stacking %s)" % (below, d.stacking()))


def check_rolled_up_about_unrolled(d, main, about, closer):
    """About rolled up to its title bar, by openbox's own gesture (the mouse wheel over the title
    bar) or by a pager (_NET_WM_STATE_SHADED): the first click on the main window unrolls it,
    above and active."""
    x, y, width, _ = d.frame_geometry(about)
    # openbox's wheel rolls About up and gives the focus away, to the main window, which brings
    # About forward at once: the roll-up may be over before it can be seen.
    ways = [("the mouse wheel over its title bar", False,
             lambda: d.xdotool("mousemove", x + width // 2, y + 8, "click", "4")),
            ("a pager", True, lambda: closer.change_state(about, True, "_NET_WM_STATE_SHADED"))]
    for name, stays, roll_up in ways:
        roll_up()
        if stays and not desktop.check(
                wait_until(d, lambda: "_NET_WM_STATE_SHADED" in d.state(about), 3),
                "openbox rolls About up by %s" % name):
            continue
        time.sleep(0.3)
        click_beside_about(d, main)
        desktop.check(wait_until(d, lambda: "_NET_WM_STATE_SHADED" not in d.state(about), 3)
                      and wait_on_top_and_active(d, about),
                      "About rolled up by %s is unrolled by the first click on the main window "
                      "(state %s, active %s)" % (name, d.state(about), d.active()))


ENLARGEMENTS = {"maximised": ["_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT"],
                "full screen": ["_NET_WM_STATE_FULLSCREEN"]}


def check_neither_window_enlarged(d, main, about, closer, about_shown,
                                  enlargements=("maximised", "full screen")):
    """Neither window can be maximised or put full screen by what a window manager offers: a
    pager's request or a double click on the title bar; each keeps its size and place.
    `about_shown` tells whether About is on the screen; About is closed at the end."""
    for name, window in (("the main window", main), ("About", about)):
        before = d.frame_geometry(window)
        for what in enlargements:
            states = ENLARGEMENTS[what]
            closer.change_state(window, True, *states)
            time.sleep(0.5)
            state = d.state(window)
            desktop.check(not state & {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_HORZ",
                                       "_NET_WM_STATE_MAXIMIZED_VERT"}
                          and d.frame_geometry(window) == before,
                          "%s asked to be %s keeps its size and place %s: %s, state %s"
                          % (name, what, before, d.frame_geometry(window), state))
    x, y, width, _ = d.frame_geometry(main)
    before = d.frame_geometry(main)
    # openbox maximises a window on a double click on its title bar; About is open, so a click on
    # the main window brings About forward: the double click goes to a main window of its own.
    closer.send(about)
    d.wait_for(lambda: not about_shown(), 5, "About closes")
    d.xdotool("mousemove", x + width // 3, y + 8, "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.5)
    desktop.check(d.frame_geometry(main) == before and
                  "_NET_WM_STATE_MAXIMIZED_VERT" not in d.state(main),
                  "a double click on the main window's title bar leaves it as it was %s: %s"
                  % (before, d.frame_geometry(main)))


def minimise_while_stopped(d, program, window):
    """Minimises a window of the program while the program is stopped, so that the window manager
    has hidden it before the program can answer. True when it was hidden."""
    os.kill(program.pid, signal.SIGSTOP)
    try:
        d.xdotool("windowminimize", window)
        d.wait_for(lambda: "_NET_WM_STATE_HIDDEN" in d.state(window), 3, "the window is hidden")
        return True
    except desktop.Failure:
        return False
    finally:
        os.kill(program.pid, signal.SIGCONT)


def check_about_never_stays_minimised(d, program, main):
    """About has no minimise button, but a window manager can minimise it all the same, and with
    the main window: whichever of the two openbox minimises (the program stopped meanwhile, so
    that openbox surely hides it first), and after the window manager was replaced, About is
    never left minimised behind a main window on the screen, and the main window's task-bar entry
    brings both back, About above and active. The new openbox frames About as the first did."""
    about = open_about(d, main, program)
    d.wait_for(lambda: on_top_and_active(d, about), 5, "About opens above the main window")
    # openbox minimises the main window with About, and refuses to minimise About, a toolbar.
    cases = [("the main window", main, False), ("About", about, False),
             ("About, after the window manager was replaced", about, True)]
    for case, window, replace in cases:
        if replace:
            d.replace_window_manager([main, about])
            desktop.check(len(d.title_bar_boxes(about)) == 2,
                          "the new openbox frames About with its icon and close button only: "
                          "boxes at %s" % d.title_bar_boxes(about))
        hidden = minimise_while_stopped(d, program, window)
        if window == main and not desktop.check(hidden, "openbox minimises %s" % case):
            continue
        time.sleep(0.5)
        desktop.check("_NET_WM_STATE_HIDDEN" in d.state(main) or
                      "_NET_WM_STATE_HIDDEN" not in d.state(about),
                      "with %s minimised About is not left minimised behind the main window "
                      "(About %s, main window %s)" % (case, d.state(about), d.state(main)))
        bring_main_back(d, main)
        desktop.check(wait_on_top_and_active(d, about) and
                      "_NET_WM_STATE_HIDDEN" not in d.state(about) | d.state(main),
                      "with %s minimised, the main window brought back brings About back "
                      "(state %s, active %s)" % (case, d.state(about), d.active()))


def note_off_centre(d, window, off_centre, when):
    # The program answers the window manager's moves in its own time: a machine under load may
    # take a moment, a window that stays off centre is the fault.
    def centred():
        error = centring_error(d, window)
        return max(abs(error[0]), abs(error[1])) <= 0.5

    try:
        d.wait_for(centred, 2, "the window is centred")
    except desktop.Failure:
        off_centre.append((when, centring_error(d, window), d.frame_geometry(window)))


def check_main_window_centred(d, main, closer):
    off_centre = []
    note_off_centre(d, main, off_centre, "at start")
    for undecorated in (True, False):
        closer.set_undecorated(main, undecorated)
        time.sleep(0.3)
        note_off_centre(d, main, off_centre, "undecorated %s" % undecorated)
    desktop.check(not off_centre, "the main window stays centred as its frame changes %s"
                                  % off_centre)


def check_open_centred_close_by_window_manager(d, program, main, closer, openbox):
    off_centre = []
    ignored = 0
    for cycle in range(CYCLES):
        slow = cycle % 3 == 2
        if slow:
            # A window manager slow to add its frame: openbox pauses while About is mapped.
            d.xdotool("mousemove", "--window", main, 8, 9, "click", "1")
            time.sleep(0.02)
            os.kill(openbox.pid, signal.SIGSTOP)
            time.sleep(0.3)
            os.kill(openbox.pid, signal.SIGCONT)
            about = d.window(ABOUT_TITLE, program.pid)
        else:
            about = open_about(d, main, program)
        time.sleep(0.3)
        note_off_centre(d, about, off_centre, cycle)
        if cycle % 3 == 1:
            # The frame changes after the window is up: off, then on again.
            for undecorated in (True, False):
                closer.set_undecorated(about, undecorated)
                time.sleep(0.25)
                note_off_centre(d, about, off_centre, "%d, undecorated %s" % (cycle, undecorated))
        closer.send(about)
        if not wait_until_shut(d, program, about, 2):
            ignored += 1
            closer.send(about)
            if not wait_until_shut(d, program, about, 2):
                desktop.check(False, "About does not close on a second close request")
                return
    desktop.check(not off_centre, "About stays centred every time: off centre %d times in %d openings "
                                  "%s" % (len(off_centre), CYCLES, off_centre[:5]))
    desktop.check(ignored == 0, "every close request closes About: %d of %d were ignored"
                                % (ignored, CYCLES))


def check_destroyed_about_enables_main(d, program, main):
    about = open_about(d, main, program)
    time.sleep(0.2)
    d.xdotool("windowclose", about)
    time.sleep(0.5)
    desktop.check(program.alive(), "the program survives its About window being destroyed")
    if not program.alive():
        return
    d.xdotool("mousemove", "--window", main, 8, 9, "click", "1")
    try:
        d.window(ABOUT_TITLE, program.pid, timeout=3)
        opened = True
    except desktop.Failure:
        opened = False
    desktop.check(opened, "after About was destroyed the main window takes clicks again")


def check_destroyed_main_ends_program(d, program, main, about_open):
    """Another client destroys the main window (xdotool windowclose): the program ends as when
    the main window is closed, About open or not."""
    if about_open and not about_windows(d, program):
        open_about(d, main, program)
    d.xdotool("windowclose", main)
    status = program.wait(5)
    desktop.check(status == 0, "the main window destroyed%s ends the program (exit status %s)"
                  % (" while About is open" if about_open else "", status))


def check_no_result_message_holds_close(d, program, main, closer):
    """Start without a result (a distance beyond the double range) opens a window-modal message:
    the main window refuses to close while it is open, as a window behind a modal dialog does on
    Windows, and closes once the message is answered."""
    _, _, width, height = d.client_geometry(main)
    menu_bar = height - 488
    # The field L (6600, 2880 twips) and "Старт" (5880, 4080), in the window's pixels.
    d.xdotool("mousemove", "--window", main, 440 + 40, menu_bar + 192 + 9, "click", "1")
    d.xdotool("key", "--clearmodifiers", "ctrl+a")
    d.xdotool("type", "1E400")
    d.xdotool("mousemove", "--window", main, 392 + 50, menu_bar + 272 + 11, "click", "1")
    messages = []

    def message_shown():
        # It bears the main window's title.
        messages[:] = [w for w in d.windows(program.pid)
                       if w != main and MAIN_TITLE in d.title(w)]
        return bool(messages)

    d.wait_for(message_shown, 5, "the no-result message appears")
    for attempt in range(3):
        closer.send(main)
        time.sleep(0.3)
        desktop.check(program.alive() and main in d.windows(program.pid),
                      "close request %d to the main window while the no-result message is "
                      "open is refused" % (attempt + 1))
    d.wait_for(lambda: d.active() == messages[0], 5, "the message is active")
    d.xdotool("key", "Return")
    d.wait_for(lambda: not message_shown(), 5, "Return answers the message")
    closer.send(main)
    desktop.check(program.wait(5) == 0,
                  "the main window closes after the message is answered (exit status 0)")


def check_ok_press_reaches_screen(d, program, about):
    """The pressed OK is on the screen before About closes, not only painted."""
    # The middle of OK, at 5760, 3360 twips, 345 x 285.
    seen = ok_press_seen(d, about, (395, 233), lambda: about not in d.windows(program.pid))
    desktop.check((6, 6) in seen, "the pressed OK, 2 pixels right and down, reaches the screen "
                                  "before About closes (its corner was seen at %s)" % seen)


def start(d, program_path):
    program = d.start(program_path)
    main_window = d.window(MAIN_TITLE, program.pid)
    d.wait_for(lambda: d.active() == main_window, 5, "the main window is active")
    return program, main_window


# Each group of checks gets a program of its own, so that one fault does not hide others.
def about_stays_above(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    about = check_clicks_bring_about_forward(d, program, main_window, shots)
    check_frames(d, main_window, about, shots)
    check_raised_main_stays_below(d, main_window, about)
    check_rolled_up_about_unrolled(d, main_window, about, closer)
    check_minimised_about_comes_back(d, program, main_window, about)
    check_close_requests_to_main_refused(d, program, main_window, about, closer)
    check_ok_press_reaches_screen(d, program, about)
    program.kill()


def openings(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    check_main_window_centred(d, main_window, closer)
    check_open_centred_close_by_window_manager(d, program, main_window, closer, openbox)
    closer.send(main_window)
    desktop.check(program.wait(5) == 0,
                  "closing the main window with About closed ends the program")
    program.kill()


def destroyed_windows(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    check_destroyed_about_enables_main(d, program, main_window)
    check_destroyed_main_ends_program(d, program, main_window, about_open=True)
    program.kill()

    program, main_window = start(d, program_path)
    check_destroyed_main_ends_program(d, program, main_window, about_open=False)
    program.kill()


def enlargements(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    about = open_about(d, main_window, program)
    check_neither_window_enlarged(d, main_window, about, closer,
                                  lambda: about in d.windows(program.pid))
    program.kill()


def no_result_message(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    check_no_result_message_holds_close(d, program, main_window, closer)
    program.kill()


def minimised(d, program_path, closer, openbox, shots):
    program, main_window = start(d, program_path)
    check_about_never_stays_minimised(d, program, main_window)
    program.kill()


# The checks in two halves of about the same length, each run by ctest on an X display of its
# own, side by side: the thirty openings alone wait about twenty seconds on the window manager.
# The replacement of the window manager comes last, also when both halves run on one display.
PARTS = {
    "openings": [openings],
    "stacking": [about_stays_above, destroyed_windows, enlargements, no_result_message, minimised],
}


def main():
    program_path = sys.argv[1]
    parts = sys.argv[2:] or list(PARTS)
    for part in parts:
        if part not in PARTS:
            sys.exit("unknown part %s: %s" % (part, ", ".join(PARTS)))
    desktop.require("Xvfb", "openbox", "xdotool", "xprop", "xwininfo")
    shots = os.environ.get("STOKES_SCREENSHOTS")
    with desktop.Desktop() as d:
        closer = WindowMessages()
        for part in parts:
            for group in PARTS[part]:
                group(d, program_path, closer, d.window_manager, shots)
    desktop.finish()


if __name__ == "__main__":
    main()
