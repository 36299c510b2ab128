"""The window as a person sees it: frame, title, icon, drawing, lists and focus order."""

import re

from e2ecase import DesktopTestCase, main
from harness import SCREEN, log
from program import extents, labelled_by, states

DIGITS = ["黒", "茶", "赤", "橙", "黄", "緑", "青", "紫", "灰", "白"]
MULTIPLIERS = DIGITS + ["金", "銀"]
GREY, BLACK, MID_GREY, WHITE = (192, 192, 192), (0, 0, 0), (128, 128, 128), (255, 255, 255)
RESULT_BACKGROUND = (255, 255, 192)

# Leader lines in drawing pixels: from under each list to its mark.
LINES = [((32, 32), (40, 56)), ((112, 32), (64, 56)), ((104, 80), (88, 72))]


def drawing_origin(shot, picture):
    """The drawing's top-left pixel: the first background pixel inside the box's border."""
    x, y, _, _ = extents(picture)
    for inset in range(6):
        if shot.pixel(x + inset, y + inset) == GREY:
            return x + inset, y + inset
    raise AssertionError("no drawing inside the picture box")


class TestWindow(DesktopTestCase):
    def setUp(self):
        super().setUp()
        self.program = self.start()

    def test_frame_title_icon(self):
        program = self.program
        self.check("title", program.frame.name, "まきまきん")
        name = program.window_property("_NET_WM_NAME")
        self.check("_NET_WM_NAME", re.search(r'= "(.*)"', name).group(1), "まきまきん")
        icon = program.window_property("_NET_WM_ICON")
        self.assertIn("Icon (32 x 32)", icon)
        log("ok: _NET_WM_ICON holds a 32 x 32 icon")

        # Motif hints: functions and decorations, with minimise and close but no maximise.
        hints = program.window_property("_MOTIF_WM_HINTS")
        flags, functions, decorations = (int(v, 16) for v in re.findall(r"0x[0-9a-f]+", hints)[:3])
        self.assertTrue(flags & 1 and flags & 2, hints)
        self.check("functions: resize, move, minimise, close; no maximise",
                   (bool(functions & 2), bool(functions & 4), bool(functions & 8),
                    bool(functions & 32), bool(functions & 16)), (True, True, True, True, False))
        self.check("decorations: title, menu, minimise; no maximise",
                   (bool(decorations & 8), bool(decorations & 16), bool(decorations & 32),
                    bool(decorations & 64)), (True, True, True, False))

        x, y, width, height = extents(program.frame)
        centre = (x + width / 2, y + height / 2)
        self.assertLessEqual(abs(centre[0] - SCREEN[0] / 2), 1, centre)
        self.assertLessEqual(abs(centre[1] - SCREEN[1] / 2), 1, centre)
        log(f"ok: window {width} x {height} at {x},{y}, centred on the {SCREEN} screen")

    def test_menu_bar_and_client_area(self):
        program = self.program
        (menu_bar,) = program.controls("menu bar")
        items = [item for item in menu_bar]
        self.check("menu bar entries", [(i.getRoleName(), i.name) for i in items],
                   [("menu item", "ﾊﾞｰｼﾞｮﾝ情報"), ("menu item", "逆引き"), ("menu item", "写真")])
        self.check("each entry is a command, not a menu", [i.childCount for i in items],
                   [0, 0, 0])

        (client,) = program.controls("filler")
        cx, cy, cw, ch = extents(client)
        self.check("client area", (cw, ch), (183, 221))
        mx, my, mw, mh = extents(menu_bar)
        self.check("client area right below the menu bar", cy, my + mh)
        self.check("window is menu bar plus client area", extents(program.frame)[3], mh + ch)

    def test_drawing_lines_and_fields(self):
        program = self.program
        shot = program.screenshot()
        ox, oy = drawing_origin(shot, program.picture())

        for (px, py), colour, what in [((3, 3), GREY, "background"), ((56, 80), MID_GREY, "body"),
                                       ((22, 78), BLACK, "outline"), ((41, 59), WHITE, "mark 1"),
                                       ((67, 59), WHITE, "mark 2"), ((86, 70), WHITE, "mark 3"),
                                       ((35, 120), BLACK, "lead")]:
            self.check(f"{what} at {px},{py}", shot.pixel(ox + px, oy + py), colour)

        for (x1, y1), (x2, y2) in LINES:
            middle = ((x1 + x2) // 2, (y1 + y2) // 2)
            self.check(f"line through {middle}", shot.pixel(ox + middle[0], oy + middle[1]), BLACK)
            self.check(f"line ends at {x2},{y2}", shot.pixel(ox + x2, oy + y2), BLACK)
            # One step further along the line is inside the white mark.
            step = ((x2 - x1) // abs(x2 - x1), (y2 - y1) // abs(y2 - y1))
            beyond = (x2 + step[0], y2 + step[1] * (1 if abs(y2 - y1) < abs(x2 - x1) else 2))
            self.check(f"past the end {beyond} is the mark",
                       shot.pixel(ox + beyond[0], oy + beyond[1]), WHITE)

        rx, ry, rw, rh = extents(program.result_field())
        self.check("result field background", shot.pixel(rx + rw - 6, ry + rh // 2),
                   RESULT_BACKGROUND)

        # The instruction: ink on two lines, none on the box's last row or column, where
        # clipped glyphs would end.
        ix, iy, iw, ih = extents(program.instruction())
        background = shot.pixel(ix + iw - 1, iy)
        ink_rows = {y for y in range(ih) for x in range(iw)
                    if shot.pixel(ix + x, iy + y) != background}
        self.assertTrue(ink_rows, "no instruction text")
        self.assertNotIn(ih - 1, ink_rows, "the instruction is cut at the bottom")
        self.assertTrue(any(y < ih // 2 for y in ink_rows) and any(y > ih // 2 for y in ink_rows))
        right_column = [shot.pixel(ix + iw - 1, iy + y) for y in range(ih)]
        self.assertEqual(set(right_column), {background}, "the instruction is cut at the right")
        log(f"ok: instruction ink in rows {min(ink_rows)}..{max(ink_rows)} of {ih}")

    def test_lists(self):
        combos = self.program.lists()
        for combo, entries in zip(combos, [DIGITS, DIGITS, MULTIPLIERS]):
            (popup,) = [child for child in combo if child.getRoleName() == "list"]
            names = [item.name for item in popup]
            self.check(f"entries of {labelled_by(combo)}", names, entries)
            # With no colour chosen, the list's name falls back to its label.
            self.assertNotIn(combo.name, MULTIPLIERS, "nothing chosen at start")
            self.assertNotIn("editable", states(combo))
        self.check("result field blank at start", self.program.result_text(), "")

    def test_accessible_names(self):
        program = self.program
        expected = [("1番目の印の色（第1数字）", "図の上辺、左の印の色を選びます。"),
                    ("2番目の印の色（第2数字）", "図の上辺、右の印の色を選びます。"),
                    ("3番目の印の色（乗数）", "図の右辺の印の色を選びます。")]
        for combo, (label, description) in zip(program.lists(), expected):
            self.check("list labelled by", labelled_by(combo), label)
            self.check("list description", combo.description, description)
        button = program.button()
        self.check("button name", button.name, "計算")
        self.assertTrue(button.description)
        self.check("result field name", program.result_field().name, "計算結果")
        self.check("picture name", program.picture().name, "コイルの図")

    def test_tab_order(self):
        program = self.program
        combos = program.lists()
        picture, button = program.picture(), program.button()
        self.assertEqual(program.focused(), picture, "focus at start")
        for expected in [button, *combos, picture, button]:
            program.key("Tab")
            focused = program.focused()
            self.assertEqual(focused, expected,
                             f"Tab went to {focused.getRoleName() if focused else None} "
                             f"{focused.name if focused else ''!r}")
            log(f"ok: Tab to {expected.getRoleName()} {labelled_by(expected) or expected.name!r}")


if __name__ == "__main__":
    main()
