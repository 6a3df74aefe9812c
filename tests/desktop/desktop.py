# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program in a real X session: Xvfb with the openbox window manager, and when asked the
accessibility bus, for the checks that offscreen Qt cannot make (stacking, activation, closing,
what a screen reader reads).

A check script is run by ctest as `/usr/bin/python3 <script> <program>`; it exits 77, which ctest
counts as skipped, when a tool it needs is missing, and says which.
"""

import os
import shutil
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


class Desktop:
    """Xvfb on a free display with openbox on it; with accessibility, the script runs again
    inside a D-Bus session of its own, where the accessibility bus starts on demand."""

    def __init__(self, accessibility=False, size="1024x768"):
        require("Xvfb", "openbox", "xdotool", "xprop")
        self.accessibility = accessibility
        self.size = size
        if accessibility:
            require("dbus-run-session")
            require_module("pyatspi")
            if os.environ.get("STOKES_DESKTOP_DBUS") != "1":
                os.environ["STOKES_DESKTOP_DBUS"] = "1"
                os.execvp(
                    "dbus-run-session",
                    ["dbus-run-session", "--", sys.executable] + sys.argv,
                )
        self._processes = []
        self._programs = []

    def __enter__(self):
        self._work = tempfile.mkdtemp(prefix="stokes-desktop-")
        runtime = os.path.join(self._work, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        # Xvfb picks a free display itself and names it, so that checks run side by side never
        # take the same one.
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size + "x24",
             "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            pass_fds=(write_end,),
        )
        os.close(write_end)
        self._processes.append(server)
        with os.fdopen(read_end) as named:
            display = named.readline().strip()
        if not display.isdigit():
            raise Failure("Xvfb did not start")
        number = int(display)
        os.environ["DISPLAY"] = ":%d" % number
        os.environ.pop("QT_QPA_PLATFORM", None)
        # The window manager's process, for a check that pauses it to play a slow one.
        self.window_manager = subprocess.Popen(
            ["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        self._processes.append(self.window_manager)
        self.wait_for(lambda: self._root_property("_NET_SUPPORTING_WM_CHECK") is not None,
                      timeout=10, what="openbox manages the screen")
        return self

    def replace_window_manager(self, windows):
        """Starts another openbox with --replace, as a user who restarts the window manager does,
        and waits until it manages the screen in place of the first and has framed `windows`
        anew."""
        before = self._root_property("_NET_SUPPORTING_WM_CHECK")
        frames = {window: self.parent(window) for window in windows}
        replacement = subprocess.Popen(
            ["openbox", "--replace"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        self._processes.append(replacement)
        try:
            self.window_manager.wait(10)
        except subprocess.TimeoutExpired:
            raise Failure("the first openbox did not give the screen up")
        self.window_manager = replacement
        self.wait_for(
            lambda: self._root_property("_NET_SUPPORTING_WM_CHECK") not in (None, before),
            timeout=10, what="the new openbox manages the screen",
        )
        root = self.root_window()
        self.wait_for(
            lambda: all(self.parent(w) not in (frame, root) for w, frame in frames.items()),
            timeout=10, what="the new openbox frames the windows",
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

    def __exit__(self, *exc):
        for program in self._programs:
            program.kill()
        for process in reversed(self._processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self._work, ignore_errors=True)
        return False

    def start(self, program, *arguments, env=None):
        environment = dict(os.environ)
        environment.pop("QT_QPA_PLATFORM", None)
        environment.setdefault("LANG", "C.UTF-8")
        if self.accessibility:
            environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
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
        output = self.xdotool("search", "--onlyvisible", "--pid", pid, "--name", "")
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

    def _root_property(self, name):
        output = subprocess.run(
            ["xprop", "-root", name], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True
        ).stdout
        if "#" not in output and "=" not in output:
            return None
        return output.split("#", 1)[-1] if "#" in output else output.split("=", 1)[-1]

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
        return self._ids(self._root_property("_NET_CLIENT_LIST_STACKING"))

    def active(self):
        ids = self._ids(self._root_property("_NET_ACTIVE_WINDOW"))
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

    def wait_for(self, condition, timeout=5, what="the condition holds"):
        deadline = time.monotonic() + timeout
        while True:
            if condition():
                return
            if time.monotonic() > deadline:
                raise Failure("timed out waiting until " + what)
            time.sleep(0.02)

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
