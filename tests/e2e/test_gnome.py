"""The program on GNOME's own compositor, started as a GNOME-on-Wayland session starts it.
Mutter runs nested, as a window on the test's X display, with its XWayland; it draws no title
bars for Wayland clients, so the program should open through XWayland and get GNOME's own
title bar, unless a platform is named explicitly."""

import os
import re
import subprocess
import tempfile

from e2ecase import DesktopTestCase, main
from harness import BINARY, log, wait_until
from looks import keep_screenshot
from program import Program, Screenshot

TITLE = "まきまきん"
APP_ID = "io.github.makimakin.makimakin"
SOCKET = "makimakin-gnome"


class GnomeSession:
    """What a program started in the nested GNOME session sees: mutter's Wayland socket and
    its XWayland display. Offers what Program needs of a desktop."""

    def __init__(self, desktop, environment, args=()):
        self.desktop = desktop
        self.env = {**desktop.env, **environment}
        self.args = args
        self.log_file = tempfile.NamedTemporaryFile(prefix="makimakin-gnome-", suffix=".log")

    def launch(self, extra_env=None):
        env = {**self.env, "LANG": "ja_JP.UTF-8", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
               "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
               "WAYLAND_DEBUG": "1", **(extra_env or {})}
        return self.desktop._spawn([BINARY, *self.args], env=env, stdout=self.log_file,
                                   stderr=self.log_file)

    def run(self, argv, **kwargs):
        kwargs.setdefault("timeout", 20)
        kwargs.setdefault("check", True)
        return subprocess.run(argv, env=self.env, capture_output=True, **kwargs)

    def protocol(self):
        with open(self.log_file.name, encoding="utf-8", errors="replace") as file:
            return file.read()


class TestGnome(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        desktop = cls.desktop
        environment_file = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "gnome-session.env")
        # Mutter starts the given command in its session: its environment names XWayland's
        # display and the authority file the program needs.
        desktop._spawn(["mutter", "--nested", "--wayland", "--wayland-display", SOCKET, "--",
                        "sh", "-c", f'env >"{environment_file}.part" && '
                        f'mv "{environment_file}.part" "{environment_file}" && exec sleep infinity'],
                       env={**desktop.env, "LIBGL_ALWAYS_SOFTWARE": "1",
                            "MUTTER_DEBUG_DUMMY_MODE_SPECS": "1024x768"},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: os.path.exists(environment_file), 30, what="mutter's session")
        with open(environment_file, encoding="utf-8") as file:
            values = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
        cls.session_env = {key: values[key] for key in ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY")}
        cls.mutter_window = wait_until(lambda: re.findall(
            r'(0x[0-9a-f]+) "mutter', desktop.run(["xwininfo", "-root", "-children"]).stdout.decode()),
            20, what="mutter's window")[0]
        log(f"mutter up: {cls.session_env}")

    def session(self, args=()):
        session = GnomeSession(self.desktop, self.session_env, args)
        self.addCleanup(session.log_file.close)
        return session

    def test_desktop_title_bar(self):
        session = self.session()
        program = Program(session)
        self.addCleanup(program.stop)
        self.assertIsNone(re.search(r"-> xdg_surface@\d+\.get_toplevel\(", session.protocol()),
                          "the program opened as a Wayland client")
        self.check("its X window's title", re.search(
            r'= "(.*)"', program.window_property("_NET_WM_NAME")).group(1), TITLE)
        self.assertIn('"makimakin"', program.window_property("WM_CLASS"))
        extents = program.window_property("_NET_FRAME_EXTENTS")
        left, right, top, bottom = (int(v) for v in re.findall(r"\d+", extents.split("=")[1]))
        self.assertGreater(top, 20, f"no title bar drawn by the desktop: {extents}")
        log(f"ok: GNOME's frame around the window: {extents.strip()}")

        # The title bar on the screen: the mutter window's place on the test display, and
        # the X window's place in mutter's output.
        mx, my = self.absolute(self.desktop, self.mutter_window)
        wx, wy, width, _ = program.window_geometry()
        bar = (mx + wx - left, my + wy - top, width + left + right, top)
        keep_screenshot(self.desktop, "gnome", (bar[0] - 20, bar[1] - 20, bar[2] + 40,
                                                 program.window_geometry()[3] + top + 40))
        shot = Screenshot(self.desktop)
        # The title's ink: dark text on the light bar, clear of the rounded corners and of
        # the close button at the bar's end.
        title = sorted({x for x in range(8, bar[2] - 40) for y in range(4, top - 4)
                        if sum(shot.pixel(bar[0] + x, bar[1] + y)) < 3 * 128})
        self.assertTrue(title, "no title on the bar")
        centre = (title[0] + title[-1]) / 2
        self.assertLessEqual(abs(centre - bar[2] / 2), 4,
                             f"the title is not whole and centred: ink {title[0]}..{title[-1]} "
                             f"on a bar {bar[2]} wide")
        log(f"ok: title ink {title[0]}..{title[-1]}, centred on the {bar[2]} px bar")

    def test_explicit_platform_kept(self):
        for env, args in (({"QT_QPA_PLATFORM": "wayland"}, ()), ({}, ("-platform", "wayland"))):
            session = self.session(args)
            process = session.launch(env)
            app_ids = wait_until(lambda: re.findall(r"-> xdg_toplevel@\d+\.set_app_id\((.*)\)",
                                                    session.protocol()), 20,
                                 what="a Wayland window")
            self.check(f"{env or ' '.join(args)}: a Wayland window, app id", app_ids,
                       [f'"{APP_ID}"'])
            process.kill()
            process.wait(10)

    @staticmethod
    def absolute(desktop, window):
        info = desktop.run(["xwininfo", "-id", window]).stdout.decode()
        return tuple(int(re.search(rf"Absolute upper-left {axis}:\s+(-?\d+)", info).group(1))
                     for axis in "XY")


if __name__ == "__main__":
    main()
