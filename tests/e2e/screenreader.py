"""Orca on a test desktop: a window manager, Orca in Japanese with its debug log, and what
it said read back from that log (its SPEECH OUTPUT lines are what it would speak).

Orca ignores SIGTERM until an event reaches it, so it is ended by its pid with SIGKILL
after a short grace period. It runs with a private HOME, so that no user settings change
what it says, and on the desktop's private runtime folder.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from harness import ARTIFACTS, log, stop_process_groups, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
# The utterance, then the voice it is spoken in: "SPEECH OUTPUT: 'text' {'established': ...}",
# or in a list of voices for review commands: "SPEECH OUTPUT: 'text'[{...}]".
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:voice=\w+)?[\[{][^\n]*$", re.M | re.S)


class ScreenReader:
    """openbox and Orca on a Desktop. Use as a context manager, once per test module."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._processes = []
        self._home = None
        self.log_path = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, argv, env, output):
        process = subprocess.Popen(argv, env=env, start_new_session=True,
                                   stdout=output, stderr=subprocess.STDOUT)
        self._processes.append(process)
        return process

    def _start(self):
        self._home = tempfile.mkdtemp(prefix="makimakin-orca-")
        env = dict(self.desktop.env)
        env["HOME"] = self._home
        env["LANG"] = "ja_JP.UTF-8"
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            env.pop(name, None)
        # Without a window manager a window is not activated again when a box closes.
        openbox_log = open(os.path.join(self._home, "openbox.log"), "wb")
        self._spawn(["openbox", "--sm-disable"], env, openbox_log)
        wait_until(self._window_manager_up, 10, what="the window manager")

        self.log_path = os.path.join(self._home, "orca-debug.log")
        orca_output = open(os.path.join(self._home, "orca.out"), "wb")
        self.orca = self._spawn(["/usr/bin/python3", os.path.join(HERE, "orca_main.py"),
                                 self.log_path], env, orca_output)
        wait_until(self._orca_listening, 30, 0.1, what="Orca to start")
        log("Orca up")

    def _window_manager_up(self):
        result = self.desktop.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return b"window id" in result.stdout

    def _orca_listening(self):
        if self.orca.poll() is not None:
            raise RuntimeError(f"Orca ended early with {self.orca.returncode}: {self._tail()}")
        # Orca's greeting is its first utterance, once it listens to the desktop.
        return bool(self.spoken())

    def _tail(self, name="orca.out"):
        try:
            with open(os.path.join(self._home, name), encoding="utf-8", errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    # What Orca said.

    def spoken(self, since=0):
        """The utterances logged since a mark(), in order."""
        try:
            with open(self.log_path, "rb") as f:
                f.seek(since)
                text = f.read().decode("utf-8", errors="replace")
        except FileNotFoundError:
            return []
        return [m.group(1) for m in SPOKEN.finditer(text)]

    def mark(self):
        """A position in the log: later calls with since=mark see only what follows it."""
        try:
            return os.path.getsize(self.log_path)
        except FileNotFoundError:
            return 0

    def wait_until_spoken(self, predicate, timeout=10):
        """Polls predicate (which reads spoken()) until it is truthy; Orca may lag the keys."""
        if self.orca.poll() is not None:
            raise RuntimeError(f"Orca ended with {self.orca.returncode}: {self._tail()}")
        return wait_until(predicate, timeout, 0.05, what="Orca to speak")

    def save_log(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, f"{name}.orca.log")
        shutil.copyfile(self.log_path, path)
        log(f"Orca's log: {path}")

    def close(self):
        # Orca ignores SIGTERM until an event arrives: a short grace, then SIGKILL.
        stop_process_groups(self._processes, grace=1)
        if self._home:
            shutil.rmtree(self._home, ignore_errors=True)
            self._home = None
