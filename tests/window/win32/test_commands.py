"""The two commands under Wine with real clicks and keys: every row of the table of
selections, the warning box with lists left unselected, and a comma-decimal locale."""

from winecase import COMBO1, COMBO2, COMBO3, LABEL1, WineTestCase, main

WARNING_TITLE = "こんちは。"
WARNING_TEXT = "こんちは。（＾＾）\r未選択の色があります。すべての色を選択して下さい。"
COLOURS = "黒茶赤橙黄緑青紫灰白金銀"

# (first, second, multiplier) and the result the field shows.
TABLE = [
    ("黒黒黒", "0μＨです。"), ("黒茶銀", "0.01μＨです。"), ("黄紫銀", "0.47μＨです。"),
    ("黄紫金", "4.7μＨです。"), ("橙橙金", "3.3μＨです。"), ("黒橙金", "0.3μＨです。"),
    ("茶黒黒", "10μＨです。"), ("茶黒赤", "1ｍＨです。"), ("赤赤橙", "22ｍＨです。"),
    ("白白赤", "9.9ｍＨです。"), ("白白黄", "990ｍＨです。"), ("茶黒緑", "1Ｈです。"),
    ("黒白灰", "900Ｈです。"), ("白白紫", "990Ｈです。"), ("茶黒灰", "1,000Ｈです。"),
    ("黒茶白", "1,000Ｈです。"), ("白白白", "99,000Ｈです。"),
]


class TestCommands(WineTestCase):
    def choose(self, program, colours, by_mouse=False):
        for combo, colour in zip((COMBO1, COMBO2, COMBO3), colours):
            index = COLOURS.index(colour)
            if by_mouse:
                program.choose_by_mouse(combo, index)
            else:
                program.choose_by_keys(combo, index)

    def calculate_and_read(self, program, previous):
        program.calculate()
        return self.wait_result(program, previous)

    def wait_result(self, program, previous):
        from harness import wait_until
        return wait_until(lambda: (text := program.result_text()) != previous and text, 15, 0.1,
                          "the result field to change")

    def test_table(self):
        """Every row, and each result told to screen readers as it comes, the same text twice
        too."""
        program = self.start()
        listener = self.listen(program)
        for colours, expected in TABLE:
            self.choose(program, colours)
            form = program.read()
            self.check(f"{colours} chosen",
                       [c["text"] for c in form["controls"] if c["id"] in (COMBO1, COMBO2, COMBO3)],
                       list(colours))
            program.calculate()
            heard = listener.next()
            self.check(f"{colours} announced", heard and (heard["id"], heard["text"], heard["client"]),
                       (LABEL1, expected, True))
            self.check(f"{colours} gives", program.result_text(), expected)
            self.assertTrue(program.no_box())
        # One more 計算: its news comes next, so none came between.
        program.calculate()
        heard = listener.next()
        self.check("the last result again, and nothing else",
                   heard and (heard["id"], heard["text"]), (LABEL1, TABLE[-1][1]))

    def test_result_drawn_in_its_font(self):
        """The result in the Gothic face, 12 points bold, dark on light yellow."""
        program = self.start()
        self.choose(program, "黄紫金", by_mouse=True)
        self.check("result", self.calculate_and_read(program, ""), "4.7μＨです。")
        pixels = program.read()["result_pixels"]
        self.check("pixels that differ from the text drawn bold", pixels["bold"], 0)
        self.assertGreater(pixels["regular"], 20, "the bold text is not the regular one")

    def test_warning_box(self):
        program = self.start()
        # Nothing chosen, then one list, then two: the warning each time, the field as it was.
        for chosen in ("", "黄", "黄紫"):
            self.choose(program, chosen)
            program.calculate()
            box = program.box()
            self.check(f"{chosen or 'nothing'} chosen: title", box["title"], WARNING_TITLE)
            self.check(f"{chosen or 'nothing'} chosen: text", box["text"], WARNING_TEXT)
            self.check("icon", box["icon"], "exclamation")
            self.check("buttons", [b["text"] for b in box["buttons"]], ["OK"])
            self.check("the form waits for the box", box["form_enabled"], False)
            program.close_box(box)
            self.check("result field unchanged", program.result_text(), "")

    def test_warning_keeps_previous_result(self):
        program = self.start()
        self.choose(program, "黄紫金")
        self.check("result", self.calculate_and_read(program, ""), "4.7μＨです。")
        # A list changed after a result leaves the field alone until 計算 is pressed.
        program.choose_by_keys(COMBO3, COLOURS.index("銀"))
        self.check("after changing a list", program.result_text(), "4.7μＨです。")
        self.check("then 計算", self.calculate_and_read(program, "4.7μＨです。"), "0.47μＨです。")

    def test_second_and_third_unselected_after_restart(self):
        """Only the second list, then the first and third: still the warning."""
        for chosen in ((COMBO2,), (COMBO1, COMBO3)):
            program = self.start()
            for combo in chosen:
                program.choose_by_keys(combo, 4)
            program.calculate()
            box = program.box()
            self.check(f"lists {chosen} set: warning", (box["title"], box["text"]),
                       (WARNING_TITLE, WARNING_TEXT))
            program.close_box(box)
            self.check("result field unchanged", program.control(LABEL1)["text"], "")
            program.stop()

    def test_german_separators(self):
        program = self.start("de_DE.UTF-8")
        self.choose(program, "黄紫金")
        shown = self.check_result(program, "", "4,7μＨです。")
        self.choose(program, "茶黒灰")
        self.check_result(program, shown, "1.000Ｈです。")

    def check_result(self, program, previous, expected):
        text = self.calculate_and_read(program, previous)
        self.check("result", text, expected)
        return text


if __name__ == "__main__":
    main()
