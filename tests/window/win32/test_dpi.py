"""The Windows form at twice the usual DPI: twips become pixels through the DPI, the drawing
is drawn from its shapes at twice the size, smooth, with the leader lines still ending on its
marks, and the 逆引き box is laid out at that DPI."""

import os

from winecase import (COMBO1, COMBO2, COMBO3, COMMAND1, IDCANCEL, IDOK, LABEL1, LABEL2,
                      MARK_COLOURS, PICTURE1, REVERSE_FIELD, REVERSE_HINT, WHITE, WineTestCase,
                      main, mark_colours)
from harness import ARTIFACTS, log, shared_numbers, wait_until  # after winecase, which finds it

COLOURS = "黒茶赤橙黄緑青紫灰白金銀"
_DRAWING = shared_numbers()["drawing"]
BACKGROUND, BODY, BLACK = (tuple(_DRAWING["background"]), tuple(_DRAWING["bodyFill"]),
                           tuple(_DRAWING["outline"]))
# The top-left drawing pixels of the squares the body's four rounded corners take.
_BODY, _CORNER = _DRAWING["body"], int(float(_DRAWING["cornerRadius"]))
CORNERS = [(x, y) for y in (_BODY["top"], _BODY["top"] + _BODY["height"] - _CORNER)
           for x in (_BODY["left"], _BODY["left"] + _BODY["width"] - _CORNER)]


class TestDpi(WineTestCase):
    dpi = 192

    def test_layout_and_drawing(self):
        program = self.start()
        form = program.form
        self.check("dpi", form["dpi"], 192)
        self.check("client size", form["client"][2:], [366, 442])  # 2745 x 3315 twips
        controls = {c["id"]: c for c in form["controls"]}
        client, picture = form["client"], controls[PICTURE1]["client"]
        expected = {  # twips * 192 / 1440
            LABEL2: (client, [16, 16, 322, 50]), PICTURE1: (client, [16, 80, 338, 290]),
            LABEL1: (client, [16, 384, 338, 50]), COMBO1: (picture, [32, 32, 98, 40]),
            COMBO2: (picture, [192, 32, 98, 40]), COMBO3: (picture, [208, 128, 98, 40]),
            COMMAND1: (picture, [208, 224, 114, 50])}
        for control, (origin, rect) in expected.items():
            x, y, width, height = controls[control]["rect"]
            self.check(f"control {control} rectangle", [x - origin[0], y - origin[1], width, height],
                       rect)

        shot = program.desktop.screenshot()
        px, py = picture[:2]
        # The body's outline, two drawing pixels thick, is four screen pixels at twice the scale.
        self.check("body outline", [shot.pixel(px + x, py + 160) for x in range(41, 47)],
                   [(192, 192, 192), (0, 0, 0), (0, 0, 0), (0, 0, 0), (0, 0, 0), (128, 128, 128)])
        for name, (x, y) in (("Line1", (81, 113)), ("Line2", (129, 113)), ("Line3", (177, 145))):
            self.check(f"{name} drawn to its end", shot.pixel(px + x, py + y), (0, 0, 0))
            around = {shot.pixel(px + x + dx, py + y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            self.assertIn((255, 255, 255), around, f"{name} ends on its white mark")
        # A leader line is one drawing pixel wide, as the outlines are: two screen pixels, here
        # across Line1 halfway between the list above and the body below.
        self.check("Line1's width", sum(shot.pixel(px + x, py + 89) == BLACK for x in range(40, 110)),
                   2)

    def test_marks_and_smooth_corners(self):
        """The marks white, then in the colours chosen; the body's corners smoothed, with
        pixels between the outline's black and the colours on either side of it."""
        program = self.start()
        origin = [c for c in program.form["controls"] if c["id"] == PICTURE1][0]["client"][:2]
        shot = program.desktop.screenshot()
        self.check("marks before a choice", mark_colours(shot, origin, 2), [WHITE] * 3)
        for x, y in CORNERS:
            between = [(dx, dy) for dx in range(14) for dy in range(14)
                       if shot.pixel(origin[0] + 2 * x + dx, origin[1] + 2 * y + dy)
                       not in (BACKGROUND, BODY, BLACK)]
            self.assertGreaterEqual(len(between), 8, f"corner at {x}, {y}: smoothed pixels")
            log(f"ok: corner at {x}, {y}: {len(between)} pixels between black and its sides")
        for combo, colour in zip((COMBO1, COMBO2, COMBO3), "黄紫金"):
            program.choose_by_keys(combo, COLOURS.index(colour))
        expected = [MARK_COLOURS[c] for c in "黄紫金"]
        self.check("marks after 黄 紫 金", wait_until(
            lambda: (shown := mark_colours(program.desktop.screenshot(), origin, 2)) == expected
            and shown, 10, 0.2, "the marks in their colours"), expected)
        os.makedirs(ARTIFACTS, exist_ok=True)
        program.desktop.desktop.run(["import", "-window", "root",
                                     os.path.join(ARTIFACTS, "dpi-192.png")])
        # The lists' text in the middle of their fields, as the other front ends show it (the
        # first two: the third has the focus, and its field the selection's colours).
        shot = program.desktop.screenshot()
        for combo in (COMBO1, COMBO2):
            x, y, width, height = program.place(combo)
            rows = [row for row in range(y + 4, y + height - 4)
                    if any(sum(shot.pixel(column, row)) < 150
                           for column in range(x + 4, x + width * 3 // 5))]
            above, below = rows[0] - y, y + height - 1 - rows[-1]
            self.assertLessEqual(abs(above - below), 4, f"list {combo}: {above} px of space above "
                                 f"its text, {below} below")
            log(f"ok: list {combo}: {above} px above its text, {below} below")

    def test_reverse_box_scales(self):
        program = self.start()
        program.activate()
        box = program.open_reverse()
        client = box["client"]
        controls = {c["id"]: c for c in box["controls"]}
        self.check("逆引き box client size", client[2:], [576, 194])  # 4320 x 1455 twips
        for control, rect in ((REVERSE_HINT, [16, 16, 544, 34]), (REVERSE_FIELD, [16, 58, 544, 44]),
                              (IDOK, [256, 128, 144, 50]), (IDCANCEL, [416, 128, 144, 50])):
            x, y, width, height = controls[control]["rect"]
            self.check(f"box control {control} rectangle",
                       [x - client[0], y - client[1], width, height], rect)
        program.key("Escape")
        wait_until(program.no_box, 15, 0.2, "the box to close")

    def test_result_font_scales(self):
        program = self.start()
        for combo, index in ((COMBO1, 4), (COMBO2, 7), (COMBO3, 10)):
            program.choose_by_keys(combo, index)
        program.calculate()
        wait_until(lambda: program.result_text(), 15, 0.1, "the result")
        self.check("result", program.result_text(), "4.7μＨです。")
        self.check("pixels that differ from the text drawn bold at 12 points",
                   program.read()["result_pixels"]["bold"], 0)


if __name__ == "__main__":
    main()
