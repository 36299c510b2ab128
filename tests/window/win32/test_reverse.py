"""The 逆引き command under Wine, by the keyboard alone: its box, and what each kind of answer
does to the form."""

from winecase import (COMBO1, COMBO2, COMBO3, COMMAND1, IDCANCEL, IDOK, LABEL1, MARK_COLOURS, PICTURE1,
                      REVERSE_FIELD, REVERSE_FIELD_NAME, REVERSE_HINT, WineTestCase, centre, main,
                      mark_colours)
from harness import wait_until  # after winecase, which finds it

HINT = "例：47（μＨ）、4.7μ、4R7、2.2m、470n"
NOT_STATABLE = "3つの印では表せない値です。\r近い値：4.7μＨ、4.8μＨ"
UNREADABLE = "数値と単位を入力して下さい。\r" + HINT
COLOURS = "黒茶赤橙黄緑青紫灰白金銀"

# What is typed, the key that closes the box; the message box that follows (its text and
# icon) or None, and whether the box then comes back with the text selected (left by Escape);
# the lists and the result afterwards, or None where the form stays as it was. Typed in ASCII:
# xdotool's keys for other characters reach Wine now and then too late.
CASES = [
    ("4.75u", "Return", (NOT_STATABLE, "information"), True, None),
    ("abc", "Return", (UNREADABLE, "exclamation"), False, None),
    ("2.2m", "Escape", None, False, None),
    ("2.7uH, 1A", "Return", None, False, ("赤紫金", "2.7μＨです。")),
    ("2.2m", "Return", None, False, ("赤赤赤", "2.2ｍＨです。")),
]


class TestReverse(WineTestCase):
    def test_box(self):
        """The box's layout in twips at 96 DPI, the field named for screen readers, the focus
        in the field and back on the button it came from; Alt, Return still opens the About
        box. (Wine 8 hands Alt in a drop-down list to the list, not to the menu bar, so the
        walk starts on 計算.)"""
        program = self.start()
        program.activate()
        program.key("Tab")
        wait_until(lambda: program.read()["focus"] == COMMAND1, 10, 0.1, "計算's focus")
        box = program.open_reverse()
        client = box["client"]
        controls = {c["id"]: c for c in box["controls"]}
        self.check("client size", client[2:], [288, 97])  # 4320 x 1455 twips
        for control, text, rect in ((REVERSE_HINT, HINT, [8, 8, 272, 17]),
                                    (REVERSE_FIELD, "", [8, 29, 272, 22]),
                                    (IDOK, "OK", [128, 64, 72, 25]),
                                    (IDCANCEL, "キャンセル", [208, 64, 72, 25])):
            x, y, width, height = controls[control]["rect"]
            self.check(f"control {control}", (controls[control]["text"], controls[control]["visible"],
                                              [x - client[0], y - client[1], width, height]),
                       (text, True, rect))
        self.check("the field named by the unshown label before it",
                   (controls[REVERSE_FIELD]["label_before"], controls[REVERSE_FIELD_NAME]["visible"]),
                   ("インダクタンスの値", False))
        self.check("focus and default button", (box["focus"], box["default"]), (REVERSE_FIELD, IDOK))
        self.check("the form waits for the box", box["form_enabled"], False)
        program.key("Escape")
        wait_until(program.no_box, 15, 0.2, "the box to close")
        self.check("focus back on 計算",
                   self.settle(program, lambda: program.read()["focus"], COMMAND1), COMMAND1)

        program.key("alt", "Return")
        about = program.box()
        self.check("Alt, Return", about["title"], "ばーじょん情報")
        program.close_box(about)

    def state(self, program):
        """The lists, the result and the marks' colours as they show."""
        form = program.read()
        controls = {c["id"]: c for c in form["controls"]}
        return ([controls[c]["text"] for c in (COMBO1, COMBO2, COMBO3)], controls[LABEL1]["text"],
                mark_colours(program.desktop.screenshot(), controls[PICTURE1]["client"][:2], 1))

    def test_answers(self):
        program = self.start()
        program.activate()
        for combo, colour in zip((COMBO1, COMBO2, COMBO3), "黄紫金"):
            program.choose_by_keys(combo, COLOURS.index(colour))
        program.calculate()
        before = (list("黄紫金"), "4.7μＨです。", [MARK_COLOURS[c] for c in "黄紫金"])
        self.check("to start with", self.settle(program, lambda: self.state(program), before),
                   before)
        field = lambda box: [c for c in box["controls"] if c["id"] == REVERSE_FIELD][0]
        for typed, closing, message, back, after in CASES:
            program.open_reverse()
            program.type(typed)
            wait_until(lambda: field(program.desktop.probe("box"))["text"] == typed, 10, 0.1,
                       typed)
            program.key(closing)
            if message:
                box = wait_until(lambda: (b := program.desktop.probe("box")) and b["text"] and b,
                                 15, 0.2, "the message box")
                self.check(f"{typed}: message box", (box["title"], box["text"], box["icon"]),
                           ("逆引き", *message))
                if back:  # OK, and the 逆引き box is there again
                    program.click(centre(next(b for b in box["buttons"] if b["id"] == IDOK)["rect"]))
                else:
                    program.close_box(box)
            if back:
                box = wait_until(lambda: (b := program.desktop.probe("box"))
                                 and b["title"] == "逆引き" and b["text"] is None and b,
                                 15, 0.2, "the 逆引き box again")
                self.check(f"{typed}: the box again, the text selected",
                           (field(box)["text"], field(box)["selected"], box["focus"]),
                           (typed, [0, len(typed)], REVERSE_FIELD))
                program.key("Escape")
            wait_until(program.no_box, 15, 0.2, "no box")
            expected = before if after is None else (
                list(after[0]), after[1], [MARK_COLOURS[c] for c in after[0]])
            self.check(f"{typed}, {closing}: the form",
                       self.settle(program, lambda: self.state(program), expected), expected)

    def test_locale_separators(self):
        """The locale's decimal comma is read, and the result written with it."""
        program = self.start("de_DE.UTF-8")
        program.activate()
        program.open_reverse()
        program.type("4,7u")
        program.key("Return")
        expected = (list("黄紫金"), "4,7μＨです。")
        self.check("the lists and the result",
                   self.settle(program, lambda: self.state(program)[:2], expected), expected)


if __name__ == "__main__":
    main()
