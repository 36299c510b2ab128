"""The whole task by keyboard, heard through Orca: what a blind user of the program hears.

One program run walks through the table below, one key at a time as a listener goes: for
each step the key is pressed, and the phrases must then be heard, in that order, among what
Orca says from the key on (a phrase may be part of a longer utterance).
"""

import atexit
import os
import re
import shutil
import subprocess
import tempfile
import time

from e2ecase import DesktopTestCase, main
from harness import log
from screenreader import ScreenReader

COLOURS = "黒茶赤橙黄緑青紫灰白金銀"

# A photo of a part with a yellow mark in its middle, where the crosshair starts.
_PHOTOS = tempfile.mkdtemp()
atexit.register(shutil.rmtree, _PHOTOS, True)
PHOTO = os.path.join(_PHOTOS, "part.png")
subprocess.run(["convert", "-size", "600x400", "xc:rgb(235,235,230)", "-fill", "rgb(150,190,215)",
                "-draw", "roundrectangle 120,90 540,320 30,30", "-fill", "rgb(220,185,40)",
                "-draw", "circle 300,200 330,200", PHOTO], check=True)


def downs(count):
    """Down pressed count times in a closed list, one press at a time as a listener would
    (Orca drops an announcement that a newer one of the same object overtakes), each colour
    heard as it is chosen."""
    return [(f"Down: {colour}", ["Down"], [colour]) for colour in COLOURS[:count]]


STEPS = [
    # (what is done, keys, phrases that must be heard[, the role that then has the focus])
    ("the window opens", [], ["まきまきん フレーム", "コイルの図 パネル"]),
    ("Tab to 計算", ["Tab"], ["計算 プッシュボタン", "選んだ色からインダクタンスを計算します。"]),
    ("Space with nothing chosen: the warning", ["space"],
     ["こんちは。", "こんちは。（＾＾）\r未選択の色があります。すべての色を選択して下さい。"]),
    ("Return closes it, back on 計算", ["Return"], ["計算 プッシュボタン"]),
    ("Tab to the first list, nothing chosen", ["Tab"],
     ["1番目の印の色（第1数字） コンボボックス", "未選択", "図の上辺、左の印の色を選びます。"]),
    *downs(5),  # to 黄
    ("Tab to the second list", ["Tab"], ["2番目の印の色（第2数字） コンボボックス", "未選択"]),
    *downs(8),  # to 紫
    ("Tab to the third list", ["Tab"], ["3番目の印の色（乗数） コンボボックス", "未選択"]),
    *downs(11),  # to 金
    ("Tab to the picture", ["Tab"], ["コイルの図 パネル"]),
    ("Tab to 計算", ["Tab"], ["計算 プッシュボタン"]),
    ("Space: the result, focus staying on 計算", ["space"], ["4.7μＨです。"], "push button"),
    # Flat review (keypad 8 and 9, NumLock off): from 計算 on, the next line is the result
    # field below the drawing, which a window of its own would keep out of reach.
    ("review: the current line", ["KP_Up"], ["計算"]),
    ("review: the next line, the result field", ["KP_Prior"], ["計算結果：4.7μＨです。"]),
    ("Space again: the same result again", ["space"], ["4.7μＨです。"], "push button"),
    ("Shift+Tab back to the picture", ["shift+Tab"], ["コイルの図 パネル"]),
    ("Shift+Tab back to the third list: its colour", ["shift+Tab"],
     ["3番目の印の色（乗数） コンボボックス", "金"]),
    ("Up to 白", ["Up"], ["白"]),
    ("Tab to the picture", ["Tab"], ["コイルの図 パネル"]),
    ("Tab to 計算", ["Tab"], ["計算 プッシュボタン"]),
    ("Space: the new result", ["space"], ["47,000Ｈです。"], "push button"),
    ("Alt: the menu bar", ["alt"], ["ﾊﾞｰｼﾞｮﾝ情報"]),
    ("Return: the About box", ["Return"], ["ばーじょん情報", "まきまきん 2000/03/08 Ver 1.0\rＢｙ"]),
    ("Return closes it", ["Return"], ["まきまきん フレーム"]),
    ("Alt, Right: the second command", ["alt", "Right"], ["逆引き"]),
    ("Return: the 逆引き box, in its field", ["Return"],
     ["逆引き", "インダクタンスの値", "例：47（μＨ）、4.7μ、4R7、2.2m、470n"]),
    ("type 2.2m", ["2", "period", "2", "m"], ["m"]),
    ("Return: the colours chosen and the result", ["Return"], ["2.2ｍＨです。"]),
    ("Alt, Right, Return: the box again", ["alt", "Right", "Return"],
     ["逆引き", "インダクタンスの値"]),
    ("type abc, Return: what may be typed", ["a", "b", "c", "Return"],
     ["逆引き", "数値と単位を入力して下さい。\r例：47（μＨ）"]),
    ("Return closes it", ["Return"], ["まきまきん フレーム"]),
    ("Alt, Right, Right, Return: the 写真 box", ["alt", "Right", "Right", "Return"],
     ["写真", "写真を選ぶ… プッシュボタン"]),
    ("a photo copied, Ctrl+V: the photo, in its area", [f"copy:{PHOTO}", "ctrl+v"],
     ["写真 キャンバス"]),
    ("Space: the mark under the crosshair, and its runner-up", ["space"],
     ["1番目の印：黄、次点は"]),
    ("Escape: back on the form", ["Escape"], ["まきまきん フレーム"]),
]


# Held as a person holds it, not tapped: while Orca listens, Qt 6.4's menu bar misses
# about one Alt in three that is pressed and released at once (it opens and closes again,
# or does not open), with or without this program's announcements.
HELD = {"alt": 0.3}


def press(program, keys):
    for key in keys:
        if key.startswith("copy:"):
            # Copied as an image viewer copies a photo: xclip owns the clipboard meanwhile.
            program.desktop._spawn(["xclip", "-quiet", "-selection", "clipboard", "-t",
                                    "image/png", "-i", key[len("copy:"):]],
                                   env=program.desktop.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
            time.sleep(0.3)
        elif key in HELD:
            program.key_held(key, HELD[key])
        else:
            program.key(key)


class TestOrca(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.reader = ScreenReader(cls.desktop).__enter__()
        cls.addClassCleanup(cls.reader.close)

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.errors + result.failures):
            self.reader.save_log(re.sub(r"\W+", "_", self.id()))
        super().tearDown()

    def hear(self, since, phrases, timeout=10):
        """Waits for the phrases in order among the utterances since the mark."""
        position = 0
        for phrase in phrases:
            def found():
                spoken = self.reader.spoken(since)
                return next((i + 1 for i in range(position, len(spoken))
                             if phrase in spoken[i]), None)
            try:
                position = self.reader.wait_until_spoken(found, timeout)
            except TimeoutError:
                self.fail(f"Orca did not say {phrase!r} after {phrases[:phrases.index(phrase)]}; "
                          f"it said {self.reader.spoken(since)}")

    def test_whole_task_by_ear(self):
        since = self.reader.mark()
        program = self.start()
        transcript = []
        for what, keys, phrases, *focus in STEPS:
            if keys:
                since = self.reader.mark()
                press(program, keys)
            self.hear(since, phrases)
            if focus:
                focused = program.focused()
                self.assertEqual(focused.getRoleName() if focused else None, focus[0],
                                 f"focus after: {what}")
            said = self.reader.spoken(since)
            transcript.append((what, keys, said))
            log(f"ok: {what}: {' | '.join(said)!r}")
        log("what Orca said, step by step:")
        for what, keys, said in transcript:
            log(f"  {' '.join(keys) or '(start)'}: {' / '.join(s.replace(chr(13), ' ') for s in said)}")


if __name__ == "__main__":
    main()
