"""The Windows form under Wine as a person sees it: start state, geometry, fonts and
colours, the Tab order, the About box, closing, and the executable's version record."""

from winecase import (CHOSEN_EDGE, CHOSEN_FACES, COMBO1, COMBO1_NAME, COMBO2, COMBO2_NAME,
                      COMBO3, COMBO3_NAME, COMMAND1, EXE, FACES, LABEL1, LABEL2, MARK_COLOURS,
                      PICTURE1, TITLE, WineTestCase, centre, drawing_bitmap, main)
from harness import wait_until

DIGITS = ["黒", "茶", "赤", "橙", "黄", "緑", "青", "紫", "灰", "白"]
ALL_COLOURS = DIGITS + ["金", "銀"]
INSTRUCTION = "下のコンボボックスより色を選択して、「計算」を押して下さい。"

WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_THICKFRAME, WS_SYSMENU = 0x10000, 0x20000, 0x40000, 0x80000
WS_TABSTOP, WS_EX_CLIENTEDGE, CBS_DROPDOWNLIST = 0x10000, 0x200, 0x3


def relative(rect, origin):
    return [rect[0] - origin[0], rect[1] - origin[1], rect[2], rect[3]]


def distance(point, start, end):
    """From a point to a line segment."""
    (x, y), (x1, y1), (x2, y2) = point, start, end
    length = (x2 - x1) ** 2 + (y2 - y1) ** 2
    t = max(0.0, min(1.0, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / length))
    return ((x - x1 - t * (x2 - x1)) ** 2 + (y - y1 - t * (y2 - y1)) ** 2) ** 0.5


class TestForm1(WineTestCase):
    def test_start_state(self):
        program = self.start()
        form = program.form
        self.check("title", form["title"], TITLE)
        controls = {c["id"]: c for c in form["controls"]}
        self.check("instruction", controls[LABEL2]["text"], INSTRUCTION)
        self.check("button", controls[COMMAND1]["text"], "計算")
        self.check("result field blank", controls[LABEL1]["text"], "")
        for combo, entries in ((COMBO1, DIGITS), (COMBO2, DIGITS), (COMBO3, ALL_COLOURS)):
            self.check(f"list {combo} entries", controls[combo]["items"], entries)
            self.check(f"list {combo} has no selection", controls[combo]["selection"], -1)
            self.check(f"list {combo} text", controls[combo]["text"], "")
        # Wine lets no other process read a menu: the caption is compared on the screen with
        # the text drawn in the menu font, and with the same word in full-width katakana.
        self.check("menu caption ﾊﾞｰｼﾞｮﾝ情報: pixels that differ", form["menu_pixels"]["ver"], 0)
        self.assertGreater(form["menu_pixels"]["full_width"], 20, "not バージョン情報")
        self.check("menu caption 逆引き after it: pixels that differ", form["menu_pixels"]["reverse"],
                   0)
        self.check("focus starts on the picture box", form["focus"], PICTURE1)
        self.assertTrue(program.no_box())

    def test_geometry(self):
        program = self.start()
        form = program.form
        self.check("dpi", form["dpi"], 96)
        self.check("client size", form["client"][2:], [183, 221])  # 2745 x 3315 twips
        x, y, width, height = form["rect"]
        wx, wy, ww, wh = form["work_area"]
        self.assertLessEqual(abs((x - wx) - (wx + ww - x - width)), 1, "centred across")
        self.assertLessEqual(abs((y - wy) - (wy + wh - y - height)), 1, "centred down")
        style = form["style"]
        self.check("frame buttons", (bool(style & WS_SYSMENU), bool(style & WS_MINIMIZEBOX),
                                     bool(style & WS_MAXIMIZEBOX), bool(style & WS_THICKFRAME)),
                   (True, True, False, True))
        controls = {c["id"]: c for c in form["controls"]}
        client = form["client"]
        picture = controls[PICTURE1]["client"]
        expected = {  # pixels at 96 DPI: twips / 15
            LABEL2: (client, [8, 8, 161, 25]), PICTURE1: (client, [8, 40, 169, 145]),
            LABEL1: (client, [8, 192, 169, 25]), COMBO1: (picture, [16, 16, 49, 20]),
            COMBO2: (picture, [96, 16, 49, 20]), COMBO3: (picture, [104, 64, 49, 20]),
            COMMAND1: (picture, [104, 112, 57, 25])}
        for control, (origin, rect) in expected.items():
            self.check(f"control {control} rectangle", relative(controls[control]["rect"], origin),
                       rect)
        for combo in (COMBO1, COMBO2, COMBO3):
            self.check(f"list {combo} is a drop-down list with a tab stop",
                       (controls[combo]["style"] & 0x3, bool(controls[combo]["style"] & WS_TABSTOP)),
                       (CBS_DROPDOWNLIST, True))
            self.check(f"list {combo} inside the picture", controls[combo]["parent"], PICTURE1)
        self.assertTrue(controls[LABEL1]["exstyle"] & WS_EX_CLIENTEDGE, "result field sunken")

        # Resizing the frame by its lower right corner moves nothing.
        before = {c["id"]: c["rect"] for c in form["controls"]}
        program.activate()
        program.drag((x + width - 2, y + height - 2), (x + width + 58, y + height + 38))
        after = wait_until(lambda: (f := program.read())["rect"][2] != width and f, 10, 0.2,
                           "the resized frame")
        self.check("frame resized", after["rect"][2:], [width + 60, height + 40])
        self.check("controls after resizing", {c["id"]: c["rect"] for c in after["controls"]},
                   before)

    def test_pixels(self):
        """The drawing at 1:1 with the lines ending on its marks, the result field's colour."""
        program = self.start()
        form = program.form
        controls = {c["id"]: c for c in form["controls"]}
        px, py = controls[PICTURE1]["client"][:2]
        shot = program.desktop.screenshot()
        self.check("drawing background", shot.pixel(px + 2, py + 2), (192, 192, 192))
        self.check("component body", shot.pixel(px + 50, py + 90), (128, 128, 128))
        self.check("body outline", shot.pixel(px + 21, py + 80), (0, 0, 0))
        for name, (x, y) in (("Line1", (40, 56)), ("Line2", (64, 56)), ("Line3", (88, 72))):
            self.check(f"{name} drawn to its end", shot.pixel(px + x, py + y), (0, 0, 0))
            around = {shot.pixel(px + x + dx, py + y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            self.assertIn((255, 255, 255), around, f"{name} ends on its white mark")
        lx, ly, lw, lh = controls[LABEL1]["client"]
        self.check("result field colour", shot.pixel(lx + lw - 3, ly + lh - 3), (255, 255, 192))
        font = form["dialog_font"]
        self.assertLessEqual(font["instruction_ink_bottom"], controls[LABEL2]["client"][3] - 1,
                             f"the instruction fits its box in the dialog font {font}")

    def test_drawing_with_marks(self):
        """At 1:1 the drawing is the bitmap, pixel for pixel, with each mark's face white until
        its list has a colour and then in that colour within a light edge; the leader lines and
        the controls over it are left out."""
        program = self.start()
        controls = {c["id"]: c for c in program.form["controls"]}
        px, py, width, height = controls[PICTURE1]["client"]
        covered = [relative(controls[c]["rect"], (px, py)) for c in (COMBO1, COMBO2, COMBO3,
                                                                     COMMAND1)]
        lines = [((32, 32), (40, 56)), ((112, 32), (64, 56)), ((104, 80), (88, 72))]  # twips / 15

        def compared(x, y):
            return (not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in covered)
                    and all(distance((x, y), *line) > 1 for line in lines))

        points = [(x, y) for y in range(height) for x in range(width) if compared(x, y)]
        bitmap = drawing_bitmap()
        for chosen in ("", "黄紫金"):
            expected = [row[:] for row in bitmap]
            for face, chosen_face, colour in zip(FACES, CHOSEN_FACES, chosen):
                for (left, top, w, h), shown in ((face, CHOSEN_EDGE),
                                                 (chosen_face, MARK_COLOURS[colour])):
                    for y in range(top, top + h):
                        expected[y][left:left + w] = [shown] * w
            if chosen:
                for combo, colour in zip((COMBO1, COMBO2, COMBO3), chosen):
                    program.choose_by_mouse(combo, ALL_COLOURS.index(colour))

            def differing():
                shot = program.desktop.screenshot()
                return [(x, y) for x, y in points if shot.pixel(px + x, py + y) != expected[y][x]]
            wrong = self.settle(program, differing, [])
            self.check(f"{chosen or 'nothing'} chosen: pixels that differ from the bitmap "
                       f"(of {len(points)})", wrong[:10], [])
            # The faces are where the comparison looked.
            self.assertTrue(all(compared(left + 1, top + 1) for left, top, _, _ in FACES))

    def test_tab_order(self):
        program = self.start()
        program.activate()
        seen = [program.read()["focus"]]
        for _ in range(5):
            program.key("Tab")
            seen.append(wait_until(lambda: (f := program.read()["focus"]) != seen[-1] and f, 10,
                                   0.1, "the focus to move"))
        self.check("Tab order", seen, [PICTURE1, COMMAND1, COMBO1, COMBO2, COMBO3, PICTURE1])
        program.key("shift+Tab")
        self.check("Shift+Tab goes back",
                   wait_until(lambda: (f := program.read()["focus"]) != PICTURE1 and f, 10, 0.1,
                              "the focus to move back"), COMBO3)

    def test_list_names(self):
        """Windows names a list by the unshown label just before it."""
        program = self.start()
        controls = {c["id"]: c for c in program.form["controls"]}
        for label, name in ((COMBO1_NAME, "1番目の印の色（第1数字）"),
                            (COMBO2_NAME, "2番目の印の色（第2数字）"),
                            (COMBO3_NAME, "3番目の印の色（乗数）")):
            self.check(f"label {label}", (controls[label]["text"], controls[label]["visible"]),
                       (name, False))
        for combo, label in ((COMBO1, COMBO1_NAME), (COMBO2, COMBO2_NAME), (COMBO3, COMBO3_NAME)):
            self.check(f"list {combo} named by the label just before it",
                       controls[combo]["label_before"], controls[label]["text"])

    def test_about_box(self):
        program = self.start()
        for time in range(2):
            menu_bar_y = (program.form["title_bar"][1] + program.form["title_bar"][3]
                          + program.form["client"][1]) // 2
            program.click((program.form["client"][0] + 20, menu_bar_y))
            box = program.box()
            self.check("About title", box["title"], "ばーじょん情報")
            self.check("About text", box["text"],
                       "まきまきん 2000/03/08 Ver 1.0\rＢｙ　まきまきん製作者一同")
            self.check("About icon", box["icon"], "information")
            self.check("About buttons", [b["text"] for b in box["buttons"]], ["OK"])
            self.check("the form waits for the box", box["form_enabled"], False)
            program.close_box(box)
        self.check("nothing changed", program.result_text(), "")

    def test_keys_after_boxes(self):
        """After a box closes, the focus is back where it was and the keys act as before,
        whether the box came from a click on the menu or from Space on 計算. (Wine 8 does not
        take the menu bar's one command from Alt and Return, so that walk is not tried here.)"""
        for how, title in (("a click on the menu", "ばーじょん情報"), ("Space on 計算", "こんちは。")):
            program = self.start()
            program.activate()
            program.key("Tab", "Tab", "Down")
            self.check("list 1 chosen by keys", self.settle(
                program, lambda: (program.control(COMBO1)["text"], program.read()["focus"]),
                ("黒", COMBO1)), ("黒", COMBO1))
            if how == "a click on the menu":
                menu_bar_y = (program.form["title_bar"][1] + program.form["title_bar"][3]
                              + program.form["client"][1]) // 2
                program.click((program.form["client"][0] + 20, menu_bar_y))
            else:
                program.key("shift+Tab", "space")
            before = COMMAND1 if how == "Space on 計算" else COMBO1
            self.check(f"{how} opens", program.box()["title"], title)
            program.key("Return")
            wait_until(program.no_box, 15, 0.2, "the box to close")
            focus = lambda: program.read()["focus"]  # noqa: E731
            self.check(f"after the box from {how}: focus", self.settle(program, focus, before),
                       before)
            # Tab moves on to the next list, Down chooses in it, Shift+Tab comes back.
            program.key("Tab", "Down")
            following, colour = (COMBO2, "黒") if before == COMBO1 else (COMBO1, "茶")
            now = lambda: (program.read()["focus"], program.control(following)["text"])  # noqa
            self.check(f"after {how}: Tab, Down", self.settle(program, now, (following, colour)),
                       (following, colour))
            program.key("shift+Tab")
            self.check(f"after {how}: Shift+Tab", self.settle(program, focus, before), before)
            program.stop()

    def test_close_button_ends_program(self):
        program = self.start()
        x, y, width, height = program.form["title_bar"]
        program.click((x + width - height // 2 - 1, y + height // 2))
        self.check("exit code", program.process.wait(15), 0)

    def test_version_record(self):
        record = self.desktop.probe("version", "Z:" + EXE.replace("/", "\\"))
        self.check("translation", record["translations"], [[0x0411, 0x04B0]])
        self.check("file version", record["file_version"], [1, 0, 0, 0])
        self.check("strings", record["strings"], {
            "FileDescription": "カラーコードより、コイルの値（Ｈ：ヘンリー）を計算するプログラム",
            "ProductName": "まきまきん", "LegalTrademarks": "まきまきん", "FileVersion": "1.00",
            "ProductVersion": "1.00", "InternalName": "makimakin",
            "OriginalFilename": "makimakin.exe"})


if __name__ == "__main__":
    main()
