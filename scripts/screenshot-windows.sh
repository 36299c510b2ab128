#!/usr/bin/env bash
# Remakes docs/screenshot-windows.png: starts the Windows program under Wine on a private
# Xvfb, picks 黄, 紫 and 金 with the keyboard, presses 「計算」 and captures the window, frame
# included, with the result shown.
#
#   scripts/screenshot-windows.sh [EXE [OUT.png [PREFIX]]]
#
# EXE defaults to build/windows/window/makimakin.exe (built first when missing), OUT.png to
# docs/screenshot-windows.png, PREFIX (the Wine prefix folder, booted when not ready) to
# build/wineprefix-screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/windows/window/makimakin.exe}
out=${2:-docs/screenshot-windows.png}
prefix=${3:-build/wineprefix-screenshot}
if [ $# -eq 0 ]; then
    source scripts/setup.sh
    install_missing_packages build package windows
    build build
fi

eval "$(/usr/bin/python3 tests/window/win32/wineprefix.py "$prefix")"
source scripts/xvfb.sh
cleanup() {
    wineserver --kill 2>/dev/null || true
    stop_xvfb
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP
start_xvfb
# At 96 DPI, whatever DPI a test left in the prefix.
wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
    /v LogPixels /t REG_DWORD /d 96 /f >/dev/null 2>&1
wineserver --kill
wineserver --wait
wineserver --persistent

LC_ALL=ja_JP.UTF-8 wine "$program" >/dev/null 2>&1 &
window=$(wait_for_window "まきまきん")

# Without a window manager the form is made active by a click on its own background, just
# below the result field.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --sync $((X + 7)) $((Y + HEIGHT - 6)) click 1
choose_example_and_calculate
sleep 1

import -window "$window" -strip "png:$out"
echo "$out: $(identify -format '%w x %h' "$out")"
