# SPDX-License-Identifier: GPL-3.0-or-later
"""The private X display itself (desktop.Session and scripts/x-session): it works, and whatever
it started has ended after every way out, a failed start above all, where a running Xvfb would
be left behind for the rest of the machine's day.

    python3 session_test.py <scripts/x-session>
"""

import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
import desktop  # noqa: E402
from desktop import check  # noqa: E402


def children(pid):
    with open("/proc/%d/task/%d/children" % (pid, pid)) as listed:
        return [int(child) for child in listed.read().split()]


def running(pid):
    """Whether a process is there and not merely a zombie waiting for its parent."""
    try:
        with open("/proc/%d/stat" % pid) as status:
            return status.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def gone(pids, timeout=10):
    deadline = time.monotonic() + timeout
    while any(running(pid) for pid in pids) and time.monotonic() < deadline:
        time.sleep(0.02)
    return [pid for pid in pids if running(pid)]


class Recorded:
    """What a Session started and the folder it made, whether or not it started."""

    def __init__(self, session):
        self.session = session
        self.pids = []
        self.work = None
        start = subprocess.Popen

        def popen(*arguments, **options):
            process = start(*arguments, **options)
            self.pids.append(process.pid)
            self.work = session._work
            return process

        desktop.subprocess.Popen = popen
        self._restore = lambda: setattr(desktop.subprocess, "Popen", start)

    def enter(self):
        try:
            self.session.__enter__()
            return None
        except desktop.Failure as failure:
            return str(failure)
        finally:
            self._restore()


# Fake window managers: one too slow to manage the screen, one that finds another already there.
NEVER_MANAGES = "exec sleep 600"
ENDS_AT_ONCE = "echo 'A window manager is already running on screen 0' >&2; exit 1"


def fake_window_manager(folder, body):
    path = os.path.join(folder, "openbox")
    with open(path, "w") as script:
        script.write("#!/bin/sh\n%s\n" % body)
    os.chmod(path, stat.S_IRWXU)


def check_failed_starts():
    cases = [
        # name, window manager, screen size, a fake openbox, what the failure must name
        ("Xvfb refuses the screen", False, "0x0", None, ["Xvfb did not start"]),
        ("openbox never manages the screen", True, "640x480", NEVER_MANAGES,
         ["timed out after 1 s waiting until openbox manages the screen: openbox still runs"]),
        ("openbox ends at once", True, "640x480", ENDS_AT_ONCE,
         ["waiting until openbox manages the screen: openbox ended (status 1)",
          "openbox said: A window manager is already running on screen 0"]),
    ]
    for name, window_manager, size, fake, named in cases:
        with tempfile.TemporaryDirectory() as folder:
            path = os.environ["PATH"]
            if fake:
                fake_window_manager(folder, fake)
                os.environ["PATH"] = folder + os.pathsep + path
            desktop.START_TIMEOUT = 1
            try:
                recorded = Recorded(desktop.Session(window_manager=window_manager, size=size))
                failure = recorded.enter()
            finally:
                os.environ["PATH"] = path
                desktop.START_TIMEOUT = 30
        check(failure is not None and all(part in failure for part in named),
              "%s: the start fails naming %r (%s)" % (name, named, failure))
        left = gone(recorded.pids)
        check(recorded.pids and not left, "%s: what it started has ended, left: %s" % (name, left))
        check(recorded.work is None or not os.path.exists(recorded.work),
              "%s: its folder %s is removed" % (name, recorded.work))


def check_session():
    recorded = Recorded(desktop.Session(window_manager=True))
    failure = recorded.enter()
    if not check(failure is None, "a session starts: %s" % failure):
        return
    session = recorded.session
    try:
        runtime = session.environment["XDG_RUNTIME_DIR"]
        check(stat.S_IMODE(os.stat(runtime).st_mode) == 0o700,
              "the runtime folder is the user's alone")
        check(session.root_property("_NET_SUPPORTING_WM_CHECK") is not None,
              "openbox manages the session's screen")
    finally:
        session.__exit__(None, None, None)
    check(not gone(recorded.pids), "Xvfb and openbox end with the session")
    check(not os.path.exists(runtime), "the runtime folder goes with the session")


def check_no_reset():
    """The display keeps what a client left on it once no client is connected: an X server that
    starts afresh then also drops the clients connecting meanwhile, openbox among them."""
    with desktop.Session(window_manager=False) as session:
        session.set_root_property("STOKES_SESSION_MARK", "kept")
        value = session.root_property("STOKES_SESSION_MARK")
        check((value or "").strip() == '"kept"',
              "a root property outlives the client that set it, the last one: %r" % value)


def check_command(x_session):
    status = subprocess.run([x_session, "--", "sh", "-c", 'xprop -root >/dev/null && exit 3'],
                            stderr=subprocess.PIPE, text=True)
    check(status.returncode == 3,
          "x-session exits with its command's status, 3: %s" % status.returncode)
    check("ready in" in status.stderr, "x-session says how long its start took: %r"
          % status.stderr)


def check_served(x_session):
    """--serve keeps its display until its input ends, and ends with SIGTERM too."""
    for way in ("input ends", "SIGTERM"):
        served = subprocess.Popen([x_session, "--wm", "--serve"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lines = []
        while not lines or lines[-1] not in ("ready", ""):
            lines.append(served.stdout.readline().strip())
        variables = dict(line.split("=", 1) for line in lines if "=" in line)
        started = children(served.pid)
        reached = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                 env=dict(os.environ, **variables), stdout=subprocess.PIPE,
                                 text=True).stdout
        check("window id" in reached, "%s: the served display has its window manager" % way)
        if way == "SIGTERM":
            served.send_signal(signal.SIGTERM)
        served.stdin.close()
        try:
            status = served.wait(10)
        except subprocess.TimeoutExpired:
            served.kill()
            status = "still running"
        check(status in (0, 128 + signal.SIGTERM), "%s: x-session ends (%s)" % (way, status))
        check(len(started) == 2 and not gone(started),
              "%s: Xvfb and openbox end with it: %s" % (way, started))


def main():
    x_session = sys.argv[1]
    desktop.require("Xvfb", "openbox", "xprop")
    check_failed_starts()
    check_session()
    check_no_reset()
    check_command(x_session)
    check_served(x_session)
    desktop.finish()


if __name__ == "__main__":
    main()
