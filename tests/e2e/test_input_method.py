"""逆引き typed through a real Japanese input method: IBus with Mozc on the test display, as a
Japanese user types, in the Qt window and in the web page in each browser engine. In hiragana
mode Mozc composes 2.2m as ２．２ｍ; the Return that confirms it belongs to the input method and
leaves the box open, the next one looks the value up; Escape during a composition cancels
only the composition.

mozc_server refuses to run as root: run as root, the test runs itself again as nobody, with a
private home, and everything it starts (the display, the buses, IBus, the program) runs so.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

def run_as_nobody():
    """Runs this test again as nobody, from a private folder that holds a copy of all it
    reads (the tests, the program, the page, the shared numbers): the build tree may lie
    where nobody cannot read."""
    folder = tempfile.mkdtemp(prefix="makimakin-ime-")
    try:
        here = os.path.dirname(os.path.abspath(__file__))
        shutil.copytree(here, os.path.join(folder, "e2e"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        environment = {**os.environ, "HOME": folder, "TMPDIR": folder,
                       "XDG_CONFIG_HOME": f"{folder}/.config", "XDG_CACHE_HOME": f"{folder}/.cache"}
        for name, copy in (("MAKIMAKIN_BINARY", "makimakin"), ("MAKIMAKIN_NUMBERS", "numbers.json"),
                           ("MAKIMAKIN_WEB_SITE", "site")):
            source = os.environ.get(name, "")
            if not os.path.exists(source):
                continue
            target = os.path.join(folder, copy)
            (shutil.copytree if os.path.isdir(source) else shutil.copy2)(source, target)
            environment[name] = target
        artifacts = os.environ.get("MAKIMAKIN_E2E_ARTIFACTS")
        if artifacts:
            os.makedirs(artifacts, exist_ok=True)
            environment["MAKIMAKIN_E2E_ARTIFACTS"] = os.path.join(folder, "failures")
        for root, folders, files in os.walk(folder):
            for name in [root, *(os.path.join(root, f) for f in folders + files)]:
                os.chown(name, 65534, 65534, follow_symlinks=False)
        code = subprocess.call(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                "--", sys.executable, os.path.join(folder, "e2e", os.path.basename(
                                    __file__)), *sys.argv[1:]], env=environment)
        # Screenshots of failures, back where the other tests keep theirs.
        if artifacts and os.path.isdir(os.path.join(folder, "failures")):
            shutil.copytree(os.path.join(folder, "failures"), artifacts, dirs_exist_ok=True)
        return code
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if os.geteuid() == 0:
    sys.exit(run_as_nobody())

# pylint: disable=wrong-import-position
import pyatspi  # noqa: E402

from e2ecase import DesktopTestCase, main  # noqa: E402
from harness import Site, log, stop_process_groups, wait_until  # noqa: E402
from program import centre, descendants, states  # noqa: E402

SITE = os.environ.get("MAKIMAKIN_WEB_SITE", "")
CHROMIUM = os.environ.get("MAKIMAKIN_CHROMIUM", "/usr/lib/chromium/chromium")
FIREFOX = os.environ.get("MAKIMAKIN_FIREFOX", "/usr/bin/firefox-esr")
MINIBROWSER = os.environ.get("MAKIMAKIN_MINIBROWSER",
                             "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")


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

    def key(self, name):
        self.desktop.run(["xdotool", "key", "--clearmodifiers", name])

    def type_through_mozc(self, what, box_open, typed):
        """The walk in a 逆引き box that has the focus in its field: 2.2m in hiragana mode and
        Escape (the box stays, nothing committed), 2.2m again and Return (the box stays with
        ２．２ｍ), and Return to look it up. BOX_OPEN and TYPED tell what the box shows."""
        # Mozc starts in direct input; its hiragana mode is a key away.
        self.key("Hiragana_Katakana")
        self.desktop.run(["xdotool", "type", "--delay", "80", "2.2m"])
        self.key("Escape")
        self.check(f"{what}, Escape in a composition: the box open, nothing committed",
                   (box_open(), typed()), (True, ""))
        self.desktop.run(["xdotool", "type", "--delay", "80", "2.2m"])
        self.key("Return")
        wait_until(lambda: typed() == "２．２ｍ", 10, what=f"{what}: the composition confirmed")
        self.check(f"{what}, the confirming Return: the box open, the field",
                   (box_open(), typed()), (True, "２．２ｍ"))
        self.key("Return")

    def test_qt(self):
        program = self.start({"QT_IM_MODULE": "ibus", "GSETTINGS_BACKEND": "memory"})
        program.key("alt", "Right", "Return")
        box = program.wait_dialog()
        self.check("Alt, Right, Return opens", box.name, "逆引き")
        field = wait_until(lambda: next((a for a in descendants(box) if a.getRoleName() == "text"
                                         and "focused" in states(a)), None),
                           10, what="the field's focus")
        self.type_through_mozc("Qt", lambda: [d.name for d in program.dialogs()] == ["逆引き"],
                               lambda: field.queryText().getText(0, -1))
        program.wait_no_dialog()
        wait_until(lambda: program.result_text() == "2.2ｍＨです。", 10, what="the result")
        self.check("the lists", [c.name for c in program.lists()], ["赤", "赤", "赤"])
        self.check("the result", program.result_text(), "2.2ｍＨです。")

    def walk_in_browser(self, engine, argv, env=None, keys=False):
        """The same walk in the page, in a browser started by ARGV on the test display. The box
        opens by a click on 逆引き, or with KEYS by Tab, Tab, Return where the browser places
        the page's objects nowhere on the screen."""
        processes = []
        self.addCleanup(stop_process_groups, processes, 5)
        env = dict(self.ibus_env, LANG="ja_JP.UTF-8", GTK_IM_MODULE="ibus", **(env or {}))
        processes.append(subprocess.Popen(argv, env=env, start_new_session=True,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

        def accessibles():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.getRoleName() == "application":
                    yield from descendants(app)

        def find(role, name, *wanted):
            return next((a for a in accessibles() if a.getRoleName() == role
                         and name in (a.name or "") and set(wanted) <= states(a)), None)

        def shows(text):
            for accessible in accessibles():
                try:
                    if text in accessible.queryText().getText(0, -1):
                        return True
                except NotImplementedError:
                    pass
            return False

        reverse = wait_until(lambda: find("push button", "逆引き", "enabled", "showing"), 60, 0.5,
                             f"{engine}: the page's 逆引き")
        windows = wait_until(lambda: self.desktop.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(processes[0].pid)],
            check=False).stdout.split(), 20, 0.2, f"{engine}'s X window")
        self.desktop.run(["xdotool", "windowfocus", "--sync", windows[-1].decode()])
        if keys:
            for name in ("Tab", "Tab", "Return"):
                self.key(name)
        else:
            x, y = centre(reverse)
            self.desktop.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"])
        field = wait_until(lambda: find("entry", "インダクタンスの値", "focused"), 10, 0.2,
                           f"{engine}: the 逆引き box's field")
        def box_open():
            return find("dialog", "逆引き", "showing") is not None
        self.type_through_mozc(engine, box_open, lambda: field.queryText().getText(0, -1))
        wait_until(lambda: shows("2.2ｍＨです。"), 10, 0.3, f"{engine}: the result")
        self.check(f"{engine}, the value looked up: the box closed", box_open(), False)
        stop_process_groups(processes, 5)

    def serve_site(self):
        if not os.path.exists(os.path.join(SITE, "index.html")):
            raise unittest.SkipTest("the web page is not built")
        site = Site(SITE)
        self.addCleanup(site.close)
        # Browsers show their pages' objects on the accessibility bus once a screen reader is
        # said to be running.
        self.desktop.run(["dbus-send", "--session", "--type=method_call", "--dest=org.a11y.Bus",
                          "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                          "string:org.a11y.Status", "string:ScreenReaderEnabled",
                          "variant:boolean:true"])
        return site.url

    def profile(self):
        folder = tempfile.mkdtemp(prefix="makimakin-browser-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def test_chromium(self):
        url = self.serve_site()
        self.walk_in_browser("Chromium", [
            CHROMIUM, "--no-sandbox", f"--user-data-dir={self.profile()}", "--no-first-run",
            "--no-default-browser-check", "--password-store=basic", "--lang=ja", "--test-type",
            "--ozone-platform=x11", "--force-renderer-accessibility", "--window-size=480,480",
            f"--app={url}"], {"ACCESSIBILITY_ENABLED": "1"})

    def test_firefox(self):
        url = self.serve_site()
        profile = self.profile()
        with open(os.path.join(profile, "user.js"), "w", encoding="utf-8") as prefs:
            for name, value in (("browser.shell.checkDefaultBrowser", "false"),
                                ("browser.aboutwelcome.enabled", "false"),
                                ("datareporting.policy.dataSubmissionEnabled", "false"),
                                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                                ("browser.startup.homepage_override.mstone", '"ignore"')):
                prefs.write(f"user_pref(\"{name}\", {value});\n")
        self.walk_in_browser("Firefox", [FIREFOX, "--new-instance", "--kiosk", "--profile",
                                         profile, url], keys=True)

    def test_webkit(self):
        url = self.serve_site()
        self.walk_in_browser("WebKit", [MINIBROWSER, url], {"XDG_DATA_HOME": self.profile()})


if __name__ == "__main__":
    main()
