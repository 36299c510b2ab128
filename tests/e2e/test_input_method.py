"""逆引き typed through a real Japanese input method: IBus with Mozc on the test display, as a
Japanese user types. In hiragana mode Mozc composes 2.2m as ２．２ｍ; the Return that confirms
it belongs to the input method and leaves the box open, the next one looks the value up;
Escape during a composition cancels only the composition.

mozc_server refuses to run as root: run as root, the test runs itself again as nobody, with a
private home, and everything it starts (the display, the buses, IBus, the program) runs so.
"""

import os
import shutil
import subprocess
import sys
import tempfile

if os.geteuid() == 0:
    home = tempfile.mkdtemp(prefix="makimakin-ime-")
    os.chown(home, 65534, 65534)
    artifacts = os.environ.get("MAKIMAKIN_E2E_ARTIFACTS")
    if artifacts:
        os.makedirs(artifacts, exist_ok=True)
        os.chmod(artifacts, 0o1777)
    environment = {**os.environ, "HOME": home, "TMPDIR": home,
                   "XDG_CONFIG_HOME": f"{home}/.config", "XDG_CACHE_HOME": f"{home}/.cache"}
    try:
        code = subprocess.call(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                "--", sys.executable, *sys.argv], env=environment)
    finally:
        shutil.rmtree(home, ignore_errors=True)
    sys.exit(code)

# pylint: disable=wrong-import-position
from e2ecase import DesktopTestCase, main  # noqa: E402
from harness import log, wait_until  # noqa: E402
from program import descendants, states  # noqa: E402


class TestInputMethod(DesktopTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        env = cls.desktop.env
        cls.ibus_env = dict(env, GSETTINGS_BACKEND="memory")
        cls.desktop._spawn(["ibus-daemon", "--single", "--panel=disable", "--cache=refresh"],
                           env=cls.ibus_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def engine_set():
            subprocess.run(["ibus", "engine", "mozc-jp"], env=cls.ibus_env, timeout=10,
                           capture_output=True)
            found = subprocess.run(["ibus", "engine"], env=cls.ibus_env, timeout=10,
                                   capture_output=True, text=True)
            return found.stdout.strip() == "mozc-jp"
        wait_until(engine_set, 30, 0.5, "IBus with Mozc")
        log("IBus runs Mozc")

    def field_text(self, box):
        field = next(a for a in descendants(box) if a.getRoleName() == "text")
        return field.queryText().getText(0, -1)

    def test_reverse_lookup_through_mozc(self):
        program = self.start({"QT_IM_MODULE": "ibus", "GSETTINGS_BACKEND": "memory"})
        program.key("alt", "Right", "Return")
        box = program.wait_dialog()
        self.check("Alt, Right, Return opens", box.name, "逆引き")
        wait_until(lambda: any("focused" in states(a) for a in descendants(box)
                               if a.getRoleName() == "text"), 10, what="the field's focus")
        # Mozc starts in direct input; its hiragana mode is a key away.
        program.key("Hiragana_Katakana")

        program.desktop.run(["xdotool", "type", "--delay", "80", "2.2m"])
        program.key("Escape")
        self.check("Escape in a composition: the box still open",
                   [d.name for d in program.dialogs()], ["逆引き"])
        self.check("Escape in a composition: nothing committed", self.field_text(box), "")

        program.desktop.run(["xdotool", "type", "--delay", "80", "2.2m"])
        program.key("Return")
        wait_until(lambda: self.field_text(box) == "２．２ｍ", 10,
                   what="the composition confirmed")
        self.check("the confirming Return: the box still open",
                   [d.name for d in program.dialogs()], ["逆引き"])
        self.check("the confirming Return: the field", self.field_text(box), "２．２ｍ")

        program.key("Return")
        program.wait_no_dialog()
        wait_until(lambda: program.result_text() == "2.2ｍＨです。", 10, what="the result")
        self.check("the lists", [c.name for c in program.lists()], ["赤", "赤", "赤"])
        self.check("the result", program.result_text(), "2.2ｍＨです。")


if __name__ == "__main__":
    main()
