# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader reads of both windows, over AT-SPI from the real program: every control
named and described in Russian, nothing hidden or merely decorative offered, the stopwatch read
as it is shown, the About window a dialog whose "OK" a screen reader can press, Qt's own context
menus in Russian, and a minimised window still named."""

import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screen_reader.json")
CAPTION = "Демонстрация измерения вязкости жидкости методом Стокса"
ABOUT = "О программе..."


def nodes(root):
    """The accessible objects under `root`, depth first, `root` included."""
    pending = [root]
    while pending:
        node = pending.pop()
        if node is None:
            continue
        yield node
        pending.extend(reversed(children(node)))


def children(node):
    return [c for c in (node.getChildAtIndex(i) for i in range(node.childCount)) if c is not None]


def describe(node):
    return "%s %r desc=%r" % (node.getRoleName(), node.name, node.description)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def do_action(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise desktop.Failure("%s offers no action %r" % (describe(node), name))


def showing(node):
    import pyatspi

    return node.getState().contains(pyatspi.STATE_SHOWING)


def sensitive(node):
    import pyatspi

    return node.getState().contains(pyatspi.STATE_SENSITIVE)


def print_tree(root, title):
    print("-- " + title)

    def show(node, depth):
        named = actions(node)
        print("  " * depth + describe(node) + (" actions=%s" % ",".join(named) if named else ""))
        for child in children(node):
            show(child, depth + 1)

    show(root, 1)


def has_cyrillic(text):
    return any("\u0400" <= letter <= "\u04ff" for letter in text)


def check_read_in_russian(window):
    """Every control a screen reader reaches says what it is in Russian: its name or its
    description holds Cyrillic, or its name is a value without letters (a number, a time)."""
    for node in nodes(window):
        if node.childCount:
            continue
        name, description = node.name or "", node.description or ""
        plain_value = name != "" and not any(letter.isalpha() for letter in name)
        desktop.check(
            has_cyrillic(name + description) or plain_value,
            "read without a Russian name or description: " + describe(node),
        )


def application_of(pid):
    import pyatspi

    found = []

    def registered():
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            app = desk.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid and app.childCount:
                    found[:] = [app]
            except Exception:
                pass
        return bool(found)

    return registered, found


def top_window(app, name):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.name == name:
            return window
    return None


def read_table(part):
    """What a screen reader meets in `part` of a window (tests/screen_reader.json, which the web
    page's check reads too), in the order it is offered: the role, the name and the description,
    the same on every release. (Roles are compared as roles: the bridges name the same one "push
    button" or "button".)"""
    import pyatspi

    with open(TABLE, encoding="utf-8") as table:
        rows = json.load(table)[part]
    return [(getattr(pyatspi, "ROLE_" + role.upper().replace(" ", "_")), name, description)
            for role, name, description in rows]


def check_main_window(frame):
    desktop.check(frame.getRoleName() == "frame", "main window: " + describe(frame))
    canvas = [n for n in children(frame) if n.getRoleName() == "filler"]
    desktop.check(len(canvas) == 1, "main window: one client area, found %d" % len(canvas))
    for node in children(canvas[0]) if canvas else []:
        desktop.check(showing(node), "a control that is not shown is offered: " + describe(node))
    read = [(n.getRole(), n.name, n.description) for n in children(canvas[0])] if canvas else []
    expected = read_table("client area")
    wrong = ["%d: %s instead of %s" % (at, got, wanted)
             for at, (got, wanted) in enumerate(zip(read + [None] * len(expected), expected))
             if got != wanted]
    desktop.check(read == expected, "the client area reads otherwise: %s, and after them %s"
                                    % (wrong, read[len(expected):]))
    for node in nodes(frame):
        desktop.check(
            node.name != "Средний диаметр дробинки, м",
            "the hidden mean is offered: " + describe(node),
        )
    stopwatch = [n for n in nodes(frame) if (n.description or "").startswith("Секундомер")]
    desktop.check(
        [(n.name, n.description) for n in stopwatch] == [("00:00", "Секундомер")],
        "the stopwatch reads as one time: %s" % [describe(n) for n in stopwatch],
    )
    bars = [n for n in children(frame) if n.getRoleName() == "menu bar"]
    read = [(n.getRole(), n.name, n.description) for n in children(bars[0])] if bars else []
    desktop.check(read == read_table("menu bar"), "the menu bar reads otherwise: %s" % read)
    help_items = [n for n in nodes(frame) if n.getRoleName() == "menu item" and n.name == "?"]
    desktop.check(len(help_items) == 1, "one menu item \"?\", found %d" % len(help_items))
    if help_items:
        desktop.check(
            help_items[0].description == "О программе",
            "the menu item \"?\" is described: " + describe(help_items[0]),
        )
    check_read_in_russian(frame)
    return stopwatch[0] if len(stopwatch) == 1 else None, help_items[0] if help_items else None


class Events:
    """What the program tells a screen reader as it happens: the objects that take the focus
    (a popup menu is not on the tree; a screen reader follows it by the focus) and the new
    names of objects."""

    def __init__(self):
        import pyatspi
        from gi.repository import GLib

        self._context = GLib.MainContext.default()
        self.focused = []
        self.renamed = []
        pyatspi.Registry.registerEventListener(
            self._heard, "object:state-changed:focused", "object:property-change:accessible-name"
        )

    def _heard(self, event):
        try:
            if event.type.startswith("object:state-changed:focused"):
                if event.detail1:
                    self.focused.append((event.source.getRoleName(), event.source.name))
            else:
                self.renamed.append((event.source.description, event.source.name))
        except Exception:
            pass  # an object gone before its event was read

    def pump(self):
        while self._context.iteration(False):
            pass
        return True


def client_area(frame):
    """The main window's client area under its menu bar, as a screen reader has it: (x, y, width,
    height) in the program's logical pixels, which are the screen's at 96 dpi."""
    canvas = [n for n in children(frame) if n.getRoleName() == "filler"]
    if not canvas:
        return None
    box = canvas[0].queryComponent().getExtents(0)
    return box.x, box.y, box.width, box.height


def check_window_size_follows_xft_dpi(d, program_path, main_id, frame):
    """The client area is the design's 628 × 488 pixels at 96 dpi. Xvfb reports 100 dpi (its
    screen's size in millimetres), which must not scale the window: without Xft.dpi in the X
    resources the logical dpi is 96; with Xft.dpi the window scales by it over 96."""
    area = client_area(frame)
    _, top, width, height = d.client_geometry(main_id)
    # The window holds the menu bar and, below it to the window's bottom, the client area.
    desktop.check(
        area is not None and area[2:] == (628, 488) and width == 628
        and height == area[1] - top + 488,
        "with no Xft.dpi the window is %d × %d with the client area %s under its menu bar, "
        "not 628 wide with 628 × 488 under the menu bar" % (width, height, area),
    )
    for dpi, scaled_width in ((144, 942),):
        d.set_root_property("RESOURCE_MANAGER", "Xft.dpi:\t%d\n" % dpi)
        scaled = d.start(program_path)
        try:
            window = d.window("Демонстрация", pid=scaled.pid)
            width = d.client_geometry(window)[2]
            desktop.check(width == scaled_width, "at Xft.dpi %d the window is %d wide, not %d"
                                                 % (dpi, width, scaled_width))
        finally:
            scaled.kill()
            d.set_root_property("RESOURCE_MANAGER", None)


def check_context_menu(d, events, frame):
    """Qt's own context menu of `r1` speaks Russian."""
    r1 = [n for n in nodes(frame) if n.name == "Диаметр дробинки, измерение 1, м"]
    if not desktop.check(len(r1) == 1, "r1 is on the tree"):
        return
    box = r1[0].queryComponent().getExtents(0)
    d.xdotool("mousemove", box.x + box.width // 2, box.y + box.height // 2, "click", "1")
    d.wait_for(
        lambda: events.pump() and ("text", r1[0].name) in events.focused, 10, "r1 has the focus"
    )
    # With the whole text selected, Down walks the enabled entries: Cut, Copy, Delete.
    d.xdotool("key", "ctrl+a")
    d.xdotool("click", "3")
    entries = []

    def walked():
        events.pump()
        entries[:] = [name.split("\t")[0] for role, name in events.focused if role == "menu item"]
        return len(entries) >= 3

    for _ in range(3):
        time.sleep(0.1)
        d.xdotool("key", "Down")
    d.wait_for(walked, 10, "Down walks the context menu of r1")
    desktop.check(
        entries == ["Вырезать", "Копировать", "Удалить"],
        "the context menu of r1 reads in Russian: %s" % entries,
    )
    d.xdotool("key", "Escape")


def check_about(d, app, main):
    about = top_window(app, ABOUT)
    if not desktop.check(about is not None, "the About window is on the tree"):
        return
    print_tree(about, "About window")
    desktop.check(
        about.getRoleName() in ("dialog", "window", "frame"),
        "the About window is announced as a window: " + describe(about),
    )
    read = [(n.getRole(), n.name, n.description) for n in children(about)]
    desktop.check(read == read_table("about window"), "the About window reads otherwise: %s"
                                                      % read)
    pictures = [n for n in nodes(about) if n.name == "Метод Стокса"]
    desktop.check(
        [n.getRoleName() for n in pictures] == ["image"],
        "the title picture is an image named Метод Стокса: %s" % [describe(n) for n in pictures],
    )
    check_read_in_russian(about)
    oks = [n for n in nodes(about) if n.name == "OK"]
    if not desktop.check(len(oks) == 1, "one OK on the About window, found %d" % len(oks)):
        return
    ok = oks[0]
    desktop.check("Press" in actions(ok), "OK offers a press: %s" % actions(ok))
    about_id = d.window(ABOUT, pid=main.pid)

    # Enter and Escape do nothing: the About window is still there once they have been handled.
    d.xdotool("windowactivate", "--sync", about_id)
    desktop.check(d.active() == about_id, "the About window takes the keys")
    d.xdotool("key", "Return", "Escape", "KP_Enter")
    time.sleep(0.5)
    desktop.check(top_window(app, ABOUT) is not None, "Enter or Escape closed the About window")
    desktop.check(about_id in d.windows(main.pid), "Enter or Escape closed the About window")

    # The press is a click: Qt holds the button down for a tenth of a second and releases it, then
    # "OK" is pressed in for an eighth of a second and the window closes.
    pressable = "Press" in actions(ok)
    started = time.monotonic()
    if pressable:
        do_action(ok, "Press")
    else:
        box = ok.queryComponent().getExtents(0)
        d.xdotool("mousemove", box.x + box.width // 2, box.y + box.height // 2, "click", "1")
    d.wait_for(lambda: about_id not in d.windows(main.pid), 10, "OK's press closes About")
    if pressable:
        # Qt's timer of the press is a coarse one, which may end up to 5 % early: 95 ms.
        desktop.check(
            time.monotonic() - started > 0.095 + 0.125,
            "About closed %.3f s after the press, without the pause" % (time.monotonic() - started),
        )
    d.wait_for(lambda: top_window(app, ABOUT) is None, 10, "About leaves the tree")


def check_takes_no_input(frame, help_item):
    """Behind About the main window is not greyed, yet a screen reader learns that it takes no
    input, and its press of a button there does nothing."""
    desktop.check(not sensitive(frame), "the main window takes input while About is open")
    canvas = [n for n in children(frame) if n.getRoleName() == "filler"]
    desktop.check(canvas and not sensitive(canvas[0]),
                  "the client area takes input while About is open")
    desktop.check(not sensitive(help_item), "\"?\" takes input while About is open")
    reset = [n for n in nodes(frame) if n.name == "Сброс"]
    start = [n for n in nodes(frame) if n.name == "Старт"]
    if reset and start and "Press" in actions(reset[0]):
        do_action(reset[0], "Press")
        time.sleep(0.5)
        desktop.check(not sensitive(start[0]), "a press of Сброс behind About reset the run")


def check_focus_back_after_keyboard_about(d, events, app, frame, main_id):
    """About opened from the keyboard (Alt, then Return on "?") and closed by "OK" gives the
    focus back to the control that had it, not to the menu bar."""
    r2 = [n for n in nodes(frame) if n.name == "Диаметр дробинки, измерение 2, м"]
    if not desktop.check(len(r2) == 1, "r2 is on the tree"):
        return
    d.xdotool("windowactivate", "--sync", main_id)
    box = r2[0].queryComponent().getExtents(0)
    d.xdotool("mousemove", box.x + box.width // 2, box.y + box.height // 2, "click", "1")
    d.wait_for(
        lambda: events.pump() and events.focused[-1:] == [("text", r2[0].name)], 10,
        "r2 has the focus",
    )
    d.xdotool("key", "alt")
    d.xdotool("key", "Return")
    d.wait_for(lambda: top_window(app, ABOUT) is not None, 10, "Alt, then Return opens About")
    oks = [n for n in nodes(top_window(app, ABOUT)) if n.name == "OK"]
    if not desktop.check(len(oks) == 1 and "Press" in actions(oks[0]), "OK can be pressed"):
        return
    do_action(oks[0], "Press")
    d.wait_for(lambda: top_window(app, ABOUT) is None, 10, "OK's press closes About")
    try:
        d.wait_for(
            lambda: events.pump() and events.focused[-1:] == [("text", r2[0].name)], 5,
            "the focus is back on r2",
        )
        back = True
    except desktop.Failure:
        back = False
    desktop.check(back, "About opened from the keyboard gives the focus back to r2, not to %s"
                        % (events.focused[-1:],))


def check_message_box(d, program_path):
    """In a program just started, Start with a liquid it does not know opens the no-result
    message box: an alert that reads its message and "OK" (its icon is decoration), as the table
    has it, while the main window behind it takes no input; "OK" pressed closes it and gives the
    window back."""
    run = d.start(program_path)
    try:
        registered, found = application_of(run.pid)
        d.wait_for(registered, 20, "the second program is on the accessibility bus")
        app = found[0]
        d.wait_for(lambda: top_window(app, CAPTION) is not None, 10, "its main window is read")
        check_message_box_of(d, app, top_window(app, CAPTION))
    finally:
        run.kill()


def check_message_box_of(d, app, frame):
    liquid = [n for n in nodes(frame) if n.getRoleName() == "text" and n.name == "Изучаемая жидкость"]
    start = [n for n in nodes(frame) if n.name == "Старт"]
    if not desktop.check(len(liquid) == 1 and len(start) == 1, "the liquid's field and Start"):
        return

    def alerts():
        found = []
        for window in children(app):
            try:
                if window.getRoleName() == "alert":
                    found.append(window)
            except Exception:
                pass  # a message box gone between the listing and the reading of its role
        return found

    liquid[0].queryEditableText().setTextContents("9")
    do_action(start[0], "Press")
    d.wait_for(lambda: len(alerts()) == 1, 10, "Start with the liquid 9 opens a message box")
    box = alerts()[0]
    print_tree(box, "message box")
    desktop.check(box.name == CAPTION, "the message box is named by the caption: " + describe(box))
    read = [(n.getRole(), n.name, n.description) for n in nodes(box)
            if not n.childCount and not (n.getRoleName() == "image" and not n.name)]
    desktop.check(read == read_table("message box"), "the message box reads otherwise: %s" % read)
    desktop.check(not sensitive(frame), "the main window takes input behind the message box")
    oks = [n for n in nodes(box) if n.name == "OK"]
    if not desktop.check(len(oks) == 1, "one OK on the message box"):
        return
    do_action(oks[0], "Press")
    d.wait_for(lambda: not alerts(), 10, "OK closes the message box")
    d.wait_for(lambda: sensitive(frame), 10, "the main window takes input again")


def main(program):
    with desktop.Desktop(accessibility=True) as d:
        events = Events()
        program_run = d.start(program)
        main_id = d.window("Демонстрация", pid=program_run.pid)
        registered, found = application_of(program_run.pid)
        d.wait_for(registered, 20, "the program is on the accessibility bus")
        app = found[0]
        d.wait_for(lambda: top_window(app, CAPTION) is not None, 10, "the main window is read")
        frame = top_window(app, CAPTION)
        print_tree(frame, "main window")

        stopwatch, help_item = check_main_window(frame)
        check_window_size_follows_xft_dpi(d, program, main_id, frame)
        check_context_menu(d, events, frame)

        if stopwatch is not None:
            # A screen reader hears each new reading of the stopwatch once.
            start = [n for n in nodes(frame) if n.name == "Старт"]
            do_action(start[0], "Press")
            d.wait_for(
                lambda: events.pump() and ("Секундомер", "00:02") in events.renamed,
                6,
                "the stopwatch is heard reading 00:02",
            )
            heard = [name for description, name in events.renamed if description == "Секундомер"]
            desktop.check(heard[:2] == ["00:01", "00:02"], "the stopwatch was heard as %s" % heard)
            desktop.check(stopwatch.name == heard[-1], "the stopwatch reads " + stopwatch.name)

        if help_item is not None:
            do_action(help_item, "Press")
            d.wait_for(lambda: top_window(app, ABOUT) is not None, 10, "\"?\" opens About")
            check_takes_no_input(frame, help_item)
            check_about(d, app, program_run)
            d.wait_for(lambda: sensitive(frame), 10, "the main window takes input again")
            check_focus_back_after_keyboard_about(d, events, app, frame, main_id)
        check_message_box(d, program)

        d.xdotool("windowminimize", "--sync", main_id)
        d.wait_for(
            lambda: "_NET_WM_STATE_HIDDEN" in d.state(main_id), 10, "the main window is minimised"
        )
        desktop.check(frame.name == CAPTION, "the minimised main window is named %r" % frame.name)
    desktop.finish()


if __name__ == "__main__":
    main(sys.argv[1])
