"""The program as a native Wayland client of Weston, which runs as a window on the test's X
display (its x11 backend), so that real key presses reach it through xdotool. Weston draws no
title bars; Qt draws its own. Read back through the accessibility bus and the client's own log
of the Wayland protocol (WAYLAND_DEBUG)."""

import os
import subprocess
import re
import tempfile
import unittest

from e2ecase import DesktopTestCase, main
from harness import BINARY, log, wait_until
from looks import keep_screenshot
from program import Program, Screenshot, states
from test_window import RESULT_BACKGROUND

APP_ID = "io.github.makimakin.makimakin"  # the desktop entry's name
SOCKET = "makimakin-e2e"


class WaylandProgram(Program):
    """One run of the program on Weston; its protocol log goes to a file."""

    def __init__(self, desktop, env):
        self.desktop = desktop
        self.log_file = tempfile.NamedTemporaryFile(prefix="makimakin-wayland-", suffix=".log")
        self.process = desktop._spawn([BINARY], env=env, stdout=self.log_file,
                                      stderr=self.log_file)
        self.app = wait_until(self._find_app, 20, 0.1, "the program on the accessibility bus")
        self.frame = wait_until(self._find_frame, 20, 0.1, "the main window")
        wait_until(lambda: "active" in states(self.frame), 10, what="the window to be active")

    def protocol(self):
        with open(self.log_file.name, encoding="utf-8", errors="replace") as file:
            return file.read()

    def requests(self, name):
        """The arguments of each request of that name the client sent, in order."""
        return re.findall(rf"-> xdg_toplevel@\d+\.{name}\((.*)\)", self.protocol())

    def stop(self):
        super().stop()
        self.log_file.close()


class TestWayland(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        desktop = cls.desktop
        desktop._spawn(["weston", "--backend=x11-backend.so", f"--socket={SOCKET}",
                        "--width=640", "--height=480", "--idle-time=0"],
                       env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(desktop.env["XDG_RUNTIME_DIR"], SOCKET)
        wait_until(lambda: os.path.exists(socket), 20, what="Weston's socket")
        # Keys typed on the X display go to Weston's window, and from there to the client
        # Weston has given the keyboard.
        window = wait_until(lambda: re.findall(
            r'(0x[0-9a-f]+) "Weston', desktop.run(["xwininfo", "-root", "-children"]).stdout.decode()),
            20, what="Weston's window")[0]
        desktop.run(["xdotool", "windowfocus", "--sync", window])
        log(f"Weston up on {SOCKET}, X window {window}")

    def start(self, env=None):
        env = {**self.desktop.env, "LANG": "ja_JP.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
               "QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET, "WAYLAND_DEBUG": "1"}
        env.pop("DISPLAY")  # nothing of it may reach the X display
        program = WaylandProgram(self.desktop, env)
        self.addCleanup(program.stop)
        return program

    def test_identity_and_size(self):
        program = self.start()
        self.check("app id", program.requests("set_app_id"), [f'"{APP_ID}"'])
        self.check("title", program.requests("set_title")[-1:], ['"まきまきん"'])
        minimum, maximum = program.requests("set_min_size")[-1], program.requests("set_max_size")[-1]
        width, height = (int(v) for v in minimum.split(","))
        self.assertTrue(width > 0 and height > 0, minimum)
        self.check("maximum size, the same as the minimum: no maximising", maximum, minimum)
        self.assertNotIn("set_maximized", program.protocol())

    def result_field_box(self):
        """The inside of the light yellow result field on the screen."""
        shot = Screenshot(self.desktop)
        points = [(x, y) for y in range(shot.height) for x in range(shot.width)
                  if shot.pixel(x, y) == RESULT_BACKGROUND]
        xs, ys = [x for x, _ in points], [y for _, y in points]
        return min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1

    def test_maximise_button(self):
        program = self.start()
        before = self.result_field_box()
        # Where Qt's own title bar has its maximise button, from the result field: the field's
        # 2-pixel border at (8, 192) in the 183 x 221 client area, which ends 3 pixels above
        # and left of the frame's corner; the title bar 30 pixels high, the button's centre
        # 41 pixels left of the frame's right edge.
        width, height = (int(v) for v in re.findall(
            r"-> xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)",
            program.protocol())[-1])
        client_x, client_y = before[0] - 2 - 8, before[1] - 2 - 192
        right, bottom = client_x + 183 + 3, client_y + 221 + 3
        self.check("frame drawn around the client area", right - width, client_x - 3)
        button = (right - 41, bottom - height + 15)
        program.click(button)
        wait_until(lambda: "unset_maximized" in program.protocol(), 10,
                   what="the window to ask back")
        wait_until(lambda: program.requests("set_max_size")[-1]
                   == program.requests("set_min_size")[-1], 10, what="its size fixed again")
        self.assertIsNone(program.process.poll(), "the program ended")
        self.assertNotIn("error(", program.protocol())
        wait_until(lambda: self.result_field_box() == before, 10,
                   what="the window back in its size and place")
        log("ok: maximise button: the window is back in its size and place")
        self.check("still there and working: title", program.frame.name, "まきまきん")

    def test_calculation_and_warning(self):
        program = self.start()
        program.tab_to(program.button())
        program.key("space")
        dialog = program.wait_dialog()
        self.check("warning title", dialog.name, "こんちは。")
        self.check("warning text", program.dialog_lines(dialog),
                   "こんちは。（＾＾）\r未選択の色があります。すべての色を選択して下さい。")
        program.key("Return")
        program.wait_no_dialog()
        self.check("result field still blank", program.result_text(), "")

        program.calculate_by_keys((4, 7, 10))
        wait_until(lambda: program.result_text(), 5, what="the result")
        self.check("yellow violet gold", program.result_text(), "4.7μＨです。")
        keep_screenshot(self.desktop, "wayland", (0, 0, 640, 480))


if __name__ == "__main__":
    main()
