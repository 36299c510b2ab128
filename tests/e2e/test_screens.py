"""The window on screens shorter than itself, with a window manager that frames it: centred
as far as it fits, and never with its title bar above the top of the screen, out of reach.
Read from outside through the X window's geometry and the frame the window manager drew."""

import re
import subprocess
import unittest

from harness import Desktop, log, wait_until
from looks import keep_screenshot


def frame_of(desktop, window):
    """The window's frame on the screen: x, y, width, height, title bar included."""
    info = desktop.run(["xwininfo", "-id", window]).stdout.decode()
    x, y, width, height = (int(re.search(rf"{name}:\s+(-?\d+)", info).group(1)) for name in
                           ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    extents = desktop.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"]).stdout.decode()
    left, right, top, bottom = (int(v) for v in re.findall(r"\d+", extents.split("=")[1]))
    return x - left, y - top, width + left + right, height + top + bottom


class TestScreens(unittest.TestCase):
    def test_title_bar_on_short_screens(self):
        for screen, scale in (((640, 200), "1"), ((1024, 600), "3")):
            with Desktop(screen) as desktop:
                desktop._spawn(["openbox", "--sm-disable"], env=desktop.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in desktop.run(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout.decode(),
                    10, what="openbox")
                process = desktop.launch({"QT_SCALE_FACTOR": scale})
                window = wait_until(lambda: desktop.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                    check=False).stdout.split(), 20, 0.1, "the window")[0].decode()
                wait_until(lambda: "=" in desktop.run(
                    ["xprop", "-id", window, "_NET_FRAME_EXTENTS"], check=False).stdout.decode(),
                    10, what="the window manager's frame")
                what = f"{screen[0]} x {screen[1]} at scale {scale}"
                # The frame is known only after the window is mapped; the program may move the
                # window once it is. At the top of the screen, give or take the rounding of a
                # scaled frame.
                try:
                    wait_until(lambda: frame_of(desktop, window)[1] in range(int(scale)), 10,
                               what="the frame's top at the top of the screen")
                except TimeoutError:
                    pass
                x, y, width, height = frame_of(desktop, window)
                keep_screenshot(desktop, f"screen-{screen[0]}x{screen[1]}-scale-{scale}",
                                (0, 0, *screen))
                self.assertGreater(height, screen[1], f"{what}: the window fits; no test")
                self.assertIn(y, range(int(scale)), f"{what}: the frame's top")
                self.assertLessEqual(abs(x + width / 2 - screen[0] / 2), 1,
                                     f"{what}: centred across")
                log(f"ok: {what}: frame {width} x {height} at {x},{y}: title bar on the screen")


if __name__ == "__main__":
    unittest.main(verbosity=2)
