#!/usr/bin/env bash
# Remakes docs/screenshot.png: starts the real program on a private Xvfb, picks 黄, 紫 and 金
# with the keyboard, presses 「計算」 and captures the window with the result shown.
#
#   scripts/screenshot.sh [PROGRAM [OUT.png]]
#
# PROGRAM defaults to build/window/makimakin (built first when missing), OUT.png to
# docs/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/window/makimakin}
out=${2:-docs/screenshot.png}
if [ $# -eq 0 ]; then
    source scripts/setup.sh
    install_missing_packages build package
    build build
fi

source scripts/xvfb.sh
app=
runtime=$(mktemp -d)
cleanup() {
    if [ -n "$app" ]; then
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    fi
    stop_xvfb
    rm -rf "$runtime"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP
start_xvfb
# In a sanitizer build: libxkbcommon-x11 strndup()s the X server's unterminated atom names,
# which ASan's strict_string_checks takes for an overflow; that check is off for the program.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

# The C locale's separators are the Japanese locale's (full stop, comma).
LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$runtime" "$program" 2>/dev/null &
app=$!
window=$(wait_for_window "まきまきん")
xdotool windowfocus --sync "$window"

choose_example_and_calculate
sleep 1

import -window "$window" -strip "png:$out"
echo "$out: $(identify -format '%w x %h' "$out")"
