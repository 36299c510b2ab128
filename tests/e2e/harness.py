"""A private desktop for end-to-end tests: Xvfb, a D-Bus session, the AT-SPI bus, and the
real program started on them. Tests drive it with real X input (xdotool) and read it back
through the accessibility bus, screenshots and window properties.

Everything started here is stopped by process group when the desktop closes, also when a
test fails or the run is interrupted. Every wait is bounded.
"""

import functools
import http.server
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

BINARY = os.environ.get("MAKIMAKIN_BINARY", "")
ARTIFACTS = os.environ.get("MAKIMAKIN_E2E_ARTIFACTS", tempfile.gettempdir())
SCREEN = (1280, 1024)


def shared_numbers():
    """The numbers of the shared headers (the layout's twips, the page's palettes, the drawing
    in its pixels), as the build writes them for the tests."""
    with open(os.environ["MAKIMAKIN_NUMBERS"], encoding="utf-8") as numbers:
        return json.load(numbers)


def log(message):
    print(message, flush=True)


def wait_until(predicate, timeout=10.0, interval=0.05, what="condition"):
    """Polls until predicate() returns something truthy; returns it, or raises."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def _read_line(stream_fd, timeout, what):
    """Reads one line from a pipe, bounded in time."""
    data = b""
    deadline = time.monotonic() + timeout
    while not data.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError(f"timed out waiting for {what}")
        ready, _, _ = select.select([stream_fd], [], [], remaining)
        if ready:
            chunk = os.read(stream_fd, 256)
            if not chunk:
                raise RuntimeError(f"{what}: the process ended before it answered")
            data += chunk
    return data.decode().strip()


def stop_process_groups(processes, grace):
    """Ends each process's group, newest first: SIGTERM, then SIGKILL for any group whose
    leader is still there after grace seconds. Empties the list."""
    for process in reversed(processes):
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    for process in reversed(processes):
        try:
            process.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait(timeout=5)
    processes.clear()


class Desktop:
    """Xvfb + D-Bus session + AT-SPI bus. Use as a context manager, one per test module."""

    def __init__(self, screen=SCREEN):
        self.screen = screen
        self._processes = []
        self.display = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, start_new_session=True, **kwargs)
        self._processes.append(process)
        return process

    def _start(self):
        read_fd, write_fd = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                     f"{self.screen[0]}x{self.screen[1]}x24", "-nolisten", "tcp", "-noreset"],
                    pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        try:
            number = _read_line(read_fd, 20, "Xvfb to pick a display")
        finally:
            os.close(read_fd)
        self.display = f":{number}"

        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("DBUS_", "AT_SPI", "WAYLAND", "QT_", "XDG_RUNTIME", "LC_"))
               and key not in ("LANG", "LANGUAGE")}
        env["DISPLAY"] = self.display
        env["LANG"] = "C.UTF-8"  # tools print UTF-8 titles as they are, not as escapes
        self._runtime = tempfile.mkdtemp(prefix="makimakin-e2e-")
        os.chmod(self._runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = self._runtime
        env["NO_AT_BRIDGE"] = "0"

        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
        env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(bus.stdout.fileno(), 10, "the D-Bus session")

        launcher = shutil.which("at-spi-bus-launcher") or "/usr/libexec/at-spi-bus-launcher"
        self._spawn([launcher, "--launch-immediately"], env=env,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.env = env
        # pyatspi finds the accessibility bus through the session bus named here.
        os.environ.update({"DISPLAY": env["DISPLAY"],
                           "DBUS_SESSION_BUS_ADDRESS": env["DBUS_SESSION_BUS_ADDRESS"],
                           "XDG_RUNTIME_DIR": self._runtime})
        wait_until(self._a11y_bus_up, 10, what="the accessibility bus")
        log(f"desktop up on display {self.display}")

    def _a11y_bus_up(self):
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True, timeout=5)
        return result.returncode == 0

    def launch(self, extra_env=None, args=()):
        env = dict(self.env)
        env["LANG"] = "ja_JP.UTF-8"  # the desktop the program is built for
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.update(extra_env or {})
        process = self._spawn([BINARY, *args], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE)
        return process

    def run(self, argv, **kwargs):
        """Runs an X client on this desktop, bounded in time."""
        kwargs.setdefault("timeout", 20)
        kwargs.setdefault("check", True)
        return subprocess.run(argv, env=self.env, capture_output=True, **kwargs)

    def close(self):
        stop_process_groups(self._processes, grace=5)
        if getattr(self, "_runtime", None):
            shutil.rmtree(self._runtime, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Site:
    """The built site over HTTP on a free local port, for the test's lifetime."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()
