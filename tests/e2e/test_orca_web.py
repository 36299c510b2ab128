"""The web page by keyboard, heard through Orca in Chromium: what a blind user of the page
hears, as test_orca.py hears the desktop program.

Debian's Chromium shows the built site as an app window (--app) on the test desktop, served
over HTTP from the build tree; Orca speaks Japanese. For each step of the table the key is
pressed, and the phrases must then be heard, in that order, among what Orca says from the
key on (a phrase may be part of a longer utterance).
"""

import os
import re
import shutil
import subprocess
import tempfile
import unittest

import pyatspi

from harness import Desktop, Site, log, shared_numbers, stop_process_groups, wait_until
from program import Screenshot, extents
from screenreader import ScreenReader
from test_orca import COLOURS

SITE = os.environ.get("MAKIMAKIN_WEB_SITE", "")
CHROMIUM = os.environ.get("MAKIMAKIN_CHROMIUM", "/usr/lib/chromium/chromium")
TITLE = "まきまきん"


def dark_page_colour():
    """The dark palette's page colour, as the layout holds it."""
    return tuple(shared_numbers()["palettes"]["DarkPage"]["page"])


DARK_PAGE = dark_page_colour()


def downs(count, first=0):
    """Down pressed count times in a closed list, one press at a time, each colour heard."""
    return [(f"Down: {colour}", ["Down"], [colour]) for colour in COLOURS[first:first + count]]


def tabs(count, shift=False):
    return ["shift+Tab" if shift else "Tab"] * count


STEPS = [
    # (what is done, keys, phrases that must be heard[, the role that then has the focus])
    # Orca reads the page through once it has loaded, down to the result field's name.
    ("the page opens", [], [f"Finished loading {TITLE}", "計算結果"]),
    ("Tab to the menu item", ["Tab"], ["ﾊﾞｰｼﾞｮﾝ情報 プッシュボタン"]),
    ("Tab to 逆引き", ["Tab"], ["逆引き プッシュボタン", "値を入力すると、その値を表す3つの色を選びます。"]),
    ("Tab to 写真", ["Tab"], ["写真 プッシュボタン"]),
    ("Tab to the picture", ["Tab"], ["コイルの図 パネル"]),
    ("Tab to 計算", ["Tab"], ["計算 プッシュボタン", "選んだ色からインダクタンスを計算します。"]),
    ("Space with nothing chosen: the warning", ["space"],
     ["こんちは。 ダイアログ", "こんちは。（＾＾）", "未選択の色があります。すべての色を選択して下さい。",
      "OK プッシュボタン"]),
    ("Return closes it, back on 計算", ["Return"], ["計算 プッシュボタン"], "push button"),
    ("Tab to the first list, nothing chosen", ["Tab"],
     ["1番目の印の色（第1数字） コンボボックス", "未選択", "図の上辺、左の印の色を選びます。"]),
    *downs(5),  # to 黄
    ("Tab to the second list", ["Tab"], ["2番目の印の色（第2数字） コンボボックス", "未選択"]),
    *downs(8),  # to 紫
    ("Tab to the third list", ["Tab"], ["3番目の印の色（乗数） コンボボックス", "未選択"]),
    *downs(11),  # to 金
    ("Shift+Tab back to 計算", tabs(3, shift=True), ["計算 プッシュボタン"]),
    ("Space: the result, focus staying on 計算", ["space"], ["4.7μＨです。"], "push button"),
    ("Space again: the same result again", ["space"], ["4.7μＨです。"], "push button"),
    ("Tab to the first list: its colour", ["Tab"], ["1番目の印の色（第1数字） コンボボックス", "黄"]),
    ("Tab to the third list: its colour", tabs(2), ["3番目の印の色（乗数） コンボボックス", "金"]),
    ("Up to 白", ["Up"], ["白"]),
    ("Shift+Tab back to 計算", tabs(3, shift=True), ["計算 プッシュボタン"]),
    ("Space: the new result", ["space"], ["47,000Ｈです。"], "push button"),
    ("Shift+Tab to 逆引き", tabs(3, shift=True), ["逆引き プッシュボタン"]),
    # Orca may leave out the title here, just after the button of the same name.
    ("Return: the 逆引き box, in its field, the hint", ["Return"],
     ["ダイアログ", "インダクタンスの値", "例：47（μＨ）、4.7μ、4R7、2.2m、470n"]),
    ("2.2m and Return: the result, as 計算 gives it, back on 逆引き",
     ["2", "period", "2", "m", "Return"], ["2.2ｍＨです。"], "push button"),
    ("Return, abc and Return: the box that says why", ["Return", "a", "b", "c", "Return"],
     ["ダイアログ", "数値と単位を入力して下さい。", "OK プッシュボタン"]),
    ("Return closes it, back on 逆引き", ["Return"], ["逆引き プッシュボタン"], "push button"),
    ("Shift+Tab to the menu item", tabs(1, shift=True), ["ﾊﾞｰｼﾞｮﾝ情報 プッシュボタン"]),
    ("Return: the About box", ["Return"],
     ["ばーじょん情報 ダイアログ", "まきまきん 2000/03/08 Ver 1.0", "Ｂｙ", "OK プッシュボタン"]),
    ("Escape closes it, back on the menu item", ["Escape"], ["ﾊﾞｰｼﾞｮﾝ情報 プッシュボタン"],
     "push button"),
    ("Tab to the second list after the boxes: the colour 逆引き chose", tabs(6),
     ["2番目の印の色（第2数字） コンボボックス", "赤"]),
    ("the colours are still heard while arrowing", ["Down"], ["橙"]),
    ("and the other way", ["Up"], ["赤"]),
]


# The same page in a dark colour scheme, its own dark palette: a box, and the colours are still
# heard as the arrow keys choose them.
DARK_STEPS = [
    ("the page opens, dark", [], [f"Finished loading {TITLE}", "計算結果"]),
    ("Tab to the menu item", ["Tab"], ["ﾊﾞｰｼﾞｮﾝ情報 プッシュボタン"]),
    ("Return: the About box", ["Return"],
     ["ばーじょん情報 ダイアログ", "まきまきん 2000/03/08 Ver 1.0", "OK プッシュボタン"]),
    ("Escape closes it, back on the menu item", ["Escape"], ["ﾊﾞｰｼﾞｮﾝ情報 プッシュボタン"],
     "push button"),
    ("Tab to the first list", tabs(5), ["1番目の印の色（第1数字） コンボボックス", "未選択"]),
    *downs(2),
]


def focused_in(accessible):
    """The focused object among the page's accessible objects, if any."""
    if "focused" in {pyatspi.stateToString(s) for s in accessible.getState().getStates()}:
        return accessible
    for child in accessible:
        if child is not None:
            found = focused_in(child)
            if found:
                return found
    return None


class TestOrcaWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest("the web page is not built")
        cls.desktop = Desktop().__enter__()
        cls.addClassCleanup(cls.desktop.close)
        cls.reader = ScreenReader(cls.desktop).__enter__()
        cls.addClassCleanup(cls.reader.close)
        cls.site = Site(SITE)
        cls.addClassCleanup(cls.site.close)

    def setUp(self):
        self.processes = []
        self.profile = tempfile.mkdtemp(prefix="makimakin-chromium-")
        self.addCleanup(shutil.rmtree, self.profile, ignore_errors=True)
        self.addCleanup(stop_process_groups, self.processes, 5)

    def tearDown(self):
        result = self._outcome.result
        if any(test is self for test, _ in result.errors + result.failures):
            self.reader.save_log(re.sub(r"\W+", "_", self.id()))

    def start_chromium(self, *flags):
        env = dict(self.desktop.env)
        env["LANG"] = "ja_JP.UTF-8"
        argv = [CHROMIUM, f"--user-data-dir={self.profile}", "--no-first-run",
                "--no-default-browser-check", "--password-store=basic", "--lang=ja",
                # No bar about the flags, which would take a place in the Tab order.
                "--test-type", "--window-size=480,480", *flags, f"--app={self.site.url}"]
        if os.geteuid() == 0:
            argv.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        process = subprocess.Popen(argv, env=env, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def page(self, process):
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != process.pid:
                continue
            for frame in app:
                if frame is not None and frame.name == TITLE:
                    return frame
        return None

    def hear(self, since, phrases, timeout=10):
        """Waits for the phrases in order in what Orca said since the mark; Chromium's
        objects often come as one utterance, name, role and text together."""
        position = 0
        for phrase in phrases:
            def found():
                said = "\n".join(self.reader.spoken(since))
                end = said.find(phrase, position)
                return end + len(phrase) if end >= 0 else None
            try:
                position = self.reader.wait_until_spoken(found, timeout)
            except TimeoutError:
                self.fail(f"Orca did not say {phrase!r} after {phrases[:phrases.index(phrase)]}; "
                          f"it said {self.reader.spoken(since)}")

    def test_whole_task_by_ear(self):
        self.walk(STEPS)

    def test_dark_palette_after_a_box(self):
        frame = self.walk(DARK_STEPS, "--force-dark-mode")
        # The page was dark: around the form, near the window's bottom left corner, the dark
        # palette's page colour.
        x, y, _, height = extents(frame)
        self.assertEqual(Screenshot(self.desktop).pixel(x + 4, y + height - 4), DARK_PAGE)

    def walk(self, steps, *flags):
        since = self.reader.mark()
        chromium = self.start_chromium(*flags)
        frame = wait_until(lambda: self.page(chromium), 30, 0.2, "the page's window")
        sizes = []

        def quiet():
            """Orca has said nothing for a second: its reading of the page is over."""
            sizes.append(self.reader.mark())
            return len(sizes) > 4 and sizes[-1] == sizes[-5]
        transcript = []
        for what, keys, phrases, *focus in steps:
            if keys:
                since = self.reader.mark()
                for key in keys:
                    self.desktop.run(["xdotool", "key", "--clearmodifiers", key])
            self.hear(since, phrases, timeout=30 if not keys else 10)
            if not keys:
                wait_until(quiet, 30, 0.25, "Orca to finish reading the page")
            if focus:
                focused = focused_in(frame)
                self.assertEqual(focused.getRoleName() if focused else None, focus[0],
                                 f"focus after: {what}")
            said = self.reader.spoken(since)
            transcript.append((what, keys, said))
            log(f"ok: {what}: {' | '.join(said)[:300]!r}")
        log("what Orca said in Chromium, step by step:")
        for what, keys, said in transcript:
            # An utterance of the read-through is logged with the lines that follow it.
            lines = (utterance.split("\n")[0].replace("\r", " ") for utterance in said)
            log(f"  {' '.join(keys) or '(start)'}: {' / '.join(lines)}")
        return frame


if __name__ == "__main__":
    unittest.main(verbosity=2)
