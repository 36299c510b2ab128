"""The Windows installer as a user meets it, under Wine: a silent install puts the program
into Program Files, the Start menu and the list of installed programs, the installed program
starts, and the silent uninstall takes all of it away again."""

import os
import re
import subprocess

from winecase import EXE, TITLE, WineTestCase, main
from harness import wait_until

INSTALLER = os.environ.get("MAKIMAKIN_WINDOWS_INSTALLER", "")
UNINSTALL_KEY = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall" \
                r"\io.github.makimakin.makimakin"


class TestInstaller(WineTestCase):
    def setUp(self):
        super().setUp()
        if not INSTALLER or not os.path.isfile(INSTALLER):
            self.fail(f"the installer is missing ({INSTALLER!r}): build with NSIS installed")
        drive_c = os.path.join(self.desktop.env["WINEPREFIX"], "drive_c")
        self.folder = os.path.join(drive_c, "Program Files", "makimakin")
        self.shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows",
                                     "Start Menu", "Programs", "まきまきん.lnk")

    def wine(self, *argv, timeout=120):
        return subprocess.run(["wine", *argv], env=self.desktop.env, timeout=timeout,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode

    def uninstall_entry(self):
        """The values of the uninstall entry, or None while there is none."""
        exported = os.path.join(self.desktop.env["HOME"], "uninstall-entry.reg")
        if os.path.exists(exported):
            os.remove(exported)
        if self.wine("reg", "export", UNINSTALL_KEY, "Z:" + exported.replace("/", "\\"),
                     "/reg:64", "/y") != 0 or not os.path.exists(exported):
            return None
        with open(exported, "rb") as file:
            text = file.read().decode("utf-16")
        values = {}
        for line in text.splitlines():
            if line.startswith('"') and '"="' in line:
                name, value = line.split("=", 1)
                values[name.strip('"')] = re.sub(r"\\(.)", r"\1", value[1:-1])
        return values

    def test_install_start_uninstall(self):
        self.check("installer exit code", self.wine(INSTALLER, "/S"), 0)
        self.check("files in Program Files", sorted(os.listdir(self.folder)),
                   ["LICENSE.txt", "makimakin.exe", "uninstall.exe"])
        with open(os.path.join(self.folder, "makimakin.exe"), "rb") as installed, \
                open(EXE, "rb") as built:
            self.assertTrue(installed.read() == built.read(), "the installed program is the built one")
        self.assertTrue(os.path.isfile(self.shortcut), "Start-menu shortcut まきまきん")
        with open(self.shortcut, "rb") as file:
            link = file.read()
        self.assertTrue("makimakin.exe".encode("utf-16-le") in link or b"makimakin.exe" in link,
                        "the shortcut starts makimakin.exe")

        entry = self.uninstall_entry()
        self.assertIsNotNone(entry, "an uninstall entry")
        for name, expected in (("DisplayName", "まきまきん"), ("DisplayVersion", "1.00"),
                               ("Publisher", "The makimakin authors"),
                               ("DisplayIcon", r"C:\Program Files\makimakin\makimakin.exe,0"),
                               ("UninstallString",
                                r'"C:\Program Files\makimakin\uninstall.exe"')):
            self.check(f"uninstall entry {name}", entry.get(name), expected)

        program = self.start(exe=r"C:\Program Files\makimakin\makimakin.exe")
        self.check("the installed program's window", program.form["title"], TITLE)
        self.assertIsNotNone(self.desktop.probe("close", env=program.env), "close sent")
        self.check("the installed program's exit code", program.process.wait(30), 0)

        # The uninstaller runs a copy of itself from the temporary folder and returns at once.
        self.wine(os.path.join(self.folder, "uninstall.exe"), "/S")
        wait_until(lambda: not os.path.exists(self.folder), 60, 0.5, "the program folder to go")
        self.assertFalse(os.path.exists(self.shortcut), "shortcut removed")
        self.assertIsNone(self.uninstall_entry(), "uninstall entry removed")
        self.check("uninstalled", os.path.exists(self.folder), False)


if __name__ == "__main__":
    main()
