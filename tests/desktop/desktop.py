# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program in a real X session: Xvfb with the openbox window manager, and when asked the
accessibility bus, for the checks that offscreen Qt cannot make (stacking, activation, closing,
what a screen reader reads). Its Session is also the private X display of every script that
needs one (scripts/x-session).

A check script is run by ctest as `/usr/bin/python3 <script> <program>`; it exits 77, which ctest
counts as skipped, when a tool it needs is missing, and says which.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


class Failure(AssertionError):
    pass


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def require(*commands):
    for command in commands:
        if shutil.which(command) is None:
            skip(command + " is not installed")


def require_module(name):
    try:
        __import__(name)
    except ImportError:
        skip("the Python module " + name + " is not installed")


_failures = []
_checks = 0


def check(condition, message):
    """Records a failed check and goes on, so that one run reports every fault it meets."""
    global _checks
    _checks += 1
    if not condition:
        _failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def finish():
    if _checks == 0:
        print("FAIL: nothing was checked")
        sys.exit(1)
    if _failures:
        print("%d of %d checks failed" % (len(_failures), _checks))
        sys.exit(1)
    print("all %d checks passed" % _checks)
    sys.exit(0)


class Program:
    def __init__(self, process):
        self.process = process
        self.pid = process.pid

    def alive(self):
        return self.process.poll() is None

    def wait(self, timeout):
        """The exit status, or None when the program still runs after `timeout` seconds."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()


# How long a start-up step may take: on a fresh machine under load, Xvfb and openbox have been
# seen to need more than 10 s. The time each step took is reported, so that a slow start shows.
START_TIMEOUT = 30

_libc = ctypes.CDLL(None, use_errno=True)


def end_with_parent():
    """Run in a child between fork and exec: the kernel stops the child when the harness ends,
    even when the harness is killed outright (a ctest timeout) and cannot stop it itself."""
    _libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _ended(status):
    if status < 0:
        return "killed by %s" % signal.Signals(-status).name
    return "status %d" % status


def _state(pid):
    """A running process's state and the kernel function it waits in, from /proc."""
    try:
        with open("/proc/%d/stat" % pid) as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        with open("/proc/%d/wchan" % pid) as wchan:
            return "state %s, waiting in %s" % (state, wchan.read().strip() or "nothing")
    except OSError as error:
        return error.strerror


def _exit_on_signal(number, frame):
    # A clean exit, so that every `with` and `finally` on the way out runs.
    sys.exit(128 + number)


class Session:
    """An X display of its own: Xvfb on a display number it picks itself, a runtime folder of its
    own (XDG_RUNTIME_DIR) and, with `window_manager`, openbox managing the screen. Whatever it
    starts it stops on every way out: a normal end, an exception, a failed start, SIGTERM or
    SIGHUP, and its own death (its children end with it)."""

    def __init__(self, window_manager=True, size="1024x768"):
        self.with_window_manager = window_manager
        self.size = size
        self.display = None
        self.environment = {}
        self.window_manager = None
        self._processes = []
        self._work = None

    def __enter__(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            if signal.getsignal(number) == signal.SIG_DFL:
                signal.signal(number, _exit_on_signal)
        try:
            self._start()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _start(self):
        self._work = tempfile.mkdtemp(prefix="stokes-x-")
        runtime = os.path.join(self._work, "runtime")
        os.mkdir(runtime, 0o700)
        log_path = os.path.join(self._work, "xvfb.log")
        started = time.monotonic()
        # Xvfb picks a free display itself and names it, so that sessions run side by side never
        # take the same one. By default an X server starts afresh whenever its last client leaves,
        # and closes whatever connects meanwhile: a short xprop, the only client, left it while
        # openbox was connecting, and openbox found no display. With -noreset it stays as it is.
        read_end, write_end = os.pipe()
        try:
            with open(log_path, "w") as log:
                self._processes.append(subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
                     "-nolisten", "tcp", "-noreset"],
                    stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    pass_fds=(write_end,), preexec_fn=end_with_parent,
                ))
        finally:
            os.close(write_end)
        with os.fdopen(read_end) as named:
            ready, _, _ = select.select([named], [], [], START_TIMEOUT)
            number = named.readline().strip() if ready else ""
        if not number.isdigit():
            with open(log_path) as log:
                said = log.read().split("\n")
            # Its end of the pipe closed without a number: it is ending.
            why = "it ended" if ready else "no display named within %g s" % START_TIMEOUT
            raise Failure("Xvfb did not start (%s): %s"
                          % (why, " / ".join(line for line in said[-4:] if line)))
        self.display = ":" + number
        self.environment = {"DISPLAY": self.display, "XDG_RUNTIME_DIR": runtime}
        report = "X display %s ready in %.2f s" % (self.display, time.monotonic() - started)
        if self.with_window_manager:
            started = time.monotonic()
            # The window manager's process, for a check that pauses it to play a slow one.
            self.window_manager = self._spawn(["openbox"], "openbox")
            self.wait_for_window_manager(
                self.window_manager,
                lambda: self.root_property("_NET_SUPPORTING_WM_CHECK") is not None,
                "openbox manages the screen")
            report += ", openbox managing it after %.2f s" % (time.monotonic() - started)
        print(report, file=sys.stderr, flush=True)

    def _spawn(self, command, name):
        """Starts a process of the session with its output in `name`.log of the session's folder
        (a second one of the same name in `name`-2.log), where a failed start reads it."""
        path = os.path.join(self._work, name + ".log")
        count = 1
        while os.path.exists(path):
            count += 1
            path = os.path.join(self._work, "%s-%d.log" % (name, count))
        with open(path, "w") as log:
            process = subprocess.Popen(
                command, env=dict(os.environ, **self.environment), stdin=subprocess.DEVNULL,
                stdout=log, stderr=log, preexec_fn=end_with_parent,
            )
        process.log_path = path
        self._processes.append(process)
        return process

    def _said(self, path, lines=6):
        """The last lines a process of the session wrote, on one line, without Xvfb's notes on
        the displays it found taken while it looked for a free one."""
        try:
            with open(path, errors="replace") as log:
                said = [line.strip() for line in log.read().split("\n")
                        if line.strip() and not line.startswith("_XSERVTrans")]
        except OSError as error:
            return "(no output: %s)" % error.strerror
        return " / ".join(said[-lines:]) if said else "(nothing)"

    def wait_for_window_manager(self, process, condition, what):
        """Waits until `condition` holds for the window manager `process`, and says why when it
        does not: that it ended and with which status, or that it still runs and where it waits,
        with the last of what it and Xvfb wrote and what xprop says."""
        deadline = time.monotonic() + START_TIMEOUT
        while not condition():
            status = process.poll()
            if status is not None or time.monotonic() > deadline:
                if status is None:
                    how = "timed out after %g s waiting until %s: openbox still runs (%s)" % (
                        START_TIMEOUT, what, _state(process.pid))
                else:
                    how = "stopped waiting until %s: openbox ended (%s)" % (what, _ended(status))
                raise Failure("%s, on %s. openbox said: %s. Xvfb said: %s. xprop said: %s" % (
                    how, self.display, self._said(process.log_path),
                    self._said(os.path.join(self._work, "xvfb.log")),
                    self._xprop_said("_NET_SUPPORTING_WM_CHECK")))
            time.sleep(0.02)

    def _stop(self):
        while self._processes:
            process = self._processes.pop()
            if process.poll() is None:
                process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self._work:
            shutil.rmtree(self._work, ignore_errors=True)
            self._work = None

    def _xprop_said(self, name):
        result = subprocess.run(
            ["xprop", "-root", name], env=dict(os.environ, **self.environment),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
        )
        return "%s (status %d)" % (result.stdout.strip() or "(nothing)", result.returncode)

    def root_property(self, name):
        output = subprocess.run(
            ["xprop", "-root", name], env=dict(os.environ, **self.environment),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout
        if "#" not in output and "=" not in output:
            return None
        return output.split("#", 1)[-1] if "#" in output else output.split("=", 1)[-1]

    def set_root_property(self, name, text):
        """Sets a text property of the root window, as xrdb sets the resources; None deletes it."""
        change = ["-remove", name] if text is None else ["-f", name, "8s", "-set", name, text]
        subprocess.run(["xprop", "-root", *change], env=dict(os.environ, **self.environment),
                       check=True)

    def wait_for(self, condition, timeout=5, what="the condition holds"):
        deadline = time.monotonic() + timeout
        while True:
            if condition():
                return
            if time.monotonic() > deadline:
                raise Failure("timed out after %g s waiting until %s" % (timeout, what))
            time.sleep(0.02)


class Desktop(Session):
    """A session with openbox for the checks of this process, whose DISPLAY and XDG_RUNTIME_DIR
    become the session's. With accessibility, the script runs again inside a D-Bus session of its
    own, where the accessibility bus starts on demand."""

    def __init__(self, accessibility=False, size="1024x768"):
        require("Xvfb", "openbox", "xdotool", "xprop")
        super().__init__(window_manager=True, size=size)
        self.accessibility = accessibility
        if accessibility:
            require("dbus-run-session")
            require_module("pyatspi")
            if os.environ.get("STOKES_DESKTOP_DBUS") != "1":
                os.environ["STOKES_DESKTOP_DBUS"] = "1"
                os.execvp(
                    "dbus-run-session",
                    ["dbus-run-session", "--", sys.executable] + sys.argv,
                )
        self._programs = []

    def _start(self):
        super()._start()
        os.environ.update(self.environment)
        os.environ.pop("QT_QPA_PLATFORM", None)
        if self.accessibility:
            self._screen_reader_on()

    def _screen_reader_on(self):
        """As in a screen reader user's session: the accessibility bus started for this display,
        with its socket in this session's runtime folder (not in a folder that sessions side by
        side would share), and its flag saying that a screen reader runs, which is what a program
        looks at; no variable forces the program's bridge on."""
        from gi.repository import Gio, GLib

        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "UpdateActivationEnvironment", GLib.Variant("(a{ss})", (self.environment,)),
            None, Gio.DBusCallFlags.NONE, START_TIMEOUT * 1000, None,
        )
        bus.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
            GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                   GLib.Variant("b", True))),
            None, Gio.DBusCallFlags.NONE, START_TIMEOUT * 1000, None,
        )

    def replace_window_manager(self, windows):
        """Starts another openbox with --replace, as a user who restarts the window manager does,
        and waits until it manages the screen in place of the first and has framed `windows`
        anew."""
        before = self.root_property("_NET_SUPPORTING_WM_CHECK")
        frames = {window: self.parent(window) for window in windows}
        replacement = self._spawn(["openbox", "--replace"], "openbox")
        try:
            self.window_manager.wait(START_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the first openbox did not give the screen up; it said: %s"
                          % self._said(self.window_manager.log_path))
        self.window_manager = replacement
        self.wait_for_window_manager(
            replacement,
            lambda: self.root_property("_NET_SUPPORTING_WM_CHECK") not in (None, before),
            "the new openbox manages the screen")
        root = self.root_window()
        self.wait_for(
            lambda: all(self.parent(w) not in (frame, root) for w, frame in frames.items()),
            timeout=START_TIMEOUT, what="the new openbox frames the windows",
        )

    def _tree(self, which, key):
        output = subprocess.run(
            ["xwininfo", "-tree", *which],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout
        for line in output.splitlines():
            if line.strip().startswith(key):
                return int(line.split(":")[1].split()[0], 16)
        return None

    def parent(self, window):
        """The window that holds `window`: a frame of the window manager, or the root window."""
        return self._tree(["-id", str(window)], "Parent window id:")

    def root_window(self):
        return self._tree(["-root"], "Root window id:")

    def _stop(self):
        for program in self._programs:
            program.kill()
        self._programs = []
        super()._stop()

    def start(self, program, *arguments, env=None):
        environment = dict(os.environ)
        environment.pop("QT_QPA_PLATFORM", None)
        # The bus's flag alone turns the program's accessibility on.
        environment.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        environment.setdefault("LANG", "C.UTF-8")
        environment.update(env or {})
        started = Program(subprocess.Popen([program, *arguments], env=environment))
        self._programs.append(started)
        return started

    def xdotool(self, *arguments):
        result = subprocess.run(
            ["xdotool", *[str(a) for a in arguments]], stdout=subprocess.PIPE, text=True
        )
        return result.stdout

    def windows(self, pid):
        """The visible client windows of a process."""
        output = self.xdotool("search", "--all", "--onlyvisible", "--pid", pid, "--name", "")
        return [int(w) for w in output.split()]

    def title(self, window):
        return self.xdotool("getwindowname", window).strip()

    def window(self, title, pid, timeout=10):
        """Waits for a visible window of the process whose title contains `title`."""
        found = []

        def appeared():
            found[:] = [w for w in self.windows(pid) if title in self.title(w)]
            return bool(found)

        self.wait_for(appeared, timeout, "a window titled %r appears" % title)
        return found[0]

    def _ids(self, text):
        ids = []
        for part in (text or "").replace(",", " ").split():
            try:
                ids.append(int(part, 16))
            except ValueError:
                pass
        return [i for i in ids if i != 0]

    def stacking(self):
        """Client windows from bottom to top."""
        return self._ids(self.root_property("_NET_CLIENT_LIST_STACKING"))

    def active(self):
        ids = self._ids(self.root_property("_NET_ACTIVE_WINDOW"))
        return ids[0] if ids else None

    def _window_property(self, window, name):
        """The value of a property of a window as xprop prints it after "=", or None."""
        output = subprocess.run(
            ["xprop", "-id", str(window), name],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
        ).stdout
        return output.split("=", 1)[1] if "=" in output else None

    def state(self, window):
        value = self._window_property(window, "_NET_WM_STATE") or ""
        return {atom.strip() for atom in value.split(",") if atom.strip()}

    def allowed_actions(self, window):
        """What the window manager lets the user do with the window (_NET_WM_ALLOWED_ACTIONS)."""
        value = self._window_property(window, "_NET_WM_ALLOWED_ACTIONS") or ""
        return {action.strip() for action in value.split(",") if action.strip()}

    def title_bar_boxes(self, window):
        """The left edges, on the screen, of the square boxes the window manager shows on the
        window's title bar (openbox: the icon and each button is a window of its own in the
        frame), left to right."""
        frame = self.parent(window)
        if frame in (None, self.root_window()):
            return []
        output = subprocess.run(["xwininfo", "-tree", "-id", str(frame)],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                text=True).stdout
        top = self.client_geometry(window)[1]
        boxes = []
        for line in output.splitlines():
            words = line.split()
            if not words or not words[0].startswith("0x") or len(words) < 2:
                continue
            size, _, place = words[-2].partition("+")
            width, _, height = size.partition("x")
            if not (width.isdigit() and height.isdigit()) or width != height:
                continue
            x, _, y = words[-1].lstrip("+").partition("+")
            # A box of a button's size above the client: on the title bar.
            if not 8 <= int(width) <= 40 or int(y) >= top or not self._viewable(words[0]):
                continue
            boxes.append(int(x))
        return sorted(boxes)

    def _viewable(self, window):
        output = subprocess.run(["xwininfo", "-id", window], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True).stdout
        return "Map State: IsViewable" in output

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame openbox puts around the window."""
        value = self._window_property(window, "_NET_FRAME_EXTENTS")
        return tuple(int(n) for n in value.split(",")) if value else (0, 0, 0, 0)

    def client_geometry(self, window):
        output = subprocess.run(
            ["xwininfo", "-id", str(window)], stdout=subprocess.PIPE, text=True
        ).stdout
        values = {}
        for line in output.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (
            int(values["Absolute upper-left X"]),
            int(values["Absolute upper-left Y"]),
            int(values["Width"]),
            int(values["Height"]),
        )

    def frame_geometry(self, window):
        x, y, width, height = self.client_geometry(window)
        left, right, top, bottom = self.frame_extents(window)
        return (x - left, y - top, width + left + right, height + top + bottom)

    def screen_size(self):
        width, height = self.size.split("x")
        return (int(width), int(height))

    def paste(self, text):
        """Puts the text on the clipboard and presses Ctrl+V in the focused window."""
        require("xclip")
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "1"],
                                stdin=subprocess.PIPE)
        clip.stdin.write(text.encode("utf-8"))
        clip.stdin.close()
        time.sleep(0.1)
        self.xdotool("key", "--clearmodifiers", "ctrl+v")
        try:
            clip.wait(10)
        except subprocess.TimeoutExpired:
            clip.kill()

    def screenshot(self, path):
        require("import")
        subprocess.run(["import", "-window", "root", path], check=True)
