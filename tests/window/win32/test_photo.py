"""The 写真 command under Wine, as a person uses it: the box by the keys, a photo chosen in
the file chooser by typing its path, marks tapped with the pointer and the last picked with
the crosshair, Return; Escape changes nothing; what cannot be read gets a box titled 写真."""

import os
import shutil
import struct
import subprocess
import tempfile

from winecase import (COMBO1, COMBO2, COMBO3, COMMAND1, IDCANCEL, IDOK, LABEL1, WineTestCase,
                      centre, main)
from harness import wait_until  # after winecase, which finds it

(PHOTO_INSTRUCTION, PHOTO_AREA, PHOTO_PICK1, PHOTO_PICK2, PHOTO_PICK3, PHOTO_CHOOSE,
 PHOTO_ANNOUNCER) = range(116, 123)
WS_DISABLED = 0x08000000
# A part on paper with three marks, 黄 紫 赤 (4.7 mH), as photographed in daylight.
SIZE = (600, 400)
MARKS = [(200, 150), (400, 150), (470, 260)]


class TestPhoto(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.scratch = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, cls.scratch, True)
        cls.photo = os.path.join(cls.scratch, "part.png")
        draw = ["convert", "-size", "%dx%d" % SIZE, "xc:rgb(235,235,230)", "-fill",
                "rgb(150,190,215)", "-draw", "roundrectangle 120,90 540,320 30,30"]
        for (x, y), paint in zip(MARKS, ("rgb(220,185,40)", "rgb(110,70,140)", "rgb(170,40,40)")):
            draw += ["-fill", paint, "-draw", f"circle {x},{y} {x + 16},{y}"]
        subprocess.run(draw + [cls.photo], check=True)
        # The same photo stored turned a quarter to the left, with the EXIF orientation (6) that
        # turns it upright, as a phone held upright stores it.
        turned = os.path.join(cls.scratch, "turned.jpg")
        subprocess.run(["convert", cls.photo, "-rotate", "-90", "-quality", "95", turned], check=True)
        with open(turned, "rb") as file:
            jpeg = file.read()
        tiff = (b"II*\0" + struct.pack("<IH", 8, 1) + struct.pack("<HHIHH", 0x0112, 3, 1, 6, 0)
                + struct.pack("<I", 0))
        exif = b"Exif\0\0" + tiff
        cls.turned = os.path.join(cls.scratch, "IMG_0001.JPG")
        with open(cls.turned, "wb") as file:
            file.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif + jpeg[2:])
        # The photo eight times over (15.4 megapixels), stored so too: over the reading's
        # size, to be scaled as it is decoded and turned upright.
        large = os.path.join(cls.scratch, "large.jpg")
        subprocess.run(["convert", cls.photo, "-scale", "800%", "-rotate", "-90", "-quality", "90",
                        large], check=True)
        with open(large, "rb") as file:
            jpeg = file.read()
        cls.large = os.path.join(cls.scratch, "IMG_0002.JPG")
        with open(cls.large, "wb") as file:
            file.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(exif) + 2) + exif + jpeg[2:])
        cls.text = os.path.join(cls.scratch, "notes.txt")
        with open(cls.text, "w", encoding="ascii") as file:
            file.write("47uH, 2A\n")

    def box(self, program):
        return wait_until(lambda: (box := program.desktop.probe("box", env=program.env))
                          and PHOTO_INSTRUCTION in self.controls(box) and box, 15, 0.2,
                          "the 写真 box")

    @staticmethod
    def controls(box):
        return {c["id"]: c for c in box["controls"]}

    def open_photo(self, program):
        """Alt, Right, Right, Return from 計算 (Wine 8 gives a list Alt itself)."""
        program.activate()
        for _ in range(8):
            if self.settle(program, lambda: program.read()["focus"], COMMAND1, 2) == COMMAND1:
                break
            program.key("Tab")
        program.key("alt", "Right", "Right", "Return")
        return self.box(program)

    def choose(self, program, path, click=False):
        """写真を選ぶ… by Space (or a click, where the focus is elsewhere), the path typed into
        the file chooser, Return."""
        if click:
            box = self.box(program)
            program.click(centre(self.controls(box)[PHOTO_CHOOSE]["rect"]))
        else:
            program.key("space")
        wait_until(lambda: (box := program.desktop.probe("box", env=program.env))
                   and PHOTO_INSTRUCTION not in self.controls(box) and box, 15, 0.2,
                   "the file chooser")
        program.type("Z:" + path.replace("/", "\\"))
        program.key("Return")

    def instruction(self, program, expected):
        return wait_until(lambda: (box := program.desktop.probe("box", env=program.env))
                          and box["title"] == "写真" and box["text"] is None
                          and self.controls(box).get(PHOTO_INSTRUCTION, {}).get("text") == expected
                          and box,
                          15, 0.2, expected)

    @staticmethod
    def point(box, mark):
        """Where a photo pixel's centre is on the screen, the photo fitted to its area."""
        x, y, width, height = TestPhoto.controls(box)[PHOTO_AREA]["client"]
        scale = min(width / SIZE[0], height / SIZE[1])
        return (round(x + (width - SIZE[0] * scale) / 2 + (mark[0] + 0.5) * scale),
                round(y + (height - SIZE[1] * scale) / 2 + (mark[1] + 0.5) * scale), scale)

    def form(self, program):
        controls = {c["id"]: c for c in program.read()["controls"]}
        return [controls[c]["text"] for c in (COMBO1, COMBO2, COMBO3)], controls[LABEL1]["text"]

    def heard(self, listener, what, control, starts):
        """The next announcement: from `control`, its text starting so."""
        heard = listener.next()
        self.assertIsNotNone(heard, f"{what}: nothing announced")
        self.check(what, (heard["id"], heard["text"][:len(starts)], heard["visible"], heard["client"]),
                   (control, starts, True, True))

    def test_photo_box(self):
        program = self.start()
        listener = self.listen(program)
        box = self.open_photo(program)
        controls = self.controls(box)
        self.check("the announcer: shown, of no size", (controls[PHOTO_ANNOUNCER]["visible"],
                                                        controls[PHOTO_ANNOUNCER]["rect"][2:]),
                   (True, [0, 0]))
        self.check("the box's parts", [controls[i]["text"] for i in
                                       (PHOTO_INSTRUCTION, PHOTO_CHOOSE, IDOK, IDCANCEL)],
                   ["「写真を選ぶ…」で部品の写真を開くか、貼り付けて下さい。", "写真を選ぶ…", "OK",
                    "キャンセル"])
        self.check("focus on 写真を選ぶ…, OK not yet", (box["focus"],
                                                     bool(controls[IDOK]["style"] & WS_DISABLED)),
                   (PHOTO_CHOOSE, True))
        self.check("the form waits for the box", box["form_enabled"], False)

        self.choose(program, self.photo)
        box = self.instruction(program, "1番目の印を押して下さい。")
        self.check("the photo has the focus", box["focus"], PHOTO_AREA)
        for mark in MARKS[:2]:
            x, y, scale = self.point(box, mark)
            program.click((x, y))
        box = self.instruction(program, "3番目の印（乗数）を押して下さい。")
        lines = [self.controls(box)[i]["text"] for i in (PHOTO_PICK1, PHOTO_PICK2)]
        self.assertTrue(lines[0].startswith("1：黄（次点 "), lines)
        self.assertTrue(lines[1].startswith("2：紫（次点 "), lines)
        self.heard(listener, "the first pick, announced", PHOTO_ANNOUNCER, "1番目の印：黄、次点は")
        self.heard(listener, "the second pick, announced", PHOTO_ANNOUNCER, "2番目の印：紫、次点は")
        # The crosshair is where the last tap was: to the third mark by keys, then Space.
        for distance, key in ((MARKS[2][0] - MARKS[1][0], "Right"), (MARKS[2][1] - MARKS[1][1], "Down")):
            steps = round(distance * scale)
            program.key(*[f"shift+{key}"] * (steps // 10), *[key] * (steps % 10))
        program.key("space")
        box = self.instruction(program, "OKを押すと、3つのリストに色が入ります。")
        self.assertTrue(self.controls(box)[PHOTO_PICK3]["text"].startswith("3：赤（次点 "))
        self.heard(listener, "the third pick, announced", PHOTO_ANNOUNCER, "3番目の印：赤、次点は")
        # Space again picks nothing more, and says nothing: the next news is the result.
        program.key("space")
        program.key("Return")
        wait_until(program.no_box, 15, 0.2, "the box to close")
        expected = (["黄", "紫", "赤"], "4.7ｍＨです。")
        self.check("the lists and the result after OK",
                   self.settle(program, lambda: self.form(program), expected), expected)
        self.heard(listener, "the result, announced", LABEL1, "4.7ｍＨです。")

        # Escape changes nothing, with three other marks picked (赤, 黄, 紫), which OK would set.
        self.open_photo(program)
        self.choose(program, self.photo)
        box = self.instruction(program, "1番目の印を押して下さい。")
        for mark in (MARKS[2], MARKS[0], MARKS[1]):
            x, y, _ = self.point(box, mark)
            program.click((x, y))
        self.instruction(program, "OKを押すと、3つのリストに色が入ります。")
        program.key("Escape")
        wait_until(program.no_box, 15, 0.2, "the box to close")
        self.check("after Escape", self.form(program), expected)

    def test_upright_and_pasted(self):
        """A photo with an EXIF orientation is read upright, also one over the reading's size
        (scaled as it is decoded); a photo copied to the clipboard (as PNG, by xclip) comes in
        with Ctrl+V."""
        program = self.start()
        self.open_photo(program)
        self.choose(program, self.turned)
        box = self.instruction(program, "1番目の印を押して下さい。")
        x, y, _ = self.point(box, MARKS[0])
        program.click((x, y))
        box = self.instruction(program, "2番目の印を押して下さい。")
        line = self.controls(box)[PHOTO_PICK1]["text"]
        self.assertTrue(line.startswith("1：黄"), line)

        self.choose(program, self.large, click=True)
        box = self.instruction(program, "1番目の印を押して下さい。")
        for mark in MARKS:
            x, y, _ = self.point(box, mark)
            program.click((x, y))
        box = self.instruction(program, "OKを押すと、3つのリストに色が入ります。")
        self.check("the large photo's marks, upright",
                   [self.controls(box)[i]["text"][:3] for i in (PHOTO_PICK1, PHOTO_PICK2, PHOTO_PICK3)],
                   ["1：黄", "2：紫", "3：赤"])

        self.desktop.desktop._spawn(["xclip", "-quiet", "-selection", "clipboard", "-t",
                                     "image/png", "-i", self.photo], env=self.desktop.desktop.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: b"image/png" in self.desktop.desktop.run(
            ["xclip", "-selection", "clipboard", "-t", "TARGETS", "-o"], check=False).stdout,
            10, 0.2, "the photo on the clipboard")
        program.key("ctrl+v")
        box = self.instruction(program, "1番目の印を押して下さい。")
        x, y, _ = self.point(box, MARKS[1])
        program.click((x, y))
        box = self.instruction(program, "2番目の印を押して下さい。")
        line = self.controls(box)[PHOTO_PICK1]["text"]
        self.assertTrue(line.startswith("1：紫"), line)
        program.key("Escape")
        wait_until(program.no_box, 15, 0.2, "the box to close")

    def test_bad_input(self):
        program = self.start()
        self.open_photo(program)
        self.choose(program, self.photo)
        box = self.instruction(program, "1番目の印を押して下さい。")
        x, y, _ = self.point(box, MARKS[0])
        program.click((x, y))
        self.instruction(program, "2番目の印を押して下さい。")
        self.choose(program, self.text, click=True)
        message = wait_until(lambda: (box := program.desktop.probe("box", env=program.env))
                             and box["text"] is not None and box, 15, 0.2, "the message")
        self.check("a file that is no image", (message["title"], message["text"], message["icon"]),
                   ("写真", "画像ではないファイルです。写真を選んで下さい。", "exclamation"))
        program.key("Return")
        box = self.box(program)
        controls = self.controls(box)
        self.check("the 写真 box stays, as it was",
                   (controls[PHOTO_INSTRUCTION]["text"], controls[PHOTO_PICK1]["text"][:3]),
                   ("2番目の印を押して下さい。", "1：黄"))


if __name__ == "__main__":
    main()
