"""The Windows program under Wine on a private X display, driven by real X input (xdotool)
and read back by the probe program, which runs in the same Wine prefix.

MAKIMAKIN_WINDOWS_EXE and MAKIMAKIN_WINDOWS_PROBE name the two executables,
MAKIMAKIN_WINE_PREFIX the folder of the prefix (booted once per run, see wineprefix.py).
"""

import json
import os
import queue
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "e2e"))

import wineprefix  # noqa: E402
from harness import ARTIFACTS, Desktop, log, shared_numbers, wait_until  # noqa: E402
from program import Screenshot, save_failure_screenshot  # noqa: E402

EXE = os.environ.get("MAKIMAKIN_WINDOWS_EXE", "")
PROBE = os.environ.get("MAKIMAKIN_WINDOWS_PROBE", "")
PREFIX = os.environ.get("MAKIMAKIN_WINE_PREFIX", os.path.join(ARTIFACTS, "wineprefix"))
TITLE = "まきまきん"

# Control ids, as in window/win32/controlids.h.
LABEL2, PICTURE1, LABEL1, COMBO1, COMBO2, COMBO3, COMMAND1 = range(101, 108)
COMBO1_NAME, COMBO2_NAME, COMBO3_NAME = range(108, 111)
REVERSE_HINT, REVERSE_FIELD_NAME, REVERSE_FIELD = range(112, 115)
IDOK, IDCANCEL = 1, 2

# The marks' faces inside their outlines, in drawing pixels (left, top, width, height), and
# the colours they show by name, as the shared description of the drawing gives them.
_DRAWING = shared_numbers()["drawing"]
FACES = [(f["left"], f["top"], f["width"], f["height"]) for f in _DRAWING["faces"]]
# A chosen mark shows its colour inside a light edge.
CHOSEN_FACES = [(f["left"], f["top"], f["width"], f["height"]) for f in _DRAWING["chosenFaces"]]
CHOSEN_EDGE = tuple(_DRAWING["chosenEdge"])
WHITE, BLACK = (255, 255, 255), (0, 0, 0)
MARK_COLOURS = {name: tuple(rgb) for name, rgb in zip(_DRAWING["colourNames"],
                                                       _DRAWING["markColours"])}
DPI_KEY = r"HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts"


class WineDesktop:
    """Xvfb with the prefix's wineserver; one per test module."""

    def __init__(self, dpi=96, screen=None):
        for what, path in (("makimakin.exe", EXE), ("the probe", PROBE)):
            if not path or not os.path.isfile(path):
                raise RuntimeError(f"{what} is missing ({path!r}): build with MinGW-w64 installed")
        self.prefix_env = wineprefix.boot(PREFIX)
        self.desktop = (Desktop(screen) if screen else Desktop()).__enter__()
        # The desktop's display and session bus, the prefix's own home and settings.
        self.env = {**self.desktop.env, **self.prefix_env, "DISPLAY": self.desktop.display}
        for key in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            self.env[key] = self.desktop.env[key]
        # The screen's DPI is the prefix's; every module sets the one it wants, so that none
        # inherits another's.
        subprocess.run(["wine", "reg", "add", DPI_KEY, "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        str(dpi), "/f"], env=self.env, check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wineprefix.stop(self.env)
        # The prefix's wineserver and its desktop process start here and stay until the
        # module ends: a desktop process started by a probe would inherit the probe's output
        # pipes and hold them open, so the probe would seem not to end.
        subprocess.run(["wineserver", "--persistent"], env=self.env, check=True, timeout=30)
        subprocess.run(["wine", PROBE, "window"], env=self.env, timeout=120,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        try:
            wineprefix.stop(self.env)
        finally:
            self.desktop.close()

    def probe(self, *args, env=None):
        """The probe's answer as a dict, or None when it did not find what it looks for.

        The probe only reads, so a run that ends with a code of its own (neither found, not
        found nor usage) is tried again: once in a CI run Wine ended it with 1 and no word.
        What Wine printed is kept for such a run, to say why."""
        env = env or self.env
        failures = []
        while len(failures) < 3:
            started = time.monotonic()
            try:
                result = subprocess.run(["wine", PROBE, *args], env=env, capture_output=True,
                                        timeout=15)
            except subprocess.TimeoutExpired:
                log(f"probe {args}: no answer in 15 s")
                return None
            if time.monotonic() - started > 2:
                log(f"probe {args}: answered after {time.monotonic() - started:.1f} s")
            if result.returncode == 3:
                return None
            if result.returncode == 0:
                # Commands that only act (close) answer with nothing.
                output = result.stdout.decode()
                return json.loads(output) if output.strip() else {}
            failures.append(f"({result.returncode}): {result.stderr!r}")
            log(f"probe {args} failed {failures[-1]}")
            if result.returncode == 2:
                break
        raise RuntimeError(f"probe {args} failed: {'; '.join(failures)}")

    def xdotool(self, *args):
        return self.desktop.run(["xdotool", *args])

    def screenshot(self):
        return Screenshot(self.desktop)


def drawing_bitmap():
    """The drawing as app/images/inductor.xpm has it: rows of (r, g, b)."""
    path = os.path.join(HERE, "..", "..", "..", "app", "images", "inductor.xpm")
    with open(path, encoding="ascii") as file:
        strings = re.findall(r'"([^"]*)"', file.read())
    width, height, count, chars = map(int, strings[0].split())
    palette = {}
    for entry in strings[1:1 + count]:
        words = entry[chars:].split()
        code = words[words.index("c") + 1].lstrip("#")
        palette[entry[:chars]] = tuple(int(code[i:i + 2], 16) for i in (0, 2, 4))
    return [[palette[row[x * chars:(x + 1) * chars]] for x in range(width)]
            for row in strings[1 + count:1 + count + height]]


def mark_colours(shot, origin, scale):
    """What each mark's face shows on the screen inside a chosen face's edge: its one colour,
    or the sorted colours when it shows several. The few black pixels where a leader line ends
    on it are left out."""
    shown = []
    for left, top, width, height in CHOSEN_FACES:
        pixels = [shot.pixel(origin[0] + x, origin[1] + y)
                  for y in range(top * scale, (top + height) * scale)
                  for x in range(left * scale, (left + width) * scale)]
        colours = set(pixels) - {BLACK} if pixels.count(BLACK) <= 3 * scale else set(pixels)
        shown.append(colours.pop() if len(colours) == 1 else sorted(colours))
    return shown


def centre(rect):
    x, y, width, height = rect
    return x + width // 2, y + height // 2


class WineProgram:
    """One run of makimakin.exe."""

    def __init__(self, desktop, lang="ja_JP.UTF-8", exe=EXE):
        self.desktop = desktop
        self.env = {**desktop.env, "LANG": lang, "LC_ALL": lang}
        # What Wine says of the program is kept, to tell why it ended before its form showed.
        self.said = tempfile.TemporaryFile()
        self.process = subprocess.Popen(["wine", exe], env=self.env, start_new_session=True,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.said)
        self.form = self.first = wait_until(self._first_form, 60, 0.2, "the form")
        self.window_id = wait_until(self._x_window, 10, 0.1, "the form's X window")

    def _first_form(self):
        if self.process.poll() is not None:
            self.said.seek(0)
            said = self.said.read().decode("utf-8", "replace").strip()
            raise RuntimeError(f"the program ended with {self.process.returncode} before its "
                               f"form showed:\n{said}")
        return self.read()

    def _x_window(self):
        result = self.desktop.desktop.run(["xdotool", "search", "--onlyvisible", "--name",
                                           f"^{TITLE}$"], check=False)
        return result.stdout.split()[0].decode() if result.stdout.split() else None

    def read(self):
        """The form as the probe sees it now."""
        self.form = self.desktop.probe("window", env=self.env)
        return self.form

    def control(self, control_id, form=None):
        """A control as it is now (or as in the given reading of the form)."""
        form = form or wait_until(self.read, 15, 0.2, "the form to answer")
        return next(c for c in form["controls"] if c["id"] == control_id)

    def place(self, control_id):
        """Where a control is: the form does not move its controls, so the first reading."""
        return self.control(control_id, self.first)["rect"]

    def click(self, point):
        x, y = point
        self.desktop.xdotool("mousemove", "--sync", str(x), str(y), "click", "1")

    def drag(self, start, end):
        self.desktop.xdotool("mousemove", "--sync", str(start[0]), str(start[1]), "mousedown", "1",
                             "mousemove", "--sync", str((start[0] + end[0]) // 2),
                             str((start[1] + end[1]) // 2), "mousemove", "--sync", str(end[0]),
                             str(end[1]), "mouseup", "1")

    def activate(self):
        """A click on the form's own background, below the result field."""
        x, y, _, height = self.form["client"]
        self.click((x + 3, y + height - 2))

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "30", *keys)

    def choose_by_keys(self, combo_id, index):
        """Opens the list with a click and picks its entry with the keys."""
        self.click(centre(self.place(combo_id)))
        self.key("Home", *["Down"] * index, "Return")

    def choose_by_mouse(self, combo_id, index):
        """Opens the list with a click and clicks its entry."""
        self.click(centre(self.place(combo_id)))
        dropped = wait_until(lambda: (c := self.control(combo_id)).get("list") and c, 10, 0.1,
                             "the dropped-down list")
        x, y, width, _ = dropped["list"]
        height = dropped["item_height"]
        self.click((x + width // 2, y + index * height + height // 2))
        wait_until(lambda: not self.control(combo_id)["dropped"], 10, 0.1, "the list to close")

    def calculate(self):
        self.click(centre(self.place(COMMAND1)))

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "30", text)

    def open_reverse(self):
        """逆引き by the keyboard: Alt to the menu bar, Right to its second command, Return."""
        self.key("alt", "Right", "Return")
        return wait_until(lambda: (box := self.desktop.probe("box", env=self.env))
                          and box["title"] == "逆引き" and box["text"] is None and box, 15, 0.2,
                          "the 逆引き box")

    def result_text(self):
        return self.control(LABEL1)["text"]

    def box(self, timeout=15):
        return wait_until(lambda: self.desktop.probe("box", env=self.env), timeout, 0.2,
                          "a message box")

    def no_box(self):
        return self.desktop.probe("box", env=self.env) is None

    def close_box(self, box):
        ok = next(b for b in box["buttons"] if b["id"] == IDOK)
        self.click(centre(ok["rect"]))
        wait_until(self.no_box, 15, 0.2, "the message box to close")

    def running(self):
        return self.process.poll() is None

    def stop(self):
        """Closes the form (and any box of it) from outside, or ends the process."""
        if self.running():
            try:
                self.desktop.probe("close", env=self.env)
                self.process.wait(10)
            except Exception:  # noqa: BLE001 - whatever went wrong, the process goes
                self.process.kill()
                self.process.wait(10)
        self.said.close()


class Listener:
    """What the program tells screen readers without moving the focus, heard by the probe
    from outside as it happens: each live region it says changed, with its text then."""

    def __init__(self, program, seconds=600):
        self.heard = queue.Queue()
        self.process = subprocess.Popen(["wine", PROBE, "listen", str(seconds)], env=program.env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL)
        threading.Thread(target=self._read, daemon=True).start()
        ready = self.heard.get(timeout=60)
        if ready != "ready":
            raise RuntimeError(f"the probe did not listen: {ready!r}")

    def _read(self):
        for line in self.process.stdout:
            line = line.decode().strip()
            self.heard.put(line if line == "ready" else json.loads(line))
        self.heard.put(None)

    def next(self, timeout=15):
        """The next announcement, or None when none comes in time."""
        try:
            return self.heard.get(timeout=timeout)
        except queue.Empty:
            return None

    def close(self):
        self.process.kill()
        self.process.wait(timeout=30)


class WineTestCase(unittest.TestCase):
    desktop = None
    dpi = 96
    screen = None  # the test display's usual size

    @classmethod
    def setUpClass(cls):
        cls.desktop = WineDesktop(cls.dpi, cls.screen)
        cls.addClassCleanup(cls.desktop.close)

    def setUp(self):
        log(f"-- {self.id().split('.', 1)[1]}")

    def start(self, lang="ja_JP.UTF-8", exe=EXE):
        program = WineProgram(self.desktop, lang, exe)
        self.addCleanup(program.stop)
        return program

    def listen(self, program):
        listener = Listener(program)
        self.addCleanup(listener.close)
        return listener

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.errors + result.failures):
            save_failure_screenshot(self.desktop.desktop, "wine_" + re.sub(r"\W+", "_", self.id()))

    @staticmethod
    def settle(program, read, expected, timeout=10):
        """What read() gives once it gives `expected`, or after the time is up: keys sent
        by xdotool may not yet have been handled when it returns."""
        try:
            return wait_until(lambda: (value := read()) == expected and [value], timeout, 0.1,
                              f"{expected}")[0]
        except TimeoutError:
            return read()

    def check(self, what, actual, expected):
        self.assertEqual(actual, expected, what)
        log(f"ok: {what}: {actual!r}")


def main():
    unittest.main(verbosity=2)
