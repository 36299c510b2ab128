"""The whole task from the keyboard alone, with what a screen reader hears of it."""

import os
import shutil
import subprocess
import tempfile

from e2ecase import DesktopTestCase, main
from harness import log, shared_numbers, wait_until
from program import EventRecorder, Program, descendants, extents, labelled_by, states
from test_window import drawing_origin

def drawing_shapes():
    """The marks' colours by name ("" for a mark whose list has nothing chosen), and their
    outlines as (left, top, width, height)."""
    drawing = shared_numbers()["drawing"]
    colours = {name: tuple(rgb) for name, rgb in zip(drawing["colourNames"],
                                                      drawing["markColours"])}
    colours[""] = tuple(drawing["blankMark"])
    marks = [(m["left"], m["top"], m["width"], m["height"]) for m in drawing["marks"]]
    return colours, marks


class WithWindowManager(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        # A window manager, which gives the form back its activation when a box closes.
        super().setUpClass()
        cls.desktop._spawn(["openbox", "--sm-disable"], env=cls.desktop.env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in cls.desktop.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout.decode(),
            10, what="openbox")


# A part on paper with three marks, 黄 紫 赤 (4.7 mH), as photographed in daylight.
PHOTO_SIZE = (600, 400)
PHOTO_MARKS = [(200, 150), (400, 150), (470, 260)]


class PhotoSteps:
    """写真 by real input: the file chooser by keys, marks tapped with the pointer and picked
    with the crosshair, Return; Escape changes nothing. (On the keyboard suite's desktop.)"""

    def photo(self):
        scratch = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, scratch)
        path = os.path.join(scratch, "part.png")
        draw = ["convert", "-size", "%dx%d" % PHOTO_SIZE, "xc:rgb(235,235,230)",
                "-fill", "rgb(150,190,215)", "-draw", "roundrectangle 120,90 540,320 30,30"]
        for (x, y), paint in zip(PHOTO_MARKS, ("rgb(220,185,40)", "rgb(110,70,140)",
                                               "rgb(170,40,40)")):
            draw += ["-fill", paint, "-draw", f"circle {x},{y} {x + 16},{y}"]
        subprocess.run(draw + [path], check=True)
        return path

    def open_photo(self, program, path):
        """Alt, Right, Right, Return; then 写真を選ぶ… with Space and the path typed."""
        program.key("alt", "Right", "Right", "Return")
        box = wait_until(lambda: [d for d in program.dialogs() if d.name == "写真"], 10,
                         what="the 写真 box")[0]
        program.key("space")
        wait_until(lambda: len(program.dialogs()) > 1, 10, what="the file chooser")
        program.desktop.run(["xdotool", "type", "--delay", "20", path])
        program.key("Return")
        wait_until(lambda: len(program.dialogs()) == 1 and self.labels(box).get("instruction")
                   == "1番目の印を押して下さい。", 10, what="the photo in the box")
        return box

    @staticmethod
    def labels(box):
        found = {}
        for a in descendants(box):
            if a.getRoleName() == "label" and a.name:
                key = a.name[0] if a.name[:2] in ("1：", "2：", "3：") else "instruction"
                found.setdefault(key, a.name)
        return found

    @staticmethod
    def screen_point(area, point):
        """Where a photo pixel's centre is on the screen, the photo fitted to its area."""
        x, y, width, height = extents(area)
        scale = min(width / PHOTO_SIZE[0], height / PHOTO_SIZE[1])
        return (round(x + (width - PHOTO_SIZE[0] * scale) / 2 + (point[0] + 0.5) * scale),
                round(y + (height - PHOTO_SIZE[1] * scale) / 2 + (point[1] + 0.5) * scale),
                scale)

    def test_photo_by_pointer_and_keys(self):
        program = self.start()
        combos = program.lists()
        path = self.photo()

        box = self.open_photo(program, path)
        (area,) = [a for a in descendants(box) if a.name == "写真" and a is not box]
        for mark in PHOTO_MARKS[:2]:
            x, y, scale = self.screen_point(area, mark)
            program.click((x, y))
        lines = self.labels(box)
        self.assertTrue(lines.get("1", "").startswith("1：黄（次点 "), lines)
        self.assertTrue(lines.get("2", "").startswith("2：紫（次点 "), lines)
        self.check("the instruction after two", lines["instruction"],
                   "3番目の印（乗数）を押して下さい。")

        # The crosshair is where the last tap was: to the third mark by keys, then Space.
        for distance, key in ((PHOTO_MARKS[2][0] - PHOTO_MARKS[1][0], "Right"),
                              (PHOTO_MARKS[2][1] - PHOTO_MARKS[1][1], "Down")):
            steps = round(distance * scale)
            program.key(*[f"shift+{key}"] * (steps // 10), *[key] * (steps % 10))
        program.key("space")
        lines = wait_until(lambda: (lambda found: found if "3" in found else None)(
            self.labels(box)), 5, what="the third pick")
        self.assertTrue(lines["3"].startswith("3：赤（次点 "), lines)
        program.key("Return")
        program.wait_no_dialog()
        self.check("the lists after OK", [c.name for c in combos], ["黄", "紫", "赤"])
        self.check("the result after OK", program.result_text(), "4.7ｍＨです。")

        # Escape changes nothing, with three other marks picked (赤, 黄, 紫), which OK would set.
        box = self.open_photo(program, path)
        (area,) = [a for a in descendants(box) if a.name == "写真" and a is not box]
        for mark in (PHOTO_MARKS[2], PHOTO_MARKS[0], PHOTO_MARKS[1]):
            program.click(self.screen_point(area, mark)[:2])
        wait_until(lambda: "3" in self.labels(box), 5, what="three picks")
        program.key("Escape")
        program.wait_no_dialog()
        self.check("the lists after Escape", [c.name for c in combos], ["黄", "紫", "赤"])
        self.check("the result after Escape", program.result_text(), "4.7ｍＨです。")


class TestKeyboard(PhotoSteps, WithWindowManager):
    def test_whole_task(self):
        program = self.start()
        combos = program.lists()
        self.assertEqual(program.focused(), program.picture())

        with EventRecorder("object:property-change:accessible-name") as recorder:
            # Tab to each list and choose with the arrow keys: yellow, violet, gold.
            for combo, downs, colour in zip(combos, (5, 8, 11), ("黄", "紫", "金")):
                program.tab_to(combo)
                program.key(*["Down"] * downs)
                self.check(f"{labelled_by(combo)} shows its colour as its name", combo.name,
                           colour)
            program.tab_to(program.button())
            program.key("space")
            self.check("result after Space on 計算", program.result_text(), "4.7μＨです。")
            event = recorder.wait_for(lambda e: e[1] == "label" and "4.7μＨです。" in e[2],
                                      what="the result's name-change event")
            log(f"ok: screen readers are told: {event}")

        # The About box: Alt reaches the menu bar, Return opens its one command.
        program.key("alt")
        program.key("Return")
        dialog = program.wait_dialog()
        self.check("Alt, Return opens", dialog.name, "ばーじょん情報")
        program.key("Return")
        program.wait_no_dialog()
        log("ok: Return closes the About box")

    def mark_colours(self, program):
        """The colour at the centre of each mark's face, on screen."""
        _, marks = drawing_shapes()
        shot = program.screenshot()
        ox, oy = drawing_origin(shot, program.picture())
        return [shot.pixel(ox + left + width // 2, oy + top + height // 2)
                for left, top, width, height in marks]

    def test_reverse_lookup_by_keys(self):
        """逆引き from the keyboard alone: Alt, Right, Return, the value, Return."""
        colours, _ = drawing_shapes()
        program = self.start()
        combos = program.lists()
        self.check("the marks before a choice", self.mark_colours(program), [colours[""]] * 3)
        program.calculate_by_keys((4, 7, 10))
        self.check("result of 黄 紫 金", program.result_text(), "4.7μＨです。")
        self.check("the marks after 黄 紫 金", self.mark_colours(program),
                   [colours["黄"], colours["紫"], colours["金"]])

        # Alt, then Right: the keyboard's place is seen on the menu bar, one command at a time.
        (menu_bar,) = program.controls("menu bar")
        items = [menu_bar.getChildAtIndex(i) for i in range(menu_bar.childCount)]

        def looks():
            shot = program.screenshot()
            return [[shot.pixel(x, y) for x in range(left, left + width)
                     for y in range(top, top + height)]
                    for left, top, width, height in map(extents, items)]

        def marked(unmarked, expected):
            """Which commands look other than unmarked, once they are as expected or the time
            is up."""
            found = []
            try:
                wait_until(lambda: found.append([a != u for a, u in zip(looks(), unmarked)])
                           or found[-1] == expected, 5, what="the menu bar's look")
            except TimeoutError:
                pass
            return found[-1]

        # A value the marks cannot state brings the box back with the text selected.
        unchanged = (["黄", "紫", "金"], "4.7μＨです。")
        rows = [("a third digit", "4.75u", "Return", "3つの印では表せない値です。", True, unchanged),
                ("not a value", "abc", "Return", "数値と単位を入力して下さい。", False, unchanged),
                ("cancelled", "2.2m", "Escape", None, False, unchanged),
                ("a value", "2.2m", "Return", None, False, (["赤", "赤", "赤"], "2.2ｍＨです。"))]
        for what, typed, key, message, back, (names, result) in rows:
            with self.subTest(what):
                before = program.focused()
                unmarked = looks()
                program.key("alt")
                on_first = marked(unmarked, [True, False, False])
                program.key("Right")
                self.check(f"{what}: the command the keyboard is on, seen",
                           [on_first, marked(unmarked, [False, True, False])],
                           [[True, False, False], [False, True, False]])
                program.key("Return")
                box = program.wait_dialog()
                self.check(f"{what}: Alt, Right, Return opens", box.name, "逆引き")
                field = self.check_focus(program, None, f"{what}: in the box", box)
                self.check(f"{what}: the field's name", field.name, "インダクタンスの値")
                program.desktop.run(["xdotool", "type", "--delay", "30", typed])
                program.key(key)
                if message:
                    shown = wait_until(lambda: [d for d in program.dialogs()
                                                if message in program.dialog_lines(d)],
                                       10, what="the 逆引き message")[0]
                    self.check(f"{what}: the message's title", shown.name, "逆引き")
                    program.key("Return")
                if back:
                    field = self.check_focus(program, None, f"{what}: back in the box",
                                             program.wait_dialog())
                    text = field.queryText()
                    self.check(f"{what}: the text back, selected",
                               (text.getText(0, -1), text.getSelection(0)[:2]),
                               (typed, (0, len(typed))))
                    program.key("Escape")
                program.wait_no_dialog()
                wait_until(lambda: "active" in states(program.frame), 5, what="the form active")
                self.check_focus(program, before, f"{what}: after the box")
                self.check(f"{what}: the lists", [c.name for c in combos], names)
                self.check(f"{what}: the result", program.result_text(), result)
                self.check(f"{what}: the marks", self.mark_colours(program),
                           [colours[name] for name in names])

    def test_warning_closes_with_return(self):
        program = self.start()
        program.tab_to(program.button())
        program.key("space")
        self.check("Space on 計算 with nothing chosen", program.wait_dialog().name, "こんちは。")
        program.key("Return")
        program.wait_no_dialog()
        self.check("result field still blank", program.result_text(), "")

    def describe(self, accessible):
        return f"{accessible.getRoleName()} {labelled_by(accessible) or accessible.name!r}" \
            if accessible else "nothing"

    def check_focus(self, program, expected, what, window=None):
        """Waits for the focus on `expected` in the form, or, with no `expected`, on a text
        field in `window`, and returns what has it."""
        def focused():
            if window is None:
                return program.focused()
            return next((a for a in descendants(window)
                         if a.getRoleName() == "text" and "focused" in states(a)), None)
        try:
            wait_until(lambda: focused() == expected if expected else focused(), 5,
                       what="the focus")
        except TimeoutError:
            pass
        found = focused()
        if expected is not None or found is None:
            self.assertEqual(found, expected, f"{what}: focus on {self.describe(found)}")
        log(f"ok: {what}: focus on {self.describe(found)}")
        return found

    # Each opens its box and returns the control that had the focus just before.

    def open_about_by_keys(self, program):
        before = program.focused()
        program.key("alt")
        program.key("Return")
        return before

    def open_about_by_mouse(self, program):
        before = program.focused()
        (menu_bar,) = program.controls("menu bar")
        program.click(menu_bar.getChildAtIndex(0))
        return before

    def open_warning_by_keys(self, program):
        program.tab_to(program.button())
        program.key("space")
        return program.button()

    def test_keys_after_each_box(self):
        """After a message box closes, the keys act on the form as before it opened."""
        for how, opener, title in (("Alt, Return", self.open_about_by_keys, "ばーじょん情報"),
                                   ("a click on the menu", self.open_about_by_mouse,
                                    "ばーじょん情報"),
                                   ("Space on 計算", self.open_warning_by_keys, "こんちは。")):
            program = self.start({"LANG": "C.UTF-8"})
            combos = program.lists()
            program.key("Tab", "Tab", "Down")
            self.check("list 1 chosen by keys", combos[0].name, "黒")
            before = opener(program)
            self.check(f"{how} opens", program.wait_dialog().name, title)
            program.key("Return")
            program.wait_no_dialog()
            wait_until(lambda: "active" in states(program.frame), 5, what="the form active")
            self.check_focus(program, before, f"after the box from {how}")

            # Tab, Shift+Tab, the arrows and Space act on the form as before.
            program.tab_to(combos[1])
            program.key("Down")
            try:
                wait_until(lambda: combos[1].name == "黒", 5, what="list 2 to show its colour")
            except TimeoutError:
                pass
            self.check(f"after {how}: Down chooses in list 2", [c.name for c in combos[:2]],
                       ["黒", "黒"])
            program.key("shift+Tab")
            self.check_focus(program, combos[0], f"after {how}: Shift+Tab")
            program.tab_to(program.button())
            program.key("space")
            self.check(f"after {how}: Space on 計算 with list 3 unchosen",
                       program.wait_dialog().name, "こんちは。")
            program.key("Return")
            program.wait_no_dialog()
            program.stop()




if __name__ == "__main__":
    main()
