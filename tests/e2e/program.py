"""The real program on a test desktop, seen from outside: its accessible objects, its X
window, its pixels, and real input sent to it."""

import os
import time

import pyatspi
from Xlib import X, display as xdisplay, protocol

from harness import ARTIFACTS, log, wait_until

TITLE = "まきまきん"
RESULT_NAME = "計算結果"


class Screenshot:
    """The whole screen as RGB pixels."""

    def __init__(self, desktop):
        data = desktop.run(["import", "-window", "root", "-depth", "8", "-type", "TrueColor",
                            "ppm:-"]).stdout
        header = []
        position = 0
        while len(header) < 4:  # P6, width, height, maxval, separated by white space
            while data[position:position + 1].isspace():
                position += 1
            start = position
            while not data[position:position + 1].isspace():
                position += 1
            header.append(data[start:position])
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = data[position + 1:]

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def centre(accessible):
    x, y, width, height = extents(accessible)
    return x + width // 2, y + height // 2


def states(accessible):
    return {pyatspi.stateToString(state) for state in accessible.getState().getStates()}


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        # The closed lists' entries are many and not needed for finding controls.
        if child.getRoleName() != "list":
            yield from descendants(child)


def labelled_by(accessible):
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return None


class Program:
    """One run of the program on a desktop."""

    def __init__(self, desktop, env=None):
        self.desktop = desktop
        self.process = desktop.launch(env)
        self.app = wait_until(self._find_app, 20, 0.1, "the program on the accessibility bus")
        self.frame = wait_until(self._find_frame, 20, 0.1, "the main window")
        self.window_id = int(wait_until(self._find_window, 10, 0.1, "the X window"))
        # There is no window manager on the test display: give the new window the input
        # focus, as a window manager would.
        desktop.run(["xdotool", "windowfocus", "--sync", str(self.window_id)])
        # The window is mapped and drawn once its first frame is on screen.
        wait_until(lambda: "showing" in states(self.frame), 10, what="the window to show")
        time.sleep(0.3)

    def _find_app(self):
        if self.process.poll() is not None:
            raise RuntimeError(f"the program ended early with {self.process.returncode}: "
                               f"{self.process.stderr.read().decode(errors='replace')}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def _find_frame(self):
        # With GTK loaded (the gtk3 platform theme) the process has a second accessible
        # application, GTK's own, with no windows: the program's is the one with the window.
        apps = [app for app in pyatspi.Registry.getDesktop(0)
                if app is not None and app.get_process_id() == self.process.pid]
        for app in apps or [self.app]:
            for child in app:
                if child is not None and child.getRoleName() == "frame" and child.name == TITLE:
                    self.app = app
                    return child
        return None

    def _find_window(self):
        # Only the main window is mapped at start; the program's other X windows are not.
        result = self.desktop.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                   str(self.process.pid)], check=False)
        ids = result.stdout.split()
        return ids[0] if ids else None

    # Finding controls: by role, and by where they are.

    def controls(self, role):
        return [a for a in descendants(self.frame) if a.getRoleName() == role
                and "showing" in states(a)]

    def lists(self):
        """The three drop-down lists: the upper left, the upper right, the lower one."""
        combos = sorted(self.controls("combo box"), key=lambda a: (extents(a)[1], extents(a)[0]))
        assert len(combos) == 3, f"expected three lists, found {len(combos)}"
        return combos

    def button(self):
        (button,) = self.controls("push button")
        return button

    def picture(self):
        """The drawing with the lists on it: a group within the window."""
        (picture,) = [a for a in self.controls("panel") if a is not None]
        return picture

    def result_field(self):
        """The label below the drawing."""
        labels = self.controls("label")
        return max(labels, key=lambda a: extents(a)[1])

    def instruction(self):
        labels = self.controls("label")
        return min(labels, key=lambda a: extents(a)[1])

    def result_text(self):
        name = self.result_field().name
        assert name.startswith(RESULT_NAME), name
        return name[len(RESULT_NAME) + 1:]

    def dialogs(self):
        """The open message boxes: windows of the program other than the main one."""
        found = []
        for child in self.app:
            if child is None or child.getRoleName() not in ("alert", "dialog", "frame"):
                continue
            if child.name != TITLE and "showing" in states(child):
                found.append(child)
        return found

    def wait_dialog(self):
        return wait_until(lambda: (self.dialogs() or [None])[0], 10, what="a message box")

    def wait_no_dialog(self):
        wait_until(lambda: not self.dialogs(), 10, what="the message box to close")

    @staticmethod
    def dialog_lines(dialog):
        labels = [a for a in descendants(dialog) if a.getRoleName() == "label" and a.name]
        return labels[0].name if labels else ""

    # Real input.

    def click(self, accessible_or_point):
        x, y = (accessible_or_point if isinstance(accessible_or_point, tuple)
                else centre(accessible_or_point))
        self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])
        time.sleep(0.15)

    def key(self, *keys):
        for key in keys:
            self.desktop.run(["xdotool", "key", "--clearmodifiers", key])
            time.sleep(0.06)
        time.sleep(0.15)

    def key_held(self, key, seconds):
        """Presses a key and holds it down for a while before letting it go. (Not with
        --clearmodifiers: a held modifier would be pressed again after its release.)"""
        self.desktop.run(["xdotool", "keydown", key])
        time.sleep(seconds)
        self.desktop.run(["xdotool", "keyup", key])
        time.sleep(0.15)

    def focused(self):
        for accessible in [self.frame, *descendants(self.frame)]:
            if "focused" in states(accessible):
                return accessible
        return None

    def tab_to(self, accessible):
        """Presses Tab until the given control has the focus."""
        for _ in range(8):
            if self.focused() == accessible:
                return
            self.key("Tab")
        raise AssertionError(f"Tab never reached {accessible.getRoleName()} {accessible.name!r}")

    def calculate_by_keys(self, indexes):
        """Chooses the three colours and presses 計算, with the keyboard alone."""
        for combo, index in zip(self.lists(), indexes):
            self.tab_to(combo)
            self.choose_by_keys(index)
        self.tab_to(self.button())
        self.key("space")

    def choose_by_keys(self, index):
        """Picks entry `index` of the focused list with Home and Down."""
        self.key("Home", *(["Down"] * index))

    def choose_by_mouse(self, combo, index):
        """Opens the list with a click and clicks the entry."""
        self.click(combo)
        popup_list = wait_until(lambda: self._open_list(combo), 5, what="the list to open")
        item = popup_list.getChildAtIndex(index)
        wait_until(lambda: "showing" in states(item), 5, what="the entry to show")
        # A list ignores a release that follows its opening within a double-click interval.
        time.sleep(0.5)
        # Entries report the width of the whole view; aim at the middle of the list itself.
        self.click((centre(popup_list)[0], centre(item)[1]))
        wait_until(lambda: not self._open_list(combo), 5, what="the list to close")

    @staticmethod
    def _open_list(combo):
        for child in combo:
            if child is not None and child.getRoleName() == "list" and "showing" in states(child):
                return child
        return None

    def calculate(self):
        self.click(self.button())

    def screenshot(self):
        return Screenshot(self.desktop)

    def window_geometry(self):
        """The X window's position and size in screen pixels."""
        info = self.desktop.run(["xwininfo", "-id", str(self.window_id)]).stdout.decode()
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return tuple(int(fields[name]) for name in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def window_property(self, name):
        return self.desktop.run(["xprop", "-id", str(self.window_id), name]).stdout.decode()

    def close(self, timeout=10):
        """Closes the window as a window manager's close button does, and waits for the end."""
        connection = xdisplay.Display(self.desktop.display)
        window = connection.create_resource_object("window", self.window_id)
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        connection.sync()  # a round trip: the server has the event before the socket closes
        connection.close()
        return self.process.wait(timeout=timeout)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)


class EventRecorder:
    """Records accessibility events of the given types while it is open."""

    def __init__(self, *event_types):
        self.event_types = event_types
        self.events = []

    def _record(self, event):
        self.events.append((event.type, event.source.getRoleName(), event.source.name))

    def __enter__(self):
        pyatspi.Registry.registerEventListener(self._record, *self.event_types)
        return self

    def __exit__(self, *exc):
        pyatspi.Registry.deregisterEventListener(self._record, *self.event_types)

    def wait_for(self, predicate, timeout=5, what="an accessibility event"):
        from gi.repository import GLib
        context = GLib.MainContext.default()

        def pumped():
            while context.iteration(False):
                pass
            return next((e for e in self.events if predicate(e)), None)

        return wait_until(pumped, timeout, 0.02, what)


def save_failure_screenshot(desktop, name):
    os.makedirs(ARTIFACTS, exist_ok=True)
    path = os.path.join(ARTIFACTS, f"{name}.png")
    try:
        desktop.run(["import", "-window", "root", path])
        log(f"screenshot of the failure: {path}")
    except Exception as error:  # the desktop may be gone already
        log(f"no screenshot of the failure: {error}")
