"""The program on the desktops people run: a dark palette, a platform theme that changes the
font after start, and each common Japanese face as the only one installed."""

import os
import re
import tempfile

from e2ecase import DesktopTestCase, main
from harness import log, wait_until
from looks import contrast, font_set, ink, inner_box, keep_screenshot, text_colour
from program import extents
from test_window import GREY, LINES, RESULT_BACKGROUND, drawing_origin

CLIENT = (183, 221)  # 2745 x 3315 twips
LONGEST_RESULT = ((9, 9, 9), "99,000Ｈです。")  # white white white
FRAME = 2  # the result field's sunken border


class TestDesktops(DesktopTestCase):
    def assert_whole(self, program, what):
        """Client area at its size below the menu bar, the instruction and the longest result
        wholly inside their boxes."""
        (menu_bar,) = program.controls("menu bar")
        (client,) = program.controls("filler")
        _, my, _, mh = extents(menu_bar)
        _, cy, cw, ch = extents(client)
        self.check(f"{what}: client area", (cw, ch), CLIENT)
        self.check(f"{what}: client area right below the {mh}-pixel menu bar", cy, my + mh)
        self.check(f"{what}: window is menu bar plus client area",
                   extents(program.frame)[3], mh + ch)

        program.calculate_by_keys(LONGEST_RESULT[0])
        self.check(f"{what}: result", program.result_text(), LONGEST_RESULT[1])
        shot = program.screenshot()

        box = extents(program.instruction())
        background = shot.pixel(box[0] + box[2] - 1, box[1])
        points = ink(shot, box, background)
        rows = {y for _, y in points}
        self.assertTrue(points, f"{what}: no instruction text")
        self.assertNotIn(box[3] - 1, rows, f"{what}: the instruction is cut at the bottom")
        self.assertTrue(min(rows) < box[3] // 2 < max(rows), f"{what}: not two lines: {rows}")
        self.assertFalse({x for x, _ in points} & {box[2] - 1},
                         f"{what}: the instruction is cut at the right")
        log(f"ok: {what}: instruction ink in rows {min(rows)}..{max(rows)} of {box[3]}")

        field = inner_box(program.result_field(), FRAME)
        points = ink(shot, field, RESULT_BACKGROUND)
        self.assertTrue(points, f"{what}: no result text")
        rows, columns = {y for _, y in points}, {x for x, _ in points}
        self.assertTrue(0 not in rows and field[3] - 1 not in rows and field[2] - 1 not in columns,
                        f"{what}: the result is cut: rows {min(rows)}..{max(rows)} of {field[3]}")
        log(f"ok: {what}: result ink in rows {min(rows)}..{max(rows)} of {field[3]}, "
            f"columns up to {max(columns)} of {field[2]}")
        x, y, width, height = extents(program.frame)
        keep_screenshot(self.desktop, re.sub(r"\W+", "-", what), (x - 4, y - 4, width + 8, height + 8))
        return shot

    def test_themes(self):
        config_home = tempfile.mkdtemp(prefix="makimakin-config-")  # qt6ct's defaults
        self.addCleanup(lambda: os.path.isdir(config_home) and os.rmdir(config_home))
        rows = [("gtk3 theme, Adwaita dark",
                 {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}, True),
                ("qt6ct, default configuration",
                 {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config_home}, False)]
        for what, env, dark in rows:
            with self.subTest(what):
                program = self.start(env)
                shot = self.assert_whole(program, what)
                fx, fy, _, _ = extents(program.frame)
                backdrop = shot.pixel(fx + 2, extents(program.instruction())[1] - 2)
                if dark:
                    # The theme did take effect: the form itself is dark.
                    self.assertLess(contrast(backdrop, (0, 0, 0)), 3, f"form {backdrop}")
                    log(f"ok: {what}: the form is dark, {backdrop}")
                text = text_colour(shot, inner_box(program.result_field(), FRAME),
                                   RESULT_BACKGROUND)
                ratio = contrast(text, RESULT_BACKGROUND)
                self.assertGreaterEqual(ratio, 7, f"{what}: result text {text}")
                log(f"ok: {what}: result text {text} on {RESULT_BACKGROUND}: {ratio:.2f} : 1")
                ox, oy = drawing_origin(shot, program.picture())
                for (x1, y1), (x2, y2) in LINES:
                    middle = ((x1 + x2) // 2, (y1 + y2) // 2)
                    colour = shot.pixel(ox + middle[0], oy + middle[1])
                    ratio = contrast(colour, GREY)
                    self.assertGreaterEqual(ratio, 3, f"{what}: line through {middle}: {colour}")
                    log(f"ok: {what}: line through {middle} {colour} on {GREY}: {ratio:.2f} : 1")
                program.stop()

    def test_japanese_faces(self):
        # Each face as the only Japanese one, as a Debian package ships it.
        rows = [("fonts-ipafont-gothic", "IPAPGothic"),
                ("fonts-noto-cjk", "Noto Sans CJK JP"),
                ("fonts-vlgothic", "VL PGothic"),
                ("fonts-takao-gothic", "TakaoPGothic")]
        for package, family in rows:
            with self.subTest(family):
                program = self.start(font_set([package]))
                self.assert_whole(program, family)
                program.stop()

    def test_no_japanese_face(self):
        program = self.start(font_set([]))
        self.check("the window opens all the same", program.frame.name, "まきまきん")
        x, y, width, height = extents(program.frame)
        keep_screenshot(self.desktop, "no-Japanese-face", (x - 4, y - 4, width + 8, height + 8))
        program.close()
        lines = program.process.stderr.read().decode().splitlines()
        hints = [line for line in lines if "Japanese font" in line]
        self.assertEqual(len(hints), 1, lines)
        self.assertIn("fonts-ipafont-gothic", hints[0])
        log(f"ok: stderr: {hints[0]}")

    def test_x11_class_and_quiet_start(self):
        program = self.start()
        # On X11 the desktop entry's StartupWMClass, makimakin, matches the window's class;
        # the app id that Wayland uses instead is not the X11 class.
        self.check("WM_CLASS", program.window_property("WM_CLASS").split("=", 1)[1].strip(),
                   '"makimakin", "makimakin"')
        program.close()
        self.check("stderr with a Japanese face", program.process.stderr.read().decode(), "")


if __name__ == "__main__":
    main()
