"""The Windows form at twice the usual DPI: twips become pixels through the DPI, the drawing
is scaled by whole pixels and the leader lines still end on its marks."""

from winecase import (COMBO1, COMBO2, COMBO3, COMMAND1, LABEL1, LABEL2, PICTURE1, WineTestCase,
                      main)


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

    def test_result_font_scales(self):
        program = self.start()
        for combo, index in ((COMBO1, 4), (COMBO2, 7), (COMBO3, 10)):
            program.choose_by_keys(combo, index)
        program.calculate()
        from harness import wait_until
        wait_until(lambda: program.result_text(), 15, 0.1, "the result")
        self.check("result", program.result_text(), "4.7μＨです。")
        self.check("pixels that differ from the text drawn bold at 12 points",
                   program.read()["result_pixels"]["bold"], 0)


if __name__ == "__main__":
    main()
