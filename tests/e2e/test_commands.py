"""The two commands as a person uses them: 計算 with real clicks and keys, the warning box,
the About box, and closing the window."""

from e2ecase import DesktopTestCase, main
from harness import log
from program import Program, descendants, extents, states

WARNING_TITLE = "こんちは。"
WARNING_TEXT = "こんちは。（＾＾）\r未選択の色があります。すべての色を選択して下さい。"
ABOUT_TITLE = "ばーじょん情報"


def icon_colours(shot, dialog):
    """Counts yellow and blue pixels in the left part of a message box, where its icon is."""
    x, y, width, height = extents(dialog)
    yellow = blue = 0
    for py in range(y, y + height):
        for px in range(x, x + min(70, width)):
            r, g, b = shot.pixel(px, py)
            yellow += r > 200 and g > 180 and b < 90
            blue += b > 150 and r < 120
    return yellow, blue


class TestCommands(DesktopTestCase):
    def read_box(self, program):
        """The open message box: title, text, buttons and icon colours."""
        dialog = program.wait_dialog()
        buttons = [a.name for a in descendants(dialog) if a.getRoleName() == "push button"]
        return {"title": dialog.name, "text": Program.dialog_lines(dialog), "buttons": buttons,
                "icon": icon_colours(program.screenshot(), dialog), "dialog": dialog}

    def test_selections(self):
        program = self.start()
        rows = [((4, 7, 10), "4.7μＨです。"), ((0, 0, 0), "0μＨです。"),
                ((1, 0, 2), "1ｍＨです。"), ((9, 9, 9), "99,000Ｈです。"),
                ((3, 3, 10), "3.3μＨです。"), ((4, 7, 11), "0.47μＨです。"),
                ((9, 9, 2), "9.9ｍＨです。"), ((1, 0, 8), "1,000Ｈです。")]
        for number, (indexes, expected) in enumerate(rows):
            by_mouse = number % 2 == 0
            for combo, index in zip(program.lists(), indexes):
                if by_mouse:
                    program.choose_by_mouse(combo, index)
                else:
                    program.choose_by_mouse(combo, 0)  # focuses the list, then keys move it
                    program.choose_by_keys(index)
            program.calculate()
            self.check(f"{indexes} chosen by {'mouse' if by_mouse else 'keys'}",
                       program.result_text(), expected)
            self.assertEqual(program.dialogs(), [])

    def test_warning_box(self):
        for chosen in [(), (0,), (0, 1), (0, 2), (1, 2)]:
            program = self.start()
            combos = program.lists()
            for position in chosen:
                program.choose_by_mouse(combos[position], 4)
            program.calculate()
            box = self.read_box(program)
            self.check(f"lists {chosen} set: title", box["title"], WARNING_TITLE)
            self.check("text, two lines split by a lone CR", box["text"], WARNING_TEXT)
            self.check("buttons", box["buttons"], ["OK"])
            yellow, blue = box["icon"]
            self.assertGreater(yellow, 20, "no warning icon")
            log(f"ok: warning icon ({yellow} yellow pixels)")

            # The window takes no input while the box is open: a click on a list neither
            # opens it nor closes the box.
            unset = next(i for i in range(3) if i not in chosen)
            program.click(combos[unset])
            self.assertFalse(program._open_list(combos[unset]), "a list opened behind the box")
            self.assertEqual(len(program.dialogs()), 1)
            program.key("Return")
            program.wait_no_dialog()
            self.check("result field untouched", program.result_text(), "")
            self.assertNotIn("expanded", states(combos[unset]))
            program.stop()

    def test_result_changes_only_on_calculate(self):
        program = self.start()
        combos = program.lists()
        for combo, index in zip(combos, (4, 7, 10)):
            program.choose_by_mouse(combo, index)
        program.calculate()
        self.check("first result", program.result_text(), "4.7μＨです。")
        program.choose_by_mouse(combos[2], 11)
        self.check("after changing a list", program.result_text(), "4.7μＨです。")
        program.calculate()
        self.check("after 計算 again", program.result_text(), "0.47μＨです。")

    def test_about_box_twice(self):
        program = self.start()
        (menu_bar,) = program.controls("menu bar")
        seen = []
        for _ in range(2):
            program.click(menu_bar.getChildAtIndex(0))
            box = self.read_box(program)
            self.check("title", box["title"], ABOUT_TITLE)
            first, second = box["text"].split("\r")
            self.check("first line", first, "まきまきん 2000/03/08 Ver 1.0")
            self.assertTrue(second.startswith("Ｂｙ　") and len(second) > 3, second)
            self.check("buttons", box["buttons"], ["OK"])
            yellow, blue = box["icon"]
            self.assertGreater(blue, 20, "no information icon")
            self.assertLess(yellow, 5)
            ok_button = [a for a in descendants(box["dialog"]) if a.getRoleName() == "push button"]
            program.click(ok_button[0])
            program.wait_no_dialog()
            seen.append(box["text"])
        self.check("the same text both times", seen[1], seen[0])
        self.check("result field untouched", program.result_text(), "")

    def test_close_ends_program(self):
        program = self.start()
        status = program.close()
        self.check("exit status after closing the window", status, 0)


if __name__ == "__main__":
    main()
