"""A private Wine prefix for running the Windows program in tests.

    import wineprefix
    env = wineprefix.boot(folder)           # once per run; later calls reuse the prefix
    subprocess.run(["wine", "makimakin.exe"], env={**env, "DISPLAY": ":5"})
    wineprefix.stop(env)                    # ends the prefix's wineserver and programs

or from a shell, which prints the environment as export lines:

    eval "$(python3 wineprefix.py [--fresh] FOLDER)"

The prefix lives in FOLDER/prefix with its own HOME in FOLDER/home, so nothing is read from
or written to the user's own Wine set-up or desktop menus. It is made for the Japanese
desktop the program is built for: the user locale is ja_JP, and the Japanese faces the form
asks for ("ＭＳ Ｐゴシック", "MS PGothic", and "MS UI Gothic" for the dialog font) are
replaced by IPAPGothic. Without a window manager, Wine manages its own windows (Managed=N);
otherwise a close stalls for two seconds. Debian's Wine looks for its own fonts (Marlett for
the title-bar buttons, Tahoma) where they are not installed, so they are copied in.

The first boot of a prefix takes about 15 s; a prefix is booted once and marked as ready, and
concurrent callers wait for the one boot (a lock file next to the folder).
"""

import fcntl
import glob
import os
import shutil
import subprocess
import sys

READY = "ready"
WINE_FONTS = "/usr/share/wine/fonts"
GOTHIC = "IPAPGothic"
REPLACED_FACES = ("ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic")
BOOT_TIMEOUT = 180
BOOT_ATTEMPTS = 3


def environment(folder):
    """The environment in which to run wine, wineserver and Windows programs in the prefix
    (without DISPLAY: the caller adds its own)."""
    folder = os.path.abspath(folder)
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("WINE", "LC_", "DISPLAY", "XDG_"))
           and key not in ("LANG", "LANGUAGE", "HOME")}
    env.update({
        "WINEPREFIX": os.path.join(folder, "prefix"),
        "WINEARCH": "win64",
        "HOME": os.path.join(folder, "home"),
        "XDG_CONFIG_HOME": os.path.join(folder, "home", ".config"),
        "XDG_DATA_HOME": os.path.join(folder, "home", ".local", "share"),
        "XDG_CACHE_HOME": os.path.join(folder, "home", ".cache"),
        # No .NET or Gecko download prompts, and no entries in the user's desktop menus.
        "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
        # Wine's error messages only: they say why a start failed (in the form Debian's wine
        # wrapper takes without printing its wine32 hint).
        "WINEDEBUG": "-all,err+all",
        # The user locale, and so the system's separators and code page, of a Japanese desktop.
        "LANG": "ja_JP.UTF-8",
    })
    return env


def _registry_file():
    lines = ["Windows Registry Editor Version 5.00", "",
             r"[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]"]
    lines += [f'"{face}"="{GOTHIC}"' for face in REPLACED_FACES]
    lines += ["", r"[HKEY_CURRENT_USER\Software\Wine\X11 Driver]", '"Managed"="N"', "", ""]
    # regedit reads version 5 files as UTF-16 with a byte order mark.
    return "\r\n".join(lines).encode("utf-16")


class BootError(RuntimeError):
    pass


def _run(argv, env, timeout=BOOT_TIMEOUT):
    # What Wine says is kept: a failed boot is otherwise only an exit status.
    done = subprocess.run(argv, env=env, timeout=timeout, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if done.returncode != 0:
        said = done.stdout.decode("utf-8", "replace").strip()
        raise BootError(f"{' '.join(argv)} exited with {done.returncode}:\n{said}")


def _boot(folder, env):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(env["HOME"])
    _run(["wine", "wineboot", "--init"], env)
    _run(["wineserver", "--wait"], env)
    registry = os.path.join(folder, "settings.reg")
    with open(registry, "wb") as file:
        file.write(_registry_file())
    _run(["wine", "regedit", "/S", registry], env)
    fonts = os.path.join(env["WINEPREFIX"], "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    copied = [shutil.copy(path, fonts) for pattern in ("marlett.ttf", "tahoma*.ttf")
              for path in glob.glob(os.path.join(WINE_FONTS, pattern))]
    if not copied:
        raise RuntimeError(f"no Wine fonts in {WINE_FONTS}: install fonts-wine")
    _run(["wineserver", "--wait"], env)
    open(os.path.join(folder, READY), "w").close()


def boot(folder, fresh=False):
    """Makes the prefix in folder unless it is there and ready (or fresh is true); returns
    its environment."""
    folder = os.path.abspath(folder)
    env = environment(folder)
    os.makedirs(os.path.dirname(folder), exist_ok=True)
    with open(folder + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if fresh or not os.path.exists(os.path.join(folder, READY)):
            _boot_retrying(folder, env)
    return env


def _boot_retrying(folder, env):
    # Wine's first start on a new machine has been seen to end at once with status 1, where
    # the same set-up booted on other runs; a failed boot is made again from nothing, and
    # what Wine said each time is printed.
    for attempt in range(1, BOOT_ATTEMPTS + 1):
        try:
            _boot(folder, env)
            return
        except (BootError, subprocess.TimeoutExpired) as error:
            print(f"Wine prefix boot {attempt} of {BOOT_ATTEMPTS} failed: {error}",
                  file=sys.stderr, flush=True)
            stop(env)
            if attempt == BOOT_ATTEMPTS:
                raise


def stop(env):
    """Ends every program of the prefix and its wineserver, and waits for that."""
    subprocess.run(["wineserver", "--kill"], env=env, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "--wait"], env=env, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(argv):
    fresh = "--fresh" in argv
    args = [arg for arg in argv if arg != "--fresh"]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    env = boot(args[0], fresh=fresh)
    for key in ("WINEPREFIX", "WINEARCH", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                "XDG_CACHE_HOME", "WINEDLLOVERRIDES", "WINEDEBUG", "LANG"):
        print(f"export {key}='{env[key]}'")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
